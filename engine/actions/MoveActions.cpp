/*
 * Moves a node along a line, a series of hops or a cubic Bezier curve. The relative moves go
 * through moveRelative(), which works from a remembered start and the last position set, so they
 * combine with other movement. The absolute ones compute the position from the start and the end
 * point alone and overwrite whatever else moved the node. Both kinds read the start position in
 * startWithTarget(), which therefore has to run before update().
 */
#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {
namespace {

/// Exact at both ends: lerp(a, b, 1) is b, not a + (b - a).
Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    // A t outside [0, 1] from an easing extrapolates: from 0 to 100, t = 1.1 gives 110.
    return a * (1.0f - t) + b * t;
}

/// Puts a relative move's target at `start + offset`. Whatever else moved the target since the last
/// update shifts `start` first, so that outside moves and other relative moves add up.
void moveRelative(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    // Say start is 0, the last update set x = 10 and something else then pushed the target to 15.
    // Start becomes 5, and an offset of 20 now leads to 25, so the push of 5 is kept.
    start += target->getPosition() - previous;
    const Vec2 next = start + offset;
    target->applyPosition(next);
    // Must be the position just set, or the next call would take this move's own step for an
    // outside one.
    previous = next;
}

}  // namespace

// ---------------------------------------------------------------- MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    return finishCreate(action, action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    // The base class decides whether the duration is acceptable; on failure the delta is left
    // alone.
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), m_delta);
}

MoveBy* MoveBy::reverse() const {
    return create(getDuration(), -m_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    // Starting out equal makes the first update see a difference only if something else has moved
    // the target since.
    m_previousPosition = m_startPosition;
}

void MoveBy::update(float t) {
    if (m_target)
        moveRelative(m_target, m_startPosition, m_previousPosition, m_delta * t);
}

// ---------------------------------------------------------------- MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    return finishCreate(action, action->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), m_endPosition);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No previous position is kept, as each update places the target absolutely.
    m_startPosition = target->getPosition();
}

void MoveTo::update(float t) {
    if (m_target)
        m_target->applyPosition(lerp(m_startPosition, m_endPosition, t));
}

// ---------------------------------------------------------------- JumpBy, JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    auto* action = new JumpBy();
    return finishCreate(action, action->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, unsigned jumps) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return create(getDuration(), m_delta, m_height, m_jumps);
}

JumpBy* JumpBy::reverse() const {
    return create(getDuration(), -m_delta, m_height, m_jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    m_previousPosition = m_startPosition;
}

float JumpBy::arcAt(float t) const {
    // The fraction of the current hop. With 2 jumps, t = 0.25 gives phase 0.5 and the full height,
    // since 4 * 0.5 * 0.5 is 1. At t = 1 the phase wraps to 0, so the target lands on the ground,
    // and 0 jumps give no arc at all.
    const float phase = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    return m_height * 4.0f * phase * (1.0f - phase);
}

void JumpBy::update(float t) {
    if (!m_target)
        return;
    // The arc is added to y only, on top of the straight path.
    moveRelative(m_target, m_startPosition, m_previousPosition, Vec2(m_delta.x * t, m_delta.y * t + arcAt(t)));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    auto* action = new JumpTo();
    // The zero delta is a filler until startWithTarget() knows where the target stands. After a
    // failed finishCreate() the object must not be touched, hence the early return.
    if (!finishCreate(action, action->JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps)))
        return nullptr;
    action->m_endPosition = position;
    return action;
}

JumpTo* JumpTo::clone() const {
    return create(getDuration(), m_endPosition, m_height, m_jumps);
}

void JumpTo::startWithTarget(Node* target) {
    // Has to come first, because it records the start position that the next line subtracts.
    JumpBy::startWithTarget(target);
    m_delta = m_endPosition - m_startPosition;
}

void JumpTo::update(float t) {
    if (m_target)
        m_target->applyPosition(lerp(m_startPosition, m_endPosition, t) + Vec2(0.0f, arcAt(t)));
}

// ---------------------------------------------------------------- BezierBy, BezierTo

Vec2 BezierBy::pointAt(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, float t) {
    const float u = 1.0f - t;
    // The four weights add up to 1. At t = 0 only a counts, at t = 1 only d, and at t = 0.5 they
    // are 0.125, 0.375, 0.375 and 0.125.
    return a * (u * u * u) + b * (3.0f * t * u * u) + c * (3.0f * t * t * u) + d * (t * t * t);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    return finishCreate(action, action->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_config = config;
    return true;
}

BezierBy* BezierBy::clone() const {
    return create(getDuration(), m_config);
}

BezierBy* BezierBy::reverse() const {
    // The same path walked from its end: control points swap, all relative to the old end.
    const BezierConfig& c = m_config;
    // Control points (10, 20) and (30, 20) with end (40, 0) become (-10, 20) and (-30, 20) with
    // end (-40, 0).
    return create(getDuration(), {c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition, -c.endPosition});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    m_previousPosition = m_startPosition;
}

void BezierBy::update(float t) {
    if (!m_target)
        return;
    const BezierConfig& c = m_config;
    // The curve begins at zero, so the point it yields is an offset from the start.
    moveRelative(m_target, m_startPosition, m_previousPosition,
                 pointAt(Vec2::ZERO, c.controlPoint1, c.controlPoint2, c.endPosition, t));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    return finishCreate(action, action->initWithDuration(duration, config));
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_config = config;
    return true;
}

BezierTo* BezierTo::clone() const {
    return create(getDuration(), m_config);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

void BezierTo::update(float t) {
    if (!m_target)
        return;
    // Here the control points and the end are used as positions, not as offsets from the start, so
    // the shape of the path depends on where the target begins.
    m_target->applyPosition(
        BezierBy::pointAt(m_startPosition, m_config.controlPoint1, m_config.controlPoint2, m_config.endPosition, t));
}

}  // namespace engine
