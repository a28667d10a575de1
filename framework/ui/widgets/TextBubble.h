#pragma once

#include "engine/render/NineSliceSprite.h"
#include "engine/ui/LayoutParameter.h"

#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine

namespace pkui {

/// A speech bubble: a bold text in the nine-slice picture "pkui/widget/bubble_name.png" (a frame of a loaded
/// sheet) with an arrow that points at a target node. Shown on the target's scene beside one of its sides,
/// kept inside the screen margins, it can close at the next touch anywhere without taking that touch.
class TextBubble : public engine::NineSliceSprite {
public:
    enum AlignPosition { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };
    static constexpr int kZOrder = 1000;

    TextBubble() = default;
    ~TextBubble() override;
    /// False when the bubble frame is not loaded.
    virtual bool init(const std::string& text, float fontSize);

    /// 0 or less: no limit.
    void setMaxWidth(float width);
    /// The space between the bubble's edge and the text, and the distance kept from the screen's edges.
    void setMargin(const engine::Margin& margin);
    /// Moves the arrow along its axis.
    void setArrowOffset(float offset) { m_arrowOffset = offset; }
    void setDismissOnTouch(bool dismiss) { m_dismissOnTouch = dismiss; }

    void forceDoLayout();
    /// Sizes the bubble around its text (wrapped at the maximum width less the side margins).
    virtual void doLayout();

    /// Adds the bubble to the target's scene at z 1000 beside the given side of the target, with the arrow
    /// at the target, inside the margins, fading in. Nothing when the target is in no scene.
    void showOn(engine::Node* target, AlignPosition side);
    void showOnTop(engine::Node* target) { showOn(target, kTop); }
    void showOnLeft(engine::Node* target) { showOn(target, kLeft); }
    /// Fades in over 0.1 s from transparent.
    void display();
    /// Once: fades out over 0.1 s and removes itself.
    void dismiss();

    [[nodiscard]] engine::Label* getLabel() const { return m_label; }
    [[nodiscard]] engine::Sprite* getArrow() const { return m_arrow; }
    [[nodiscard]] bool isDismissing() const { return m_dismissing; }

    void onEnter() override;
    void onExit() override;

private:
    bool m_dismissOnTouch = false;
    bool m_dismissing = false;
    bool m_layoutDirty = true;
    float m_maxWidth = 0.0f;
    float m_arrowOffset = 0.0f;
    engine::Margin m_margin;
    engine::Sprite* m_arrow = nullptr;                              // child
    engine::Label* m_label = nullptr;                               // child
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;  // retained while on the scene
};

}  // namespace pkui
