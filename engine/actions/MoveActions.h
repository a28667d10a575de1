#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Moves the target by a delta from where it is when the action starts. Moves made from outside
/// while it runs are kept: each update adds the part of the delta due since the last one. Inside a
/// Repeat each iteration starts from the current position.
class MoveBy : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static MoveBy* create(float duration, const Vec2& delta);

    [[nodiscard]] MoveBy* clone() const override;
    [[nodiscard]] MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& delta);

    Vec2 m_delta;
    Vec2 m_startPosition;
    Vec2 m_previousPosition;
};

/// Moves the target from where it is when the action starts to a fixed point, landing on it exactly.
class MoveTo : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static MoveTo* create(float duration, const Vec2& position);

    [[nodiscard]] MoveTo* clone() const override;
    /// A MoveTo has no backwards form; this is a clone.
    [[nodiscard]] MoveTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    bool initWithDuration(float duration, const Vec2& position);

    Vec2 m_endPosition;
    Vec2 m_startPosition;
};

/// Moves by a delta while hopping `jumps` times with arcs of `height`; keeps outside moves as MoveBy.
class JumpBy : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);

    [[nodiscard]] JumpBy* clone() const override;
    [[nodiscard]] JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    bool initWithDuration(float duration, const Vec2& delta, float height, unsigned jumps);
    /// Height of the hop at t, above the straight path.
    [[nodiscard]] float arcAt(float t) const;

    Vec2 m_delta;
    float m_height = 0.0f;
    unsigned m_jumps = 1;
    Vec2 m_startPosition;
    Vec2 m_previousPosition;
};

/// Jumps from where the target is at the start to a fixed point, landing on it exactly.
class JumpTo : public JumpBy {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);

    [[nodiscard]] JumpTo* clone() const override;
    [[nodiscard]] JumpTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;

    Vec2 m_endPosition;
};

/// The two control points and the end point of a cubic Bezier path.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

/// Follows a cubic Bezier path whose points are relative to the start position; keeps outside moves.
class BezierBy : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static BezierBy* create(float duration, const BezierConfig& config);

    [[nodiscard]] BezierBy* clone() const override;
    [[nodiscard]] BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    /// The cubic Bezier through a (t = 0), b, c and d (t = 1).
    [[nodiscard]] static Vec2 pointAt(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, float t);

protected:
    BezierBy() = default;
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierConfig m_config;
    Vec2 m_startPosition;
    Vec2 m_previousPosition;
};

/// Follows a cubic Bezier path from the start position through absolute control points to an
/// absolute end point (the control points may be equal).
class BezierTo : public ActionInterval {
public:
    /// Returns an autoreleased action; a negative duration counts as 0.
    static BezierTo* create(float duration, const BezierConfig& config);

    [[nodiscard]] BezierTo* clone() const override;
    [[nodiscard]] BezierTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierTo() = default;
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierConfig m_config;
    Vec2 m_startPosition;
};

}  // namespace engine
