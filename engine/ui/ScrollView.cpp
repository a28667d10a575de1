/*
 * Turns touches, timed scrolls and jumps into moves of one inner container behind a clipped
 * viewport. Touches on the view itself and touches handed up by a descendant meet in the same
 * press, move and release handlers; the release then chooses a bounce back, an inertia scroll or
 * rest. A timed scroll is stored as a start, a delta and a duration, and update() plays it frame
 * by frame. The bounds follow from the container's size, position and anchor against the view's
 * size. The clock that update() advances also times the drag samples and the hiding of the scroll
 * bars.
 */
#include "engine/ui/ScrollView.h"

#include "engine/events/Touch.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Moves older than this before the release say nothing about the finger's speed at the end.
constexpr float kVelocityWindow = 0.1f;
constexpr std::size_t kMaxSamples = 5;
// In view units per second; a slower release leaves the content where it is.
constexpr float kMinInertiaSpeed = 30.0f;
// Also keeps the divisor in releaseVelocity() above zero when the moves carry the same clock time
// as the release.
constexpr float kMinSampleTime = 1.0f / 60.0f;

/// On one axis: how far content whose low edge is at `low` must move so that it covers [0, view] again.
float overflowOnAxis(float low, float size, float view) {
    // With a view of 100 and content of 300, a low edge at 20 gives -20. A low edge at -250 leaves
    // the high edge at 50 and gives 50, and low edges from -200 to 0 give zero.
    if (low > 0.0f)
        return -low;
    if (low + size < view)
        return view - (low + size);
    return 0.0f;
}

/// A scroll bar along one axis, on a track inset by `inset` at both ends: the bar's share of the track is
/// the view's share of the content, and its place follows the content. Only for content longer than the view.
struct BarSpan {
    float start;
    float length;
};
// With view 100, inner 400, anchor 0, inset 10 and position -150, the track is 80, the bar 20 long
// and the scrolled part 150 of 300, so the bar starts at 10 + 60 * 0.5 = 40. An inner size equal
// to the view would divide by zero.
BarSpan barSpan(float view, float inner, float position, float anchor, float inset) {
    const float track = std::max(view - 2.0f * inset, 0.0f);
    const float length = track * view / inner;
    // Clamped so that the bar stays on its track while a bouncing drag holds the content past an
    // edge.
    const float scrolled = std::clamp(-(position - anchor * inner), 0.0f, inner - view);
    return {inset + (track - length) * (scrolled / (inner - view)), length};
}

}  // namespace

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    return finishCreate(view, view->init());
}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    m_innerContainer = createInnerContainer();
    if (!m_innerContainer)
        return false;
    m_innerContainer->setAnchorPoint(Vec2::ZERO);
    // Node's own insertion: the view's addChild sends everything else into the container.
    Node::addChild(m_innerContainer, 1, std::string());
    setClippingEnabled(true);
    setTouchEnabled(true);
    // update() has to run even while nothing scrolls, because it advances the clock that the drag
    // samples and the auto-hiding bars are measured against.
    scheduleUpdate();
    return true;
}

Layout* ScrollView::createInnerContainer() {
    return Layout::create();
}

void ScrollView::setLayoutType(Type type) {
    Layout::setLayoutType(type);
    m_innerContainer->setLayoutType(type);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    m_innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    m_innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == m_innerContainer)
        return;  // the container lives as long as the view
    m_innerContainer->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    m_innerContainer->removeAllChildrenWithCleanup(cleanup);
}

const std::vector<Node*>& ScrollView::getContentChildren() const {
    return m_innerContainer->getChildren();
}

// Passing the container's present size back in makes it grow when the view is now larger, and
// realigns it when it grew or now lies outside the bounds. The null check covers calls made before
// init() has set the container.
void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    if (m_innerContainer)
        setInnerContainerSize(m_innerContainer->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = Layout::getContentSize();
    const Size clamped(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = m_innerContainer->getContentSize();
    m_innerContainer->setContentSize(clamped);
    const Vec2 anchor = layoutAnchorOf(m_innerContainer);
    const Vec2 position = getInnerContainerPosition();
    // The top-left corners meet here: with a view height of 100, a container height of 300 and
    // anchor 0, y is 100 - 300 = -200, which puts the container's top edge at 100.
    const Vec2 aligned(anchor.x * clamped.width, view.height - (1.0f - anchor.y) * clamped.height);
    // An unchanged size with the content inside the bounds keeps the scroll position, so setting
    // the same size again does not throw the player back to the top.
    if (clamped != old || outOfBoundaryOffset() != Vec2::ZERO)
        moveInnerContainer(aligned - position, false);
}

// Gives layoutIfDirty() a chance to run before the size is read. The jumps take the size from
// here, while the bounds helpers read the container directly.
const Size& ScrollView::getInnerContainerSize() const {
    layoutIfDirty();
    return m_innerContainer->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    m_innerContainer->setPosition(position);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return m_innerContainer->getPosition();
}

void ScrollView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
    setInnerContainerPosition(getInnerContainerPosition() + deltaMove);
    // A zero move does not count as movement, so it does not keep an auto-hiding scroll bar on
    // screen.
    if (deltaMove != Vec2::ZERO)
        m_lastMoveTime = m_clockTime;
    if (canStartBounceBack)
        startBounceBackIfNeeded();
}

Vec2 ScrollView::outOfBoundaryOffset() const {
    const Size& view = Layout::getContentSize();
    const Size& inner = m_innerContainer->getContentSize();
    const Vec2 anchor = layoutAnchorOf(m_innerContainer);
    const Vec2& position = getInnerContainerPosition();
    return {overflowOnAxis(position.x - anchor.x * inner.width, inner.width, view.width),
            overflowOnAxis(position.y - anchor.y * inner.height, inner.height, view.height)};
}

Vec2 ScrollView::clampToBounds(const Vec2& position) const {
    const Size& view = Layout::getContentSize();
    const Size& inner = m_innerContainer->getContentSize();
    const Vec2 anchor = layoutAnchorOf(m_innerContainer);
    // Left edge within [view - inner, 0], and the same for the bottom edge.
    const float minX = view.width - inner.width + anchor.x * inner.width;
    const float maxX = anchor.x * inner.width;
    const float minY = view.height - inner.height + anchor.y * inner.height;
    const float maxY = anchor.y * inner.height;
    // std::clamp needs its low limit not above its high one. Content shorter than the view would
    // turn the limits round, so the inner std::min collapses the range to the maximum, which puts
    // the low edge at 0. With view 100, inner 300 and anchor 0.5 the x range is -50 to 150.
    return {std::clamp(position.x, std::min(minX, maxX), maxX), std::clamp(position.y, std::min(minY, maxY), maxY)};
}

Vec2 ScrollView::constrainToDirection(const Vec2& delta) const {
    switch (m_direction) {
        case Direction::None:
            return Vec2::ZERO;
        case Direction::Vertical:
            return {0.0f, delta.y};
        case Direction::Horizontal:
            return {delta.x, 0.0f};
        case Direction::Both:
            return delta;
    }
    return delta;
}

// Returns true when a scroll was started, which tells handleReleaseLogic() to leave out inertia.
// The offset ends exactly on the edge, so the unclamped start is enough.
bool ScrollView::startBounceBackIfNeeded() {
    if (!m_bounceEnabled)
        return false;
    const Vec2 offset = outOfBoundaryOffset();
    if (offset == Vec2::ZERO)
        return false;
    startAutoScrollUnclamped(offset, kBounceBackDuration, true);
    return true;
}

// Clamps the end point rather than the delta. With a range of -200 to 0 and the container at -100,
// a move of -500 becomes -100. The duration stays as asked, so a shortened scroll runs slower.
void ScrollView::startAutoScroll(const Vec2& deltaMove, float seconds, bool attenuated) {
    const Vec2 start = getInnerContainerPosition();
    startAutoScrollUnclamped(clampToBounds(start + deltaMove) - start, seconds, attenuated);
}

// Overwrites a running scroll, whose onAutoScrollFinished() is then not called. Nothing moves
// until the next update(); a zero or negative time finishes in that one update.
void ScrollView::startAutoScrollUnclamped(const Vec2& deltaMove, float seconds, bool attenuated) {
    m_autoScrolling = true;
    m_autoStart = getInnerContainerPosition();
    m_autoDelta = deltaMove;
    m_autoDuration = std::max(seconds, 0.0f);
    m_autoElapsed = 0.0f;
    m_autoAttenuated = attenuated;
}

void ScrollView::stopAutoScroll() {
    m_autoScrolling = false;
}

void ScrollView::update(float dt) {
    m_clockTime += dt;
    if (!m_autoScrolling)
        return;
    m_autoElapsed += dt;
    const float t = m_autoDuration > 0.0f ? std::min(1.0f, m_autoElapsed / m_autoDuration) : 1.0f;
    // Cubic ease-out: full speed at the start, none at the end.
    const float progress = m_autoAttenuated ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
    // Halfway through its time an attenuated scroll has covered 1 - 0.125 = 0.875 of the distance.
    // The target is measured from the start, so rounding does not add up over the frames, and the
    // hook receives the difference from the container's present position.
    const Vec2 target = m_autoStart + m_autoDelta * progress;
    moveInnerContainer(target - getInnerContainerPosition(), false);
    // The flag is tested again because an override of moveInnerContainer() may have stopped the
    // scroll during this step.
    if (t >= 1.0f && m_autoScrolling) {
        // Cleared before the hook so that onAutoScrollFinished() can start another scroll; the
        // check after it keeps a bounce back from replacing that scroll.
        m_autoScrolling = false;
        onAutoScrollFinished();
        if (!m_autoScrolling)
            startBounceBackIfNeeded();
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) {
    Layout::visit(renderer, parentTransform, parentFlags);
    if (!isVisible() || !m_scrollBarEnabled)
        return;
    // m_lastMoveTime starts far in the past, so an auto-hiding bar stays hidden until the first
    // move or drag.
    if (m_scrollBarAutoHide && !m_dragging && m_clockTime - m_lastMoveTime > kScrollBarAutoHideTime)
        return;
    const Size& view = Layout::getContentSize();
    const Size& inner = m_innerContainer->getContentSize();
    const Vec2 anchor = layoutAnchorOf(m_innerContainer);
    const Vec2& position = getInnerContainerPosition();
    DrawCommand bar;
    bar.kind = DrawCommand::Kind::Quad;
    bar.node = this;
    bar.transform = parentTransform * getNodeToParentTransform();
    // The bar fades with the view: opacity 100 under a displayed opacity of 128 gives 50.
    bar.color = Color4B(m_scrollBarColor, static_cast<std::uint8_t>(m_scrollBarOpacity * getDisplayedOpacity() / 255));
    bar.globalZOrder = getGlobalZOrder();
    const Vec2& corner = m_scrollBarPositionFromCorner;
    const bool vertical = m_direction == Direction::Vertical || m_direction == Direction::Both;
    const bool horizontal = m_direction == Direction::Horizontal || m_direction == Direction::Both;
    // The strict comparison also protects barSpan() from dividing by zero.
    if (vertical && inner.height > view.height) {
        const BarSpan span = barSpan(view.height, inner.height, position.y, anchor.y, corner.y);
        bar.rect = Rect(view.width - corner.x - m_scrollBarWidth * 0.5f, span.start, m_scrollBarWidth, span.length);
        renderer.addCommand(bar);
    }
    if (horizontal && inner.width > view.width) {
        const BarSpan span = barSpan(view.width, inner.width, position.x, anchor.x, corner.x);
        bar.rect = Rect(span.start, corner.y - m_scrollBarWidth * 0.5f, span.length, m_scrollBarWidth);
        renderer.addCommand(bar);
    }
}

void ScrollView::jumpToTop() {
    const Size& view = Layout::getContentSize();
    const Size& inner = getInnerContainerSize();
    const Vec2 anchor = layoutAnchorOf(m_innerContainer);
    jumpToDestination({getInnerContainerPosition().x, view.height - (1.0f - anchor.y) * inner.height});
}

void ScrollView::jumpToBottom() {
    const Vec2 anchor = layoutAnchorOf(m_innerContainer);
    jumpToDestination({getInnerContainerPosition().x, anchor.y * getInnerContainerSize().height});
}

void ScrollView::jumpToLeft() {
    const Vec2 anchor = layoutAnchorOf(m_innerContainer);
    jumpToDestination({anchor.x * getInnerContainerSize().width, getInnerContainerPosition().y});
}

void ScrollView::jumpToRight() {
    const Size& view = Layout::getContentSize();
    const Vec2 anchor = layoutAnchorOf(m_innerContainer);
    const float width = getInnerContainerSize().width;
    jumpToDestination({view.width - (1.0f - anchor.x) * width, getInnerContainerPosition().y});
}

// The running scroll has to stop first, or the next update() would pull the container back onto
// that scroll's path.
void ScrollView::jumpToDestination(const Vec2& innerPosition) {
    stopAutoScroll();
    moveInnerContainer(clampToBounds(innerPosition) - getInnerContainerPosition(), false);
}

// Measures the straight distance from the start, not the path travelled, so a finger that comes
// back lowers it again. A drag of 10 units at scale 2 and 160 DPI is 10 * 2 / 160 = 0.125 inch,
// beyond the default cancel distance of about 0.044.
float ScrollView::dragDistanceInInch(const Touch* touch) const {
    const Vec2 drag = touch->getLocation() - touch->getStartLocation();
    const Director* director = Director::shared();
    const float dpi = Device::getDPI();
    const float dx = std::fabs(drag.x) * director->getScaleX() / dpi;
    const float dy = std::fabs(drag.y) * director->getScaleY() / dpi;
    switch (m_direction) {
        case Direction::None:
            return 0.0f;
        case Direction::Vertical:
            return dy;
        case Direction::Horizontal:
            return dx;
        case Direction::Both:
            return std::sqrt(dx * dx + dy * dy);
    }
    return 0.0f;
}

// Catches content that is still gliding, and drops the samples of the last drag so that they
// cannot feed the new release speed.
void ScrollView::handlePressLogic(Touch* /*touch*/) {
    stopAutoScroll();
    m_dragging = true;
    m_samples.clear();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!m_dragging)
        return;
    // Both points are converted into the view's own space, so a scaled or rotated view still
    // follows the finger.
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 delta = constrainToDirection(now - before);
    if (delta == Vec2::ZERO)
        return;
    const Vec2 position = getInnerContainerPosition();
    const Vec2 clamped = clampToBounds(position + delta);
    if (m_bounceEnabled) {
        // The part of the move that carries the content further past an edge follows the finger at
        // half speed.
        const Vec2 inside = clampToBounds(position);
        // With the limit at 0, a move of 30 from -10 aims at 20: the first 10 units count in full
        // and the other 20 by half, giving 20 and ending at 10. A move back towards the bounds,
        // such as -10 from 40, is not damped.
        const auto damp = [](float from, float d, float target, float limit, bool fromInside) {
            if (target == limit)
                return d;  // ends inside the bounds
            const float insidePart = fromInside ? limit - from : 0.0f;
            const bool outward = (target - limit) * d > 0.0f;
            return outward ? insidePart + (d - insidePart) * 0.5f : d;
        };
        delta.x = damp(position.x, delta.x, position.x + delta.x, clamped.x, inside.x == position.x);
        delta.y = damp(position.y, delta.y, position.y + delta.y, clamped.y, inside.y == position.y);
    } else {
        delta = clamped - position;
    }
    // Stores the delta after damping or clamping, so inertia continues the content's speed rather
    // than the finger's.
    m_samples.push_back({delta, m_clockTime});
    if (m_samples.size() > kMaxSamples)
        m_samples.erase(m_samples.begin());
    if (delta != Vec2::ZERO)
        moveInnerContainer(delta, false);
}

// A finger that rested longer than the window before lifting gives zero. Otherwise the recent
// moves are summed over the time since the oldest of them: 30 units in 0.05 seconds give 600 units
// per second.
Vec2 ScrollView::releaseVelocity() const {
    if (m_samples.empty() || m_clockTime - m_samples.back().time > kVelocityWindow)
        return Vec2::ZERO;
    Vec2 total;
    float first = m_samples.back().time;
    for (const MoveSample& sample : m_samples) {
        if (m_clockTime - sample.time > kVelocityWindow)
            continue;
        total += sample.delta;
        first = std::min(first, sample.time);
    }
    // Moves that all came within one frame still took about a frame.
    return total / std::max(m_clockTime - first, kMinSampleTime);
}

void ScrollView::handleReleaseLogic(Touch* /*touch*/) {
    if (!m_dragging)
        return;
    m_dragging = false;
    // The bounce back comes before inertia, so content released past an edge returns to it
    // whatever its speed.
    if (startBounceBackIfNeeded())
        return;
    if (!m_inertiaEnabled)
        return;
    // A release at 300 units per second travels 300 * 0.8 / 3 = 80 units, or less where the bounds
    // cut it short.
    const Vec2 velocity = releaseVelocity();
    m_samples.clear();
    if (velocity.length() < kMinInertiaSpeed)
        return;
    // The cubic ease-out starts at 3 x distance / time, so this distance starts at the finger's speed.
    startAutoScroll(velocity * (kInertiaDuration / 3.0f), kInertiaDuration, true);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event))
        return false;
    // A touch already followed through interceptTouchEvent() is left out here and in the other
    // three handlers; otherwise one finger move would scroll the content twice.
    if (touch != m_interceptedTouch.get())
        handlePressLogic(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (touch != m_interceptedTouch.get())
        handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    // Handlers run by the base call may drop the last reference to the view, which is still used
    // after it.
    RefPtr<ScrollView> keep(this);
    Layout::onTouchEnded(touch, event);
    if (touch != m_interceptedTouch.get())
        handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchCancelled(touch, event);
    if (touch != m_interceptedTouch.get())
        handleReleaseLogic(touch);
}

// Unlike the base, this does not pass the touch further up, so a descendant's touch ends its climb
// here, even when the view is disabled.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isEnabled() || !isTouchEnabled())
        return;
    // Followed by the touch object itself: a descendant removed in the middle of a touch never hands up
    // its end, and the next touch is a new object.
    switch (type) {
        case TouchEventType::Began:
            m_interceptedTouch = touch;
            handlePressLogic(touch);
            break;
        case TouchEventType::Moved:
            if (touch != m_interceptedTouch.get())
                break;
            // Below the distance nothing scrolls and the descendant keeps its press. Once past it,
            // the content follows from the current step on, without catching up on the distance
            // already dragged.
            if (dragDistanceInInch(touch) > m_childFocusCancelOffsetInInch) {
                if (sender && sender != this)
                    sender->cancelPress();
                handleMoveLogic(touch);
            }
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            if (touch != m_interceptedTouch.get())
                break;
            m_interceptedTouch.reset();
            handleReleaseLogic(touch);
            break;
    }
}

}  // namespace engine
