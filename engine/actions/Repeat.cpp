/*
 * Runs an inner action a set number of times or without end, restarting it for each iteration.
 * Repeat turns a position on its own timeline into a count of finished iterations and a local time
 * in the current one; RepeatForever has no such timeline and adds up frame time in step(). An
 * inner action shorter than kEpsilon takes a separate path in both classes. Inner calls may stop
 * the whole action, so stoppedDuringStep() is checked before going on.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kEpsilon = FiniteTimeAction::kTimeEpsilon;

}  // namespace

using detail::stoppedDuringStep;

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, std::uint32_t times) {
    auto* repeat = new Repeat();
    return finishCreate(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, std::uint32_t times) {
    ENGINE_CHECK(action, "Action", "Repeat needs an action", false);
    ENGINE_CHECK(!dynamic_cast<RepeatForever*>(action), "Action", "Repeat cannot hold a never-ending action", false);
    m_inner = action;
    m_times = times;
    m_innerDuration = action->getExactDuration();
    m_duration = m_innerDuration * static_cast<double>(times);
    m_elapsed = 0.0;
    m_firstTick = true;
    return true;
}

Repeat* Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const {
    return create(m_inner->reverse(), m_times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerRunning = false;
    // With zero times the inner action is never started, and m_innerRunning stays false so that
    // stop() leaves it alone.
    if (m_times > 0) {
        m_inner->startWithTarget(target);
        m_innerRunning = true;
    }
}

void Repeat::stop() {
    if (m_innerRunning)
        m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    updateTime(static_cast<double>(t) * m_duration);
}

bool Repeat::isDone() const {
    // Completion is counted in iterations, not time: around a zero-duration action the total
    // duration is 0 from the outset. Even zero times is not done while m_firstTick is set.
    return !m_firstTick && m_completed >= m_times;
}

bool Repeat::needsAnotherStep() const {
    return stepwise() && m_target && m_completed < m_times;
}

bool Repeat::endIteration() {
    m_inner->stop();
    m_innerRunning = false;
    ++m_completed;
    // The iteration counts as finished even when its stop() ended the repeat, but no new one may
    // start then.
    if (stoppedDuringStep(m_target))
        return false;
    if (m_completed < m_times) {
        m_inner->startWithTarget(m_target);
        m_innerRunning = true;
    }
    return true;
}

void Repeat::runStepwiseIteration() {
    if (m_completed >= m_times)
        return;
    // The previous step ended its iteration without starting the next, so the start values are
    // captured here, one step later.
    if (!m_innerRunning) {
        m_inner->startWithTarget(m_target);
        m_innerRunning = true;
    }
    m_inner->updateTime(0.0);
    // An inner group may itself wait for steps (a nested zero-duration repeat).
    if (m_inner->needsAnotherStep() || stoppedDuringStep(m_target))
        return;
    m_inner->stop();
    m_innerRunning = false;
    ++m_completed;
}

void Repeat::updateTime(double time) {
    if (!m_target || m_times == 0)
        return;
    if (stepwise()) {
        runStepwiseIteration();
        return;
    }
    // Iterations whose end `time` has reached; the count fits: time <= duration = times x inner.
    const double reached = std::floor((time + kEpsilon) / m_innerDuration);
    const auto target = static_cast<std::uint64_t>(std::clamp(reached, 0.0, static_cast<double>(m_times)));
    while (m_completed < target) {
        if (m_innerRunning) {
            // A long frame still brings each skipped iteration to its exact end. With an inner
            // duration of 0.5, a first update at 1.2 finishes two iterations, then runs the third
            // at 0.2.
            m_inner->updateTime(m_innerDuration);
            if (stoppedDuringStep(m_target))
                return;
        }
        if (!endIteration())
            return;
    }
    if (m_completed >= m_times || !m_innerRunning)
        return;
    // Within the current iteration; before it under an easing that undershoots at the start.
    double local = time - static_cast<double>(m_completed) * m_innerDuration;
    // m_completed never goes down, so when time falls back into a finished iteration the current
    // one is held at its start.
    if (m_completed > 0)
        local = std::max(local, 0.0);
    m_inner->updateTime(local);
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return finishCreate(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    ENGINE_CHECK(action, "Action", "RepeatForever needs an action", false);
    ENGINE_CHECK(!dynamic_cast<RepeatForever*>(action), "Action", "RepeatForever cannot hold a never-ending action",
                 false);
    m_inner = action;
    m_duration = 0.0;
    m_elapsed = 0.0;
    m_firstTick = true;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    return create(m_inner->reverse());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_iterationElapsed = 0.0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::update(float /*t*/) {}

void RepeatForever::updateTime(double /*time*/) {}

void RepeatForever::step(float dt) {
    if (!m_target)
        return;
    m_firstTick = false;
    const double innerDuration = m_inner->getExactDuration();
    // Kept apart from the loop below, which would not end if each pass took away a duration of 0.
    if (innerDuration < kEpsilon) {
        // One iteration per step; an inner group that waits for steps ends its iteration when done.
        m_inner->updateTime(0.0);
        if (m_inner->needsAnotherStep() || stoppedDuringStep(m_target))
            return;
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        return;
    }
    m_iterationElapsed += std::max(dt, 0.0f);
    // With an inner duration of 0.5, a step of 1.3 ends two iterations and leaves 0.3 for the
    // third.
    while (m_iterationElapsed >= innerDuration - kEpsilon) {
        m_inner->updateTime(innerDuration);
        if (stoppedDuringStep(m_target))
            return;
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // The tolerance can end an iteration slightly early, which would leave a tiny negative
        // remainder without the max.
        m_iterationElapsed = std::max(m_iterationElapsed - innerDuration, 0.0);
    }
    m_inner->updateTime(m_iterationElapsed);
}

}  // namespace engine
