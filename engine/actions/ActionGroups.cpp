/*
 * Combines several finite actions into one, either in a row (Sequence) or side by side (Spawn).
 * Creation checks the list and copies each child's duration into the group, so later changes to a
 * child's duration do not move the schedule. Both groups turn progress back into seconds and do
 * their work in updateTime(), which needs startWithTarget() to have set the target first. Sequence
 * keeps a cursor on the current child and walks it to the requested time, while Spawn hands the
 * same time to its children. After running a child, either may find the whole action stopped by a
 * callback and then leaves the rest alone.
 */
#include "engine/actions/ActionGroups.h"

#include "engine/actions/PropertyActions.h"
#include "engine/actions/Repeat.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {
namespace {

constexpr double kEpsilon = FiniteTimeAction::kTimeEpsilon;

// The list must have a first child because Sequence::indexAt() falls back to size() - 1, which
// would wrap for an empty one. A never-ending child is refused since a group's length is computed
// from its children's ends.
bool checkChildren(const std::vector<FiniteTimeAction*>& actions) {
    ENGINE_CHECK(!actions.empty(), "Action", "a group needs at least one action", false);
    for (FiniteTimeAction* action : actions) {
        ENGINE_CHECK(action, "Action", "a group cannot hold a null action", false);
        ENGINE_CHECK(!dynamic_cast<RepeatForever*>(action), "Action", "a group cannot hold a never-ending action",
                     false);
    }
    return true;
}

/// A clone of every child's action, in order, for a group's clone().
template <class Child>
std::vector<FiniteTimeAction*> clonesOf(const std::vector<Child>& children) {
    // The clones are autoreleased, so they outlive this vector until the new group's RefPtrs
    // retain them.
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(children.size());
    for (const Child& child : children) copies.push_back(child.action->clone());
    return copies;
}

}  // namespace

using detail::stoppedDuringStep;

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Sequence();
    return finishCreate(action, action->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkChildren(actions))
        return false;
    m_actions.clear();
    // Each child starts where the one before it ends: children of 0.5 s, an instant and 1 s get
    // the starts 0, 0.5 and 0.5, and the total is 1.5.
    double start = 0.0;
    for (FiniteTimeAction* action : actions) {
        Child child;
        child.action = action;
        child.start = start;
        child.duration = action->getExactDuration();
        child.instant = dynamic_cast<ActionInstant*>(action) != nullptr;
        start += child.duration;
        m_actions.push_back(std::move(child));
    }
    m_duration = start;
    m_elapsed = 0.0;
    m_firstTick = true;
    return true;
}

Sequence* Sequence::clone() const {
    return create(clonesOf(m_actions));
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(m_actions.size());
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) reversed.push_back(it->action->reverse());
    return create(reversed);
}

// Only resets the bookkeeping. No child starts here, because each must capture its start values
// when the sequence reaches it; updateTime() enters child 0 first.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& child : m_actions) {
        child.started = false;
        child.finished = false;
    }
    m_current = 0;
    m_any = false;
    m_holding = false;
}

// A child that reached its end earlier still counts as started, so its stop() comes here and not
// at its own end. Clearing the flag keeps a second stop() from reaching it again.
void Sequence::stop() {
    for (Child& child : m_actions) {
        if (child.started)
            child.action->stop();
        child.started = false;
    }
    m_holding = false;
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    ActionInterval::step(dt);
    if (m_holding) {
        // Waiting steps do not count: the children after the held one start when it lets go.
        const Child& held = m_actions[m_current];
        // Example: a zero-duration repeat at offset 1 holds while the elapsed time is 1.3, so the
        // time goes back to 1. Otherwise the next child would begin 0.3 s in, or further with each
        // waiting step.
        m_elapsed = std::min(m_elapsed, held.start + held.duration);
    }
}

void Sequence::update(float t) {
    updateTime(static_cast<double>(t) * m_duration);
}

bool Sequence::isDone() const {
    // Without the first-tick test a zero-duration sequence would be done before its first step,
    // with no child run.
    return !m_firstTick && !m_holding && m_elapsed >= m_duration - kEpsilon;
}

// Finds the first interval that ends after `time`, passing over instants. With children of 0.5 s,
// an instant and 1 s, time 0.4 gives 0 and time 0.5 gives 2; the instant at 1 is run by the
// forward walk in updateTime(). An instant is returned only when it is last and everything before
// it is over.
std::size_t Sequence::indexAt(double time) const {
    const double at = std::max(time, 0.0);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const Child& child = m_actions[i];
        if (!child.instant && at < child.start + child.duration - kEpsilon)
            return i;
    }
    return m_actions.size() - 1;
}

void Sequence::enter(std::size_t index) {
    m_current = index;
    m_any = true;
    Child& child = m_actions[index];
    // A child entered again after an easing swung back keeps its first start values; capturing
    // them anew would take them from a changed target.
    if (!child.started) {
        child.started = true;
        child.action->startWithTarget(m_target);
    }
}

void Sequence::finish(Child& child) {
    child.finished = true;
    child.action->updateTime(child.duration);
}

void Sequence::updateTime(double time) {
    if (!m_target || m_actions.empty())
        return;
    if (m_holding) {
        Child& held = m_actions[m_current];
        held.action->updateTime(held.duration);
        if (held.action->needsAnotherStep() || stoppedDuringStep(m_target))
            return;
        m_holding = false;
    }
    // `time` can pass several children in one step. With 0.5 s, an instant and 1 s, a jump to 0.8
    // ends the first, fires the instant, starts the third and shows it at 0.3.
    const std::size_t index = indexAt(time);
    if (!m_any)
        enter(0);

    // Forward: every child before the one at `time` shows its end, in order, then the next starts.
    while (m_current < index) {
        Child& child = m_actions[m_current];
        // A child that has just let go of a hold is already finished, so it is passed without
        // another run.
        if (!child.finished) {
            finish(child);
            if (stoppedDuringStep(m_target))
                return;
            if (child.action->needsAnotherStep()) {
                // Returning before enter() keeps the next child from capturing its start values
                // too early.
                m_holding = true;
                return;
            }
        }
        enter(m_current + 1);
        if (stoppedDuringStep(m_target))
            return;
    }
    // Backward (an easing that swings back): later intervals return to their start; instants stay done.
    if (index < m_current) {
        // Goes from the latest child down, so that where children change the same property the
        // earlier child's state is shown last.
        for (std::size_t i = m_current; i > index; --i) {
            Child& child = m_actions[i];
            if (child.started && !child.instant) {
                child.action->updateTime(0.0);
                child.finished = false;
            }
        }
        m_current = index;
    }

    Child& child = m_actions[index];
    // Reached only for an instant in last place, since indexAt() skips the others.
    if (child.instant) {
        if (!child.finished)
            finish(child);
        return;
    }
    const double local = time - child.start;
    const bool isLast = index + 1 == m_actions.size();
    // The slack is two-sided so that overshoot still shows: with a last child of 1 s, local 1.0
    // counts as its end, while 1.1 goes on to the child as it is.
    if (isLast && local >= child.duration - kEpsilon && local <= child.duration + kEpsilon) {
        if (!child.finished || child.action->needsAnotherStep()) {
            finish(child);
            if (child.action->needsAnotherStep() && !stoppedDuringStep(m_target))
                m_holding = true;
        }
        return;
    }
    // Inside the child, or outside the whole sequence under an easing (shown by the first or last child).
    child.finished = false;
    child.action->updateTime(local);
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Spawn();
    return finishCreate(action, action->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkChildren(actions))
        return false;
    m_actions.clear();
    double longest = 0.0;
    for (FiniteTimeAction* action : actions) {
        Child child;
        child.action = action;
        child.duration = action->getExactDuration();
        child.instant = dynamic_cast<ActionInstant*>(action) != nullptr;
        // Children of 0.5 s and 2 s make a 2 s spawn.
        longest = std::max(longest, child.duration);
        m_actions.push_back(std::move(child));
    }
    m_duration = longest;
    m_elapsed = 0.0;
    m_firstTick = true;
    return true;
}

Spawn* Spawn::clone() const {
    return create(clonesOf(m_actions));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(m_actions.size());
    for (const Child& child : m_actions) {
        FiniteTimeAction* back = child.action->reverse();
        // In a 2 s spawn, a 0.5 s child waits 1.5 s and then plays backwards, mirroring its place
        // in the forward run. An instant waits the full 2 s and fires at the end.
        const double wait = m_duration - child.duration;
        if (wait > kEpsilon)
            back = Sequence::create({DelayTime::create(static_cast<float>(wait)), back});
        reversed.push_back(back);
    }
    return create(reversed);
}

// Unlike in a sequence, all children capture their start values now, before any of them has
// changed the target in this run.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& child : m_actions) {
        child.finished = false;
        child.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& child : m_actions) child.action->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    updateTime(static_cast<double>(t) * m_duration);
}

bool Spawn::isDone() const {
    // The longest child's time may be up while a zero-duration repeat among the children still has
    // iterations left.
    return ActionInterval::isDone() && !needsAnotherStep();
}

bool Spawn::needsAnotherStep() const {
    return std::any_of(m_actions.begin(), m_actions.end(),
                       [](const Child& child) { return child.action->needsAnotherStep(); });
}

void Spawn::updateTime(double time) {
    if (!m_target)
        return;
    for (Child& child : m_actions) {
        // Instants fire on the first update, whatever the time, and `finished` keeps them to once
        // per run.
        if (child.instant) {
            if (!child.finished) {
                child.finished = true;
                child.action->updateTime(0.0);
            }
        } else {
            const bool longest = child.duration >= m_duration;
            // In a 2 s spawn, a 0.5 s child at time 0.8 is at its end and is not updated again
            // once that was shown. A 2 s child at 2.1 is not at its end and receives 2.1, so the
            // overshoot stays visible.
            const bool atEnd = time >= child.duration - kEpsilon && (!longest || time <= child.duration + kEpsilon);
            if (!atEnd) {
                // Before the end, or past it under an overshooting easing (shown by the longest children).
                child.finished = false;
                child.action->updateTime(time);
            } else if (!child.finished || child.action->needsAnotherStep()) {
                child.finished = true;
                child.action->updateTime(child.duration);
            }
        }
        if (stoppedDuringStep(m_target))
            return;
    }
}

}  // namespace engine
