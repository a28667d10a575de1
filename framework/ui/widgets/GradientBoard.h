#pragma once

#include "engine/scene/Node.h"

namespace engine {
class LayerGradient;
class NineSliceSprite;
}  // namespace engine

namespace zorvan {
class FlatButton;
}

/// The framed panel behind the game's dialogs: a purple vertical gradient inside the nine-slice frame
/// "dialog/popup_frame.png", with an optional close button "btn_close" in the top corner on the reading side
/// (top left in a right-to-left language). Its parts follow its size.
class GradientBoard : public engine::Node {
public:
    /// The gradient is this much smaller than the board.
    static const engine::Size kGradientInset;

    GradientBoard() = default;
    /// For `zorvan::make`; builds the content.
    bool init(const engine::Size& size, bool withCloseButton);
    void makeContent(const engine::Size& size, bool withCloseButton);

    /// Resizes the gradient and the frame and puts the close button back in its corner.
    void setContentSize(const engine::Size& size) override;

    [[nodiscard]] engine::LayerGradient* getGradient() const { return m_gradient; }
    [[nodiscard]] engine::NineSliceSprite* getFrame() const { return m_frame; }
    [[nodiscard]] zorvan::FlatButton* getCloseButton() const { return m_closeButton; }

private:
    void placeCloseButton();

    // Children, retained by the child list.
    engine::LayerGradient* m_gradient = nullptr;
    engine::NineSliceSprite* m_frame = nullptr;
    zorvan::FlatButton* m_closeButton = nullptr;
};
