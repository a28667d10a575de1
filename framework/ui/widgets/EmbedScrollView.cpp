/*
 * Configures a scroll view from a layout element and arbitrates drags between nested scroll views.
 * Each phase of a touch is handled here and then handed to the nearest enclosing view of the same
 * class, which may pass it further up in the same way. Two flags hold the outcome for the current
 * touch: one stops handing moves up once this view has taken the drag, the other stops this view
 * once its parent has. Separately, changes to the children mark the inner size as outdated, and
 * the next visit measures it again.
 */
#include "framework/ui/widgets/EmbedScrollView.h"

#include "framework/ui/documents/AttributeReaders.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zorvan {

EmbedScrollView::~EmbedScrollView() = default;

bool EmbedScrollView::init(const nlohmann::json& element) {
    if (!engine::ScrollView::init())
        return false;
    // The engine's own hand-over goes to any ancestor widget; this view hands its phases to its parent view
    // itself, by the rules below.
    setPropagateTouchEvents(false);
    setBounceEnabled(true);
    setScrollBarEnabled(false);
    m_autoInnerSize = getBool(element, "autoInnerSize", false);
    const bool isObject = element.is_object();
    if (isObject && element.contains("size")) {
        engine::Size size;
        parseSize(getString(element, "size"), size);
        setContentSize(size);
    }
    if (isObject && element.contains("innerSize")) {
        engine::Size size;
        parseSize(getString(element, "innerSize"), size);
        setInnerContainerSize(size);
    }
    if (isObject && element.contains("innerPosition")) {
        engine::Vec2 position;
        parseVec2(getString(element, "innerPosition"), position);
        setInnerContainerPosition(position);
    }
    // A missing or unknown value leaves the direction that the base class set up.
    const std::string dir = getString(element, "dir");
    if (dir == "both") {
        setDirection(Direction::Both);
    } else if (dir == "vertical") {
        setDirection(Direction::Vertical);
    } else if (dir == "horizontal") {
        setDirection(Direction::Horizontal);
    }
    // This is read after "dir", so the direction set by the last branch replaces the one chosen
    // there.
    const std::string layout = getString(element, "layout");
    if (layout == "vertical") {
        setLayoutType(Type::Vertical);
    } else if (layout == "horizontal") {
        setLayoutType(Type::Horizontal);
    } else if (layout == "relative") {
        setLayoutType(Type::Relative);
    } else if (layout == "vertital") {
        // Layouts in the field spell it so and mean the scroll direction.
        setDirection(Direction::Vertical);
    }
    return true;
}

// Only marks the size as outdated; measuring waits for the next visit, so adding many children
// costs one pass. Switching it off leaves the inner size as it is.
void EmbedScrollView::setAutoInnerSize(bool enabled) {
    m_autoInnerSize = enabled;
    m_innerSizeDirty = true;
}

void EmbedScrollView::addChild(engine::Node* child, int localZOrder, int tag) {
    engine::ScrollView::addChild(child, localZOrder, tag);
    m_innerSizeDirty = true;
}

void EmbedScrollView::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    engine::ScrollView::addChild(child, localZOrder, name);
    m_innerSizeDirty = true;
}

void EmbedScrollView::removeChild(engine::Node* child, bool cleanup) {
    engine::ScrollView::removeChild(child, cleanup);
    m_innerSizeDirty = true;
}

void EmbedScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    engine::ScrollView::removeAllChildrenWithCleanup(cleanup);
    m_innerSizeDirty = true;
}

void EmbedScrollView::onEnter() {
    engine::ScrollView::onEnter();
    // The search is repeated on each entry because the view may have been moved under another
    // parent. It stops at the nearest match, which does its own handing up.
    m_parentScrollView = nullptr;
    for (engine::Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (auto* view = dynamic_cast<EmbedScrollView*>(ancestor)) {
            m_parentScrollView = view;
            break;
        }
    }
}

void EmbedScrollView::onExit() {
    // The ancestor is not owned and may go away once this view is off the stage, so the pointer
    // must not outlive this call.
    m_parentScrollView = nullptr;
    engine::ScrollView::onExit();
}

void EmbedScrollView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                            std::uint32_t parentFlags) {
    // This runs before the base visit so that the frame is drawn with the new size. The flag is
    // cleared even when automatic sizing is off; setAutoInnerSize raises it again.
    if (m_innerSizeDirty) {
        m_innerSizeDirty = false;
        if (m_autoInnerSize)
            updateAutoInnerSize();
    }
    engine::ScrollView::visit(renderer, parentTransform, parentFlags);
}

void EmbedScrollView::updateAutoInnerSize() {
    const engine::Size view = engine::Layout::getContentSize();
    engine::Size inner = getInnerContainerSize();
    const Type type = getInnerContainer()->getLayoutType();
    // Only a row or a column has a length that is the sum of its children, so other layouts keep
    // their inner size.
    if (type != Type::Horizontal && type != Type::Vertical)
        return;
    float length = 0.0f;
    for (engine::Node* child : getContentChildren()) {
        const auto* widget = dynamic_cast<const engine::Widget*>(child);
        // Plain nodes carry no margin and do not count towards the length.
        if (!widget)
            continue;
        const engine::Size& size = widget->getContentSize();
        const engine::Margin margin = widget->getMargin();
        length += type == Type::Horizontal ? size.width + margin.left + margin.right
                                           : size.height + margin.top + margin.bottom;
    }
    // Only the axis of the layout changes, and it never falls below the view. Three children 100
    // wide with margins of 10 on both sides make 360: a view 300 wide gets 360, a view 500 wide
    // gets 500.
    if (type == Type::Horizontal) {
        inner.width = std::max(length, view.width);
    } else {
        inner.height = std::max(length, view.height);
    }
    setInnerContainerSize(inner);
}

bool EmbedScrollView::takesDrag(const engine::Touch* touch) const {
    return dragDistanceInInch(touch) > getChildFocusCancelOffsetInInch();
}

void EmbedScrollView::resetHandOver() {
    m_propagate = true;
    m_yielded = false;
}

void EmbedScrollView::handToParent(TouchEventType type, engine::Widget* sender, engine::Touch* touch) {
    if (!m_parentScrollView)
        return;
    // Handlers run by the parent may remove it from the scene, and it is still asked about the
    // drag afterwards, so a reference is held across both calls.
    engine::RefPtr<EmbedScrollView> parent(m_parentScrollView);
    parent->interceptTouchEvent(type, sender, touch);
    // The parent scrolls once the drag passes its distance; from then on this view stays where it is, also
    // when the touch began on one of its children (whose press the parent cancelled).
    if (type == TouchEventType::Moved && parent->takesDrag(touch))
        m_yielded = true;
}

void EmbedScrollView::propagateTouchEvent(TouchEventType type, engine::Widget* sender, engine::Touch* touch) {
    if (m_propagate)
        handToParent(type, sender, touch);
}

bool EmbedScrollView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    const bool accepted = engine::ScrollView::onTouchBegan(touch, event);
    if (accepted && m_parentScrollView) {
        // The highlight serves as permission to scroll in onTouchMoved, so it has to be on when
        // the touch starts. The flags are reset before the hand-over so that the previous touch's
        // outcome does not carry over.
        setHighlighted(true);
        resetHandOver();
        handToParent(TouchEventType::Began, this, touch);
    }
    return accepted;
}

void EmbedScrollView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Handlers reached from here may remove this view, and its members are read again after the
    // base call.
    engine::RefPtr<EmbedScrollView> keep(this);
    // The parent view un-highlights this one once it has taken the drag; this view then stops scrolling.
    if (isHighlighted() && !m_yielded)
        engine::ScrollView::onTouchMoved(touch, event);
    // This test comes after the view's own move, so if handleMoveLogic has just taken the drag,
    // the parent does not get this move and the inner view wins a tie.
    if (m_parentScrollView && m_propagate)
        handToParent(TouchEventType::Moved, this, touch);
}

void EmbedScrollView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<EmbedScrollView> keep(this);
    engine::ScrollView::onTouchEnded(touch, event);
    // The flags are reset before handing up, and the end is handed up whatever they were: the
    // parent saw the touch begin and has to see it finish, even if this view took the drag.
    resetHandOver();
    handToParent(TouchEventType::Ended, this, touch);
}

void EmbedScrollView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<EmbedScrollView> keep(this);
    engine::ScrollView::onTouchCancelled(touch, event);
    // As with a normal end, the parent is told of the cancellation even when it was no longer
    // getting the moves.
    resetHandOver();
    handToParent(TouchEventType::Canceled, this, touch);
}

void EmbedScrollView::interceptTouchEvent(TouchEventType type, engine::Widget* sender, engine::Touch* touch) {
    engine::RefPtr<EmbedScrollView> keep(this);
    const bool ends = type == TouchEventType::Ended || type == TouchEventType::Canceled;
    // A descendant's touch starts and ends the hand-over like one of this view's own.
    if (type == TouchEventType::Began)
        resetHandOver();
    // After yielding, only moves are withheld from the base; the end still reaches it so that it
    // can close the touch it saw begin.
    if (type != TouchEventType::Moved || !m_yielded)
        engine::ScrollView::interceptTouchEvent(type, sender, touch);
    // The widget under the finger goes up as the sender, so that a parent view taking the drag also
    // cancels that widget's press (a button in the strip is not clicked after the page scrolled).
    if (m_propagate || ends)
        handToParent(type, sender, touch);
    // The reset waits until the end has been handed up and leaves the flags ready for the next
    // touch.
    if (ends)
        resetHandOver();
}

void EmbedScrollView::handleMoveLogic(engine::Touch* touch) {
    engine::ScrollView::handleMoveLogic(touch);
    // Once off, the flag stays off until resetHandOver, so dragging back to the starting point
    // does not give the touch back to the parent.
    if (m_propagate && takesDrag(touch))
        m_propagate = false;
}

}  // namespace zorvan
