/*
 * Moves a shown number towards a target over time and writes it into the parent label. The public
 * calls set a target and a direction, and startAnimation fixes the start value and duration and
 * schedules update. Each update derives the number from the elapsed time rather than from the
 * previous number, then passes it through show to the callback and the label. The label is looked
 * up on entering the stage, so a count started earlier is picked up there.
 */
#include "framework/ui/widgets/ScoreController.h"

#include "engine/render/Label.h"
#include "framework/ui/util/NodeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zorvan {

ScoreController* ScoreController::create(engine::Label* label) {
    return make<ScoreController>(label);
}

bool ScoreController::init() {
    return Node::init();
}

// Start-up and resets go this way: the change callback is not called. With both values equal, an
// update still scheduled finds the score reached and stops itself.
void ScoreController::setScore(int value) {
    m_targetScore = value;
    m_currentScore = value;
    updateLabelText();
}

float ScoreController::increaseTo(int target, Easing easing) {
    m_increasing = true;
    m_targetScore = target;
    return startAnimation(std::move(easing));
}

float ScoreController::decreaseTo(int target, Easing easing) {
    m_increasing = false;
    m_targetScore = target;
    return startAnimation(std::move(easing));
}

float ScoreController::updateScoreTo(int target, Easing easing) {
    if (target == m_currentScore)
        return 0.0f;
    m_increasing = m_currentScore < target;
    m_targetScore = target;
    return startAnimation(std::move(easing));
}

float ScoreController::increaseBy(int amount, Easing easing) {
    // Added to the target, not to the shown value, so calls during a running count add up: shown
    // 103, target 110 and 5 more give 115.
    m_targetScore += amount;
    m_increasing = true;
    return startAnimation(std::move(easing));
}

float ScoreController::decreaseBy(int amount, Easing easing) {
    m_targetScore -= amount;
    m_increasing = false;
    return startAnimation(std::move(easing));
}

float ScoreController::updateScoreBy(int delta, Easing easing) {
    if (delta == 0)
        return 0.0f;
    m_increasing = delta > 0;
    m_targetScore += delta;
    return startAnimation(std::move(easing));
}

float ScoreController::startAnimation(Easing easing) {
    m_easing = std::move(easing);
    m_elapsed = 0.0f;
    // Starting from the shown value lets a new target take over in the middle of a count without a
    // jump.
    m_startScore = m_currentScore;
    if (isScoreReached()) {
        // Already at or past the target in this direction: the per-frame update would stop before
        // writing and leave the old number on the label.
        unscheduleUpdate();
        show(m_targetScore);
        return 0.0f;
    }
    const float change = static_cast<float>(std::llabs(static_cast<long long>(m_targetScore) - m_startScore));
    // With the default factor and limits, a change of 24 takes 0.4 s, 6 is raised from 0.1 to 0.2
    // s, and 100 is cut to 0.6 s. The bounds are sorted because std::clamp needs the lower one
    // first.
    m_duration = std::clamp(m_durationFactor * change * 0.016666668f, std::min(m_minDuration, m_maxDuration),
                            std::max(m_minDuration, m_maxDuration));
    scheduleUpdate();
    return m_duration;
}

bool ScoreController::isScoreReached() const {
    return m_increasing ? m_currentScore >= m_targetScore : m_currentScore <= m_targetScore;
}

void ScoreController::update(float dt) {
    if (isScoreReached()) {
        unscheduleUpdate();
        return;
    }
    // An empty easing counts linearly. Progress stays at 1 once the time is up, so an easing must
    // reach 1 there, or the update keeps running short of the target.
    const float progress = m_duration > 0.0f ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    const double eased = m_easing ? m_easing(progress) : progress;
    const double span = std::fabs(static_cast<double>(m_targetScore) - m_startScore);
    // Rounded up, so any progress above zero shows at least one unit: a span of 10 at 0.05 gives
    // 1.
    const auto stepSize = static_cast<std::int64_t>(std::ceil(span * eased));
    std::int64_t shown = m_increasing ? std::int64_t{m_startScore} + stepSize : std::int64_t{m_startScore} - stepSize;
    // Added after progress was taken, so the first frame after a start still shows the start
    // value.
    m_elapsed += dt;
    const bool shortOfTarget = m_increasing ? shown < m_targetScore : shown > m_targetScore;
    // An easing that overshoots ends the count early, exactly on the target.
    if (!shortOfTarget) {
        shown = m_targetScore;
        unscheduleUpdate();
    }
    show(static_cast<int>(shown));
}

void ScoreController::show(int value) {
    // Stored before the callback runs, so getCurrentScore already gives the new value inside it.
    m_currentScore = value;
    if (m_onChange)
        m_onChange(m_currentScore);
    updateLabelText();
}

void ScoreController::updateLabelText() {
    // The label found on entering counts only while it is still our parent.
    if (!m_label || m_label != getParent())
        return;
    if (m_format.empty()) {
        m_label->setString(std::to_string(m_currentScore));
    } else {
        char text[128];
        std::snprintf(text, sizeof text, m_format.c_str(), m_currentScore);
        m_label->setString(text);
    }
    if (m_maxWidth > 0.0f) {
        // Measured after the new text is set. A maximum of 100 scales a width of 200 by 0.5; a
        // width of 50 would give 2 and is held at 1, so text is never enlarged.
        const float scale = m_maxWidth / m_label->getContentSize().width;
        m_label->setScale(scale > 1.0f ? 1.0f : scale);
    }
}

void ScoreController::onEnter() {
    Node::onEnter();
    m_label = dynamic_cast<engine::Label*>(getParent());
    if (!m_label)
        return;
    // Unequal values mean a count is still pending; it goes on from its stored start and elapsed
    // time.
    if (m_currentScore == m_targetScore)
        updateLabelText();
    else
        scheduleUpdate();
}

}  // namespace zorvan
