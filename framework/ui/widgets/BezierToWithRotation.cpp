/*
 * Evaluates a cubic Bezier curve and its derivative at each update to place and turn the target.
 * startWithTarget records the first curve point, so it has to run before update; the other three
 * points come from the configuration given at creation. Progress runs from 0 at the start to 1 at
 * the end point.
 */
#include "framework/ui/widgets/BezierToWithRotation.h"

#include "engine/render/DrawNode.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace zorvan {

BezierToWithRotation* BezierToWithRotation::create(float duration, const engine::BezierConfig& curve) {
    auto* action = new BezierToWithRotation();
    return engine::finishCreate(action, action->initWithDuration(duration, curve));
}

bool BezierToWithRotation::initWithDuration(float duration, const engine::BezierConfig& curve) {
    // The curve is stored only once the base class accepts the duration.
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_curve = curve;
    return true;
}

// Copies the duration, curve and debug flag but not the start position, which the copy takes from
// its own target when it starts.
BezierToWithRotation* BezierToWithRotation::clone() const {
    BezierToWithRotation* copy = create(getDuration(), m_curve);
    if (copy)
        copy->m_debug = m_debug;
    return copy;
}

void BezierToWithRotation::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

void BezierToWithRotation::update(float t) {
    engine::Node* target = getTarget();
    if (!target)
        return;
    const double s = t;
    const double u = 1.0 - s;
    auto along = [&](float p0, float p1, float p2, float p3) {
        // At s = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so the values 0, 0, 100, 100 give 50.
        return u * u * u * p0 + 3 * s * u * u * p1 + 3 * s * s * u * p2 + s * s * s * p3;
    };
    auto slope = [&](float p0, float p1, float p2, float p3) {
        // The derivative of the polynomial above: 3 * (p1 - p0) at s = 0 and 3 * (p3 - p2) at s =
        // 1. The two lambdas must change together, or the rotation stops matching the path.
        return -3 * u * u * p0 + 3 * u * (1 - 3 * s) * p1 + 3 * s * (2 - 3 * s) * p2 + 3 * s * s * p3;
    };
    const engine::Vec2& p0 = m_startPosition;
    const engine::Vec2& p1 = m_curve.controlPoint1;
    const engine::Vec2& p2 = m_curve.controlPoint2;
    const engine::Vec2& p3 = m_curve.endPosition;
    const engine::Vec2 position(static_cast<float>(along(p0.x, p1.x, p2.x, p3.x)),
                                static_cast<float>(along(p0.y, p1.y, p2.y, p3.y)));
    // Equal dx and dy give a rotation of -45 degrees. A vertical tangent has dx = 0, and the
    // infinite quotient becomes 90 degrees one way or the other.
    const double dx = slope(p0.x, p1.x, p2.x, p3.x);
    const double dy = slope(p0.y, p1.y, p2.y, p3.y);
    // Where the curve stands still (an end on its control point) it has no direction: keep the last one
    // instead of turning to the NaN of 0 / 0.
    if (dx != 0.0 || dy != 0.0)
        target->setRotation(static_cast<float>(-std::atan(dy / dx) * 57.29578));
    target->applyPosition(position);

    // Each update adds another mark, and this action does not remove them. A target without a
    // parent has nowhere to put one.
    if (m_debug && target->getParent()) {
        engine::DrawNode* mark = engine::DrawNode::create(2.0f);
        mark->drawLine(engine::Vec2::ZERO, {50, 0}, engine::Color4F(1, 0, 0, 1));
        mark->setPosition(position);
        mark->setRotation(target->getRotation());
        target->getParent()->addChild(mark);
    }
}

}  // namespace zorvan
