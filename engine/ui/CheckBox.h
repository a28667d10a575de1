#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Sprite;

/// A box that is selected or not. A tap flips the state and then runs the click listener; setSelected()
/// from code does not run it. Defaults: anchor (0.5, 0.5), touch on, not selected.
///
/// The pictures are named by sprite frame (background, cross); the cross shows while selected. The box
/// takes the background's size. A missing frame leaves that picture out (the sprite logs it).
class CheckBox : public Widget {
public:
    /// Returns an autoreleased check box, or nullptr if init() failed.
    static CheckBox* create(const std::string& backgroundFrame, const std::string& crossFrame);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] const std::string& getBackgroundFrameName() const { return m_backgroundFrame; }
    [[nodiscard]] const std::string& getCrossFrameName() const { return m_crossFrame; }
    /// The pictures, or nullptr when their frame was missing.
    [[nodiscard]] Sprite* getBackground() const { return m_background; }
    [[nodiscard]] Sprite* getCross() const { return m_cross; }

    /// The pictures stay centred.
    void setContentSize(const Size& size) override;
    using Node::setContentSize;

protected:
    CheckBox() = default;
    bool init(const std::string& backgroundFrame, const std::string& crossFrame);
    void fireClick() override;

private:
    std::string m_backgroundFrame;
    std::string m_crossFrame;
    Sprite* m_background = nullptr;  // children, retained by the node tree
    Sprite* m_cross = nullptr;
    bool m_selected = false;
};

}  // namespace engine
