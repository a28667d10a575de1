#pragma once

#include "engine/actions/MoveActions.h"

namespace zorvan {

/// Moves a node along a cubic Bezier curve from where it starts to an end point (both control points and the
/// end absolute, in the parent's space) and turns it to follow the curve: rotation -atan(slope), so a path
/// travelled leftwards turns as the same slope travelled rightwards, within +-90 degrees.
class BezierToWithRotation : public engine::ActionInterval {
public:
    /// Returns an autoreleased action, or nullptr.
    static BezierToWithRotation* create(float duration, const engine::BezierConfig& curve);

    [[nodiscard]] BezierToWithRotation* clone() const override;
    /// The same move: a curve to an absolute end has no reverse.
    [[nodiscard]] BezierToWithRotation* reverse() const override { return clone(); }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    virtual bool initWithDuration(float duration, const engine::BezierConfig& curve);

    /// Leaves a trail of short red direction marks in the target's parent.
    void setDebug(bool debug) { m_debug = debug; }

protected:
    BezierToWithRotation() = default;

private:
    engine::BezierConfig m_curve;
    bool m_debug = false;
    engine::Vec2 m_startPosition;
};

}  // namespace zorvan
