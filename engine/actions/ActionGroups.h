#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Runs its children one after another; the duration is their sum.
///
/// - A child starts (captures its start values) when the sequence reaches it.
/// - An instant child takes effect exactly at its slot, after the interval before it has finished,
///   and once per run, even under an easing that goes back and forth.
/// - Time left over when a child ends carries into the next ones within the same step.
/// - A child that needs another step (a repeat of a zero-duration action) holds the sequence there.
class Sequence : public ActionInterval {
public:
    /// One or more children, retained. Returns an autoreleased action, or nullptr when the list is
    /// empty or holds a null or never-ending action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    /// Clones every child.
    [[nodiscard]] Sequence* clone() const override;
    /// The reversed children in reverse order.
    [[nodiscard]] Sequence* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    void updateTime(double time) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] bool needsAnotherStep() const override { return m_holding; }

    [[nodiscard]] std::size_t getActionCount() const { return m_actions.size(); }
    /// The child at index < getActionCount(), borrowed.
    [[nodiscard]] FiniteTimeAction* getAction(std::size_t index) const { return m_actions[index].action.get(); }

protected:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        double start = 0.0;  // offset in the sequence
        double duration = 0.0;
        bool instant = false;
        bool started = false;
        bool finished = false;  // its end has been shown (an instant: it has taken effect)
    };

    void enter(std::size_t index);
    void finish(Child& child);
    [[nodiscard]] std::size_t indexAt(double time) const;

    std::vector<Child> m_actions;
    std::size_t m_current = 0;  // the furthest child started
    bool m_any = false;         // has any child started
    bool m_holding = false;
};

/// Runs its children together; the duration is the longest child's.
class Spawn : public ActionInterval {
public:
    /// One or more children, retained. Returns an autoreleased action, or nullptr when the list is
    /// empty or holds a null or never-ending action.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    [[nodiscard]] Spawn* clone() const override;
    /// Each child reversed, delayed so that all of them end together as they started together.
    [[nodiscard]] Spawn* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double time) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] bool needsAnotherStep() const override;

    [[nodiscard]] std::size_t getActionCount() const { return m_actions.size(); }
    /// The child at index < getActionCount(), borrowed.
    [[nodiscard]] FiniteTimeAction* getAction(std::size_t index) const { return m_actions[index].action.get(); }

protected:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        double duration = 0.0;
        bool instant = false;
        bool finished = false;
    };

    std::vector<Child> m_actions;
};

}  // namespace engine
