#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

/// A box that is selected or not. A tap flips the state and then runs the click listener; setSelected()
/// from code does not run it. Defaults: anchor (0.5, 0.5), touch on, not selected.
///
/// The pictures are named by sprite frame (background, cross); the cross shows while selected.
class CheckBox : public Widget {
public:
    /// Returns an autoreleased check box, or nullptr if init() failed.
    static CheckBox* create(const std::string& backgroundFrame, const std::string& crossFrame);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] const std::string& getBackgroundFrameName() const { return m_backgroundFrame; }
    [[nodiscard]] const std::string& getCrossFrameName() const { return m_crossFrame; }

protected:
    CheckBox() = default;
    bool init(const std::string& backgroundFrame, const std::string& crossFrame);
    void fireClick() override;

private:
    std::string m_backgroundFrame;
    std::string m_crossFrame;
    bool m_selected = false;
};

}  // namespace engine
