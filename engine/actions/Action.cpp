/*
 * Turns frame time into calls of update(): starting binds the target and resets the state,
 * stepping advances it, and stop() drops the target. Instant actions finish on their first step
 * with update(1), while intervals add up time, cap it at the duration and pass on the share
 * reached.
 */
#include "engine/actions/Action.h"

#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::update(float /*t*/) {}

bool Action::isDone() const {
    return true;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float /*dt*/) {
    // Mark done first: update() may stop or replace this very action.
    m_done = true;
    update(1.0f);
}

void ActionInstant::update(float /*t*/) {}

void ActionInstant::updateTime(double /*time*/) {
    m_done = true;
    update(1.0f);
}

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    m_elapsed = 0.0;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_firstTick = true;
}

void ActionInterval::step(float dt) {
    // The first step counts its full dt: an action run between steps loses no time.
    m_firstTick = false;
    m_elapsed += std::max(dt, 0.0f);
    updateTime(std::min(m_elapsed, m_duration));
}

float ActionInterval::progressAt(double time) const {
    if (m_duration <= 0.0 || std::fabs(time - m_duration) <= kTimeEpsilon)
        return 1.0f;
    return static_cast<float>(time / m_duration);
}

void ActionInterval::updateTime(double time) {
    update(progressAt(time));
}

bool ActionInterval::isDone() const {
    // The flag keeps a zero-length action from counting as done before its first step.
    return !m_firstTick && m_elapsed >= m_duration - kTimeEpsilon;
}

bool detail::stoppedDuringStep(const Node* target) {
    // A null target reads as not stopped.
    return target && target->getActionManager()->isCurrentActionStopped();
}

}  // namespace engine
