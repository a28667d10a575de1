#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutParameter.h"

#include <functional>
#include <optional>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

/// Base of every UI widget: press states, one click listener, hit testing and touch propagation.
///
/// Defaults: anchor (0.5, 0.5), cascading opacity on, enabled, visible, touch off (a widget takes
/// touches only after setTouchEnabled(true)); once touch is on, its listener swallows and propagates.
///
/// Press states of one touch:
///   - began on the content rectangle: highlighted, "pressed" hook;
///   - moved off it: "normal" hook; moved back on it: "pressed" hook again, unless an ancestor took the
///     drag over with cancelPress();
///   - ended: the end point counts as a last move, then the widget is un-highlighted ("normal" hook)
///     and the click listener runs only if it was still highlighted;
///   - cancelled: like an end without the click;
///   - hidden, disabled or made untouchable in the middle of a touch: no click.
/// The hooks fire only on a change of the look, and not at all while the widget is disabled (a
/// disabled widget shows its "disabled" look until it is enabled again, which shows "normal").
class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    /// The widget clicked is passed in; it is retained for the length of the call.
    using ClickCallback = std::function<void(Ref* sender)>;

    /// Returns an autoreleased widget, or nullptr if init() failed.
    static Widget* create();
    ~Widget() override;

    /// A disabled widget takes no touch and shows its "disabled" look; disabling drops a highlight.
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    /// Registers or removes the widget's own touch listener (scene-graph priority, so widgets and
    /// blockers drawn above come first). Turning touch off during a touch drops the highlight.
    virtual void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    /// Whether a touch this widget claims is kept from the listeners below it. On by default.
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowTouches() const { return m_swallowTouches; }
    /// Whether this widget hands its touch phases to its ancestor widgets. On by default.
    void setPropagateTouchEvents(bool propagate) { m_propagateTouchEvents = propagate; }
    [[nodiscard]] bool isPropagateTouchEvents() const { return m_propagateTouchEvents; }

    /// Changes the look between "pressed" and "normal" without a touch; an ended touch clicks only when
    /// the widget is highlighted at that moment.
    void setHighlighted(bool highlighted);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    /// Un-highlights for the rest of the current touch: moving back on the widget does not press it again
    /// and the end does not click. Scroll views call it on the widget under a drag that became a scroll.
    void cancelPress();

    /// One slot: a later listener replaces the earlier one; an empty function removes it.
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }

    /// Whether a world point lies on the content rectangle (content size from the anchor's origin, edges
    /// included). Does not look at visibility, enabling or clipping.
    [[nodiscard]] virtual bool hitTest(const Vec2& worldPoint) const;
    /// False when any ancestor that clips its children leaves the point out: a clipping widget (a scroll
    /// view's viewport) by its content rectangle, a clipping node by its stencil's region of the last visit.
    [[nodiscard]] bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    /// Whether a touch at that point may begin on this widget: visible with every ancestor, enabled,
    /// hit and not clipped away.
    [[nodiscard]] bool acceptsTouchAt(const Vec2& worldPoint) const;
    /// Whether this widget and every ancestor are visible.
    [[nodiscard]] bool isVisibleOnScreen() const;
    /// Whether this widget clips what it draws and what can be touched to its content rectangle.
    [[nodiscard]] virtual bool isClippingEnabled() const { return false; }

    // --- Touch phases, called by the widget's listener. Subclasses extend them and call the base.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    /// Hands a phase to the nearest ancestor widget's interceptTouchEvent.
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// A descendant with propagation on received a phase. The base hands it further up; scroll views
    /// take it to decide on scrolling.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// The nearest ancestor that is a widget, or nullptr.
    [[nodiscard]] Widget* getWidgetParent() const;

    /// World locations of the current (or last) touch's phases.
    [[nodiscard]] const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    [[nodiscard]] const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    [[nodiscard]] const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    /// Read by the layout that holds this widget; setting one asks that layout to lay out again.
    void setLayoutParameter(const LayoutParameter& parameter);
    [[nodiscard]] const LayoutParameter* getLayoutParameter() const {
        return m_layoutParameter ? &*m_layoutParameter : nullptr;
    }
    /// The parameter's margin, or zero without one.
    [[nodiscard]] Margin getMargin() const { return m_layoutParameter ? m_layoutParameter->margin : Margin::ZERO; }

    /// Also asks the parent layout to lay out again.
    void setContentSize(const Size& size) override;
    using Node::setContentSize;

protected:
    Widget();
    bool init() override;

    /// Look hooks; the base does nothing.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    /// Whether moves and the end re-test the touch against the content rectangle (buttons). Scroll views
    /// answer false: a drag that leaves the view keeps it highlighted.
    [[nodiscard]] virtual bool highlightFollowsTouch() const { return true; }

    /// A widget child changed its size or layout parameter. Layouts lay out again.
    virtual void onChildLayoutChanged() {}

    /// A touch clicked the widget. The base runs the click listener (copied first, so it may replace
    /// itself or remove the widget); overrides act first and then call the base.
    virtual void fireClick();

private:
    void notifyParentLayout();

    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_propagateTouchEvents = true;
    bool m_highlighted = false;
    bool m_pressCancelled = false;
    bool m_touchActive = false;
    EventListenerTouchOneByOne* m_touchListener = nullptr;  // retained while touch is on
    ClickCallback m_clickCallback;
    std::optional<LayoutParameter> m_layoutParameter;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
};

}  // namespace engine
