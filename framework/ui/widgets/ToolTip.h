#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
class NineSliceSprite;
}  // namespace engine

namespace zorvan {

/// A wrapped bold text in a nine-slice bubble, one on screen at a time: it fades in over 0.3 s, stays, fades
/// out over 0.3 s and removes itself.
class ToolTip : public engine::Widget {
public:
    /// The tool tip on screen, if one is, and builds nothing; otherwise a new one under the parent (the
    /// running scene when null) at the position, recorded as current. nullptr when it cannot be built. The
    /// parent owns it.
    static ToolTip* show(const std::string& background, const std::string& text, const engine::Vec2& position,
                         const engine::Vec2& textOffset, engine::Node* parent = nullptr);
    /// The tool tip on screen, or nullptr.
    [[nodiscard]] static ToolTip* getCurrent() { return _currentToolTip; }

    ToolTip() = default;
    ~ToolTip() override;
    /// Stores the picture (a sprite-frame name or file), text and offset, builds and lays out the content,
    /// starts invisible and runs the enter animation with a 2 s stay.
    bool init(const std::string& background, const std::string& text, const engine::Vec2& textOffset);

    /// Raises the bubble to at least that height (its width unchanged) and lays out again.
    void setMinHeight(float height);

    [[nodiscard]] engine::NineSliceSprite* getBackground() const { return m_background; }
    [[nodiscard]] engine::Label* getLabel() const { return m_label; }

    void onExit() override;

protected:
    /// The bubble is centred in the tool tip, the text centred in the bubble moved by the text offset.
    virtual void updateLayout();
    /// The bubble and the text: width the larger of text + 50 and picture + 50, height the smaller of
    /// text + 20 and picture + 20 (a tall text overflows a low picture's bubble).
    virtual void makeContent();
    /// Fade in over 0.3 s, stay, fade out over 0.3 s, remove.
    virtual void showEnterAnimation(float seconds);

private:
    static ToolTip* _currentToolTip;  // not retained: cleared when it leaves the scene or dies

    std::string m_backgroundName;
    std::string m_text;
    engine::Vec2 m_textOffset;
    engine::NineSliceSprite* m_background = nullptr;  // child
    engine::Label* m_label = nullptr;                 // child of the background
};

}  // namespace zorvan
