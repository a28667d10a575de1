#pragma once

#include "engine/events/KeyCode.h"
#include "engine/ui/Widget.h"

#include <string>

namespace zorvan {

/// A full-screen preview of one picture on black, opened with zorvan::show. A tap anywhere, the back key or
/// backspace closes it once with a 0.1 s shrink and fade; touches after that land on a blocker.
class PictureView : public engine::Widget {
public:
    PictureView() = default;
    /// The picture is a sprite-frame name or a file. Larger in area than the screen, it is scaled down to fit;
    /// then each side is cut to the screen's (a long, narrow picture is squeezed on its long side).
    bool init(const std::string& picture);

    /// Once: a touch blocker on top, then fade and shrink to nothing over 0.1 s, and removal.
    void dismiss();
    [[nodiscard]] bool isDismissing() const { return m_dismissing; }
    [[nodiscard]] engine::Node* getPicture() const { return m_picture; }

    void onEnter() override;
    void onExit() override;
    /// Every touch is the view's; its end closes the view.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// Nothing; the release of back (6) or backspace (7) closes the view.
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

private:
    bool m_dismissing = false;
    engine::Node* m_picture = nullptr;  // child
};

}  // namespace zorvan
