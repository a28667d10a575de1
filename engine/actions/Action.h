#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Base of every action. The action manager owns running actions (it retains them).
///
/// Life: startWithTarget() at the first step the manager gives it (never inside runAction), then
/// step(dt) each frame until isDone(); stop() when it finishes or is stopped.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A deep copy, not started, not running.
    [[nodiscard]] virtual Action* clone() const = 0;
    [[nodiscard]] virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    /// Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    /// t in [0, 1] of the action's progress.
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
};

/// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }
    /// Negative durations count as 0.
    void setDuration(float duration) { m_duration = duration > 0.0f ? duration : 0.0f; }
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;
    [[nodiscard]] FiniteTimeAction* reverse() const override = 0;

protected:
    float m_duration = 0.0f;
};

/// Takes effect on its first step and is done.
class ActionInstant : public FiniteTimeAction {
public:
    [[nodiscard]] ActionInstant* clone() const override = 0;
    [[nodiscard]] ActionInstant* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    [[nodiscard]] bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

/// Runs over its duration; update(t) is called with t = elapsed / duration, clamped to [0, 1].
/// A zero duration finishes on its first step with update(1).
class ActionInterval : public FiniteTimeAction {
public:
    [[nodiscard]] ActionInterval* clone() const override = 0;
    [[nodiscard]] ActionInterval* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] float getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float duration);

    float m_elapsed = 0.0f;
    bool m_firstTick = true;
};

}  // namespace engine
