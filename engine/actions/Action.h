#pragma once

#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class Node;

/// Base of every action. The action manager owns running actions (it retains them).
///
/// Life: startWithTarget() at the first step the manager gives it (never inside runAction), then
/// step(dt) each frame until isDone(); stop() when it finishes or is stopped.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A deep copy, not started, not running. Autoreleased.
    [[nodiscard]] virtual Action* clone() const = 0;
    /// The action played backwards, or a clone where that has no meaning. Autoreleased.
    [[nodiscard]] virtual Action* reverse() const = 0;

    /// Captures the start values from the target (called when the action starts, not when it is run).
    virtual void startWithTarget(Node* target);
    virtual void stop();
    /// Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    /// t in [0, 1] of the action's progress (easings may go slightly outside).
    virtual void update(float t);
    [[nodiscard]] virtual bool isDone() const;

    [[nodiscard]] Node* getTarget() const { return m_target; }
    /// The node the action was run on (stays set after stop, for the manager's bookkeeping).
    [[nodiscard]] Node* getOriginalTarget() const { return m_originalTarget; }
    void setTarget(Node* target) { m_target = target; }
    void setOriginalTarget(Node* target) { m_originalTarget = target; }

    [[nodiscard]] int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;          // weak: the manager retains the target while it updates
    Node* m_originalTarget = nullptr;  // weak
    int m_tag = kInvalidTag;

private:
    friend class ActionManager;
    unsigned m_liveRuns = 0;  // entries of the manager that still run this object
};

/// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    /// Time comparisons allow this much slack (seconds), so 3 steps of 0.1f complete a 0.3f action.
    static constexpr double kTimeEpsilon = 1e-6;

    [[nodiscard]] float getDuration() const { return static_cast<float>(m_duration); }
    /// The duration without float rounding (a long Repeat exceeds float precision).
    [[nodiscard]] double getExactDuration() const { return m_duration; }
    /// Negative durations count as 0.
    void setDuration(float duration) { m_duration = duration > 0.0f ? duration : 0.0; }
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;
    [[nodiscard]] FiniteTimeAction* reverse() const override = 0;

    /// Shows the state `time` seconds after the start (time may leave [0, duration] under an easing).
    /// Groups and repeats drive their children through this, in seconds, to keep double precision.
    virtual void updateTime(double time) = 0;
    /// True while the action must be given another step before it can end, though its time is up:
    /// a repeat of a zero-duration action runs one iteration per step.
    [[nodiscard]] virtual bool needsAnotherStep() const { return false; }

protected:
    double m_duration = 0.0;
};

/// Takes effect on its first step and is done.
class ActionInstant : public FiniteTimeAction {
public:
    [[nodiscard]] ActionInstant* clone() const override = 0;
    [[nodiscard]] ActionInstant* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    /// Subclasses take effect here (calling the base first).
    void update(float t) override;
    void updateTime(double time) override;
    [[nodiscard]] bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

/// Runs over its duration; update(t) is called with t = elapsed / duration, clamped to [0, 1].
/// A zero duration finishes on its first step with update(1). The first step counts its full dt.
class ActionInterval : public FiniteTimeAction {
public:
    [[nodiscard]] ActionInterval* clone() const override = 0;
    [[nodiscard]] ActionInterval* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    /// Calls update() with time / duration, exactly 1 when time is within kTimeEpsilon of the end.
    void updateTime(double time) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] float getElapsed() const { return static_cast<float>(m_elapsed); }

protected:
    bool initWithDuration(float duration);
    /// The progress that updateTime() hands to update().
    [[nodiscard]] float progressAt(double time) const;

    double m_elapsed = 0.0;
    bool m_firstTick = true;
};

namespace detail {

/// True when a callback inside the current step stopped the action being stepped: a group or repeat
/// driving children then runs no further ones.
[[nodiscard]] bool stoppedDuringStep(const Node* target);

}  // namespace detail

}  // namespace engine
