/*
 * Gives a scene node a press state, clicks and a place in its parent's layout. Enabling touch
 * registers one listener that leads into the four touch handlers. A touch is accepted when the
 * widget is enabled, visible up its whole parent chain and hit inside its clipping ancestors;
 * moves then update the highlight, and the end reads the highlight to decide on a click. With
 * propagation on, each phase of an accepted touch also goes to the nearest widget ancestor, which
 * can cancel the press while the touch runs on.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/ClippingNode.h"

namespace engine {

Widget* Widget::create() {
    auto* widget = new Widget();
    return finishCreate(widget, widget->init());
}

Widget::Widget() = default;

Widget::~Widget() {
    // The node's destructor unregisters the listener from the dispatcher; only our own reference is ours.
    if (m_touchListener)
        m_touchListener->release();
}

bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    // The highlight flag is cleared directly in both branches instead of through setHighlighted(),
    // so exactly one state hook runs for the change.
    m_enabled = enabled;
    if (!enabled) {
        m_highlighted = false;
        onPressStateChangedToDisabled();
    } else {
        m_highlighted = false;
        onPressStateChangedToNormal();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled)
        return;
    m_touchEnabled = enabled;
    if (enabled) {
        EventDispatcher* dispatcher = getEventDispatcher();
        ENGINE_CHECK(dispatcher, "ui", "setTouchEnabled: no event dispatcher");
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(m_swallowTouches);
        listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
        // The widget's own reference keeps m_touchListener usable for setSwallowTouches(); it is
        // given back when touch is turned off or in the destructor.
        listener->retain();
        m_touchListener = listener;
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    } else if (m_touchListener) {
        if (EventDispatcher* dispatcher = getEventDispatcher())
            dispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
        // Ends a touch in progress without a click: the move, end and cancel handlers return at
        // once while this is false.
        m_touchActive = false;
        m_pressCancelled = false;
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_touchListener)
        m_touchListener->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    // While disabled the flag still changes but no hook runs, so the disabled look stays.
    if (!m_enabled)
        return;
    if (highlighted) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

// The touch stays active, so its moves and its end are still handed to the parent; just the
// highlight and the click are lost. A scroll view depends on this to keep scrolling with a touch
// that began on a button.
void Widget::cancelPress() {
    if (m_touchActive)
        m_pressCancelled = true;
    setHighlighted(false);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(ancestor);
        if (widget && widget->isClippingEnabled() && !widget->hitTest(worldPoint))
            return false;
        // A clipping node shows its children only inside its stencil (outside when inverted), as it
        // was last drawn; one without a stencil hides nothing.
        const auto* clipper = dynamic_cast<const ClippingNode*>(ancestor);
        // With a normal stencil a point outside it gives false == false and is hidden; with an
        // inverted one a point inside gives true == true and is hidden.
        if (clipper && clipper->getStencil() &&
            clipper->getLastClipRegion().containsPoint(worldPoint) == clipper->isInverted()) {
            return false;
        }
    }
    return true;
}

bool Widget::isVisibleOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const {
    if (!m_enabled || !isVisibleOnScreen())
        return false;
    return hitTest(worldPoint) && isClippingParentContainsPoint(worldPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2& location = touch->getLocation();
    if (!acceptsTouchAt(location))
        return false;
    m_touchBeganPosition = location;
    m_touchMovePosition = location;
    // Set before the touch is handed up, because cancelPress() called by an ancestor during that
    // call has an effect on the click only while the touch is active.
    m_touchActive = true;
    m_pressCancelled = false;
    setHighlighted(true);
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::Began, this, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!m_touchActive)
        return;
    m_touchMovePosition = touch->getLocation();
    // After a cancelled press the highlight does not return when the finger comes back over the
    // widget.
    if (!m_pressCancelled && m_enabled && highlightFollowsTouch()) {
        setHighlighted(hitTest(m_touchMovePosition) && isClippingParentContainsPoint(m_touchMovePosition));
    }
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::Moved, this, touch);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (!m_touchActive)
        return;
    // The ancestors' handling and the click callback may both remove this widget, and its members
    // are used after the first of them.
    RefPtr<Widget> keep(this);
    m_touchEndPosition = touch->getLocation();
    // Handed up before the click is decided, so an ancestor can still cancel the press at the last
    // moment.
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::Ended, this, touch);
    // An end without a move before it still has to land on the widget to click.
    if (!m_pressCancelled && m_enabled && highlightFollowsTouch()) {
        setHighlighted(hitTest(m_touchEndPosition) && isClippingParentContainsPoint(m_touchEndPosition));
    }
    // Hidden in the middle of the touch: gone from the screen, so no click.
    const bool click = m_highlighted && m_enabled && !m_pressCancelled && isVisibleOnScreen();
    // The touch state is reset before the callback runs, so the callback finds the widget at rest
    // and may disable or remove it. The click was decided above because setHighlighted(false)
    // clears the flag it depends on.
    m_touchActive = false;
    m_pressCancelled = false;
    setHighlighted(false);
    if (click)
        fireClick();
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    if (!m_touchActive)
        return;
    RefPtr<Widget> keep(this);
    m_touchEndPosition = touch->getLocation();
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::Canceled, this, touch);
    m_touchActive = false;
    m_pressCancelled = false;
    setHighlighted(false);
}

void Widget::fireClick() {
    RefPtr<Widget> keep(this);
    // Called through a copy, so a callback that replaces the widget's stored one does not destroy
    // itself while running.
    ClickCallback callback = m_clickCallback;
    if (callback)
        callback(this);
}

// Skips plain nodes in between, so a widget nested under ordinary nodes still reaches its
// enclosing widget.
Widget* Widget::getWidgetParent() const {
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(ancestor))
            return widget;
    }
    return nullptr;
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(type, sender, touch);
}

// Passes the event on with its original sender, so it climbs until an override keeps it or no
// widget ancestor is left.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    propagateTouchEvent(type, sender, touch);
}

void Widget::setLayoutParameter(const LayoutParameter& parameter) {
    m_layoutParameter = parameter;
    notifyParentLayout();
}

void Widget::setContentSize(const Size& size) {
    // Compared before the base call overwrites the size. Setting the same size again does not
    // notify the parent, so a layout that reapplies sizes does not trigger itself.
    const bool changed = size != Node::getContentSize();
    Node::setContentSize(size);
    if (changed)
        notifyParentLayout();
}

// Looks at the direct parent alone, unlike getWidgetParent(): a plain node in between stops the
// notice.
void Widget::notifyParentLayout() {
    if (auto* parent = dynamic_cast<Widget*>(getParent()))
        parent->onChildLayoutChanged();
}

}  // namespace engine
