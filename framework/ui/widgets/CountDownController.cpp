/*
 * Keeps a parent label showing the time left until an end time. The setters for end time and
 * interval go through refreshTimer, which writes the label at once and schedules tick; tick
 * rewrites it and, at the end, stops the timer and runs the finished callback. The time left is
 * taken from the clock on each run, so late ticks add no drift.
 */
#include "framework/ui/widgets/CountDownController.h"

#include "engine/base/Clock.h"
#include "engine/render/Label.h"
#include "framework/ui/text/TimeTexts.h"
#include "framework/ui/util/NodeUtils.h"

#include <algorithm>
#include <limits>

namespace zorvan {
namespace {

constexpr const char* kRefreshKey = "refresh";

std::int64_t now() {
    return static_cast<std::int64_t>(engine::Clock::shared()->wallSeconds());
}

}  // namespace

CountDownController* CountDownController::create(engine::Label* label) {
    return make<CountDownController>(label);
}

bool CountDownController::init() {
    return Node::init();
}

void CountDownController::onEnter() {
    Node::onEnter();
    m_label = dynamic_cast<engine::Label*>(getParent());
    refreshTimer();
}

void CountDownController::refreshTimer() {
    // The old timer goes first, so a changed interval takes effect at once.
    unschedule(kRefreshKey);
    updateCountDownLabel();
    schedule([this](float) { tick(); }, static_cast<float>(m_refreshInterval), kRefreshKey);
}

void CountDownController::tick() {
    updateCountDownLabel();
    if (now() < m_endTime)
        return;
    // Stopping comes before the callback, so a callback that sets a new end time keeps the timer
    // it has just started.
    unschedule(kRefreshKey);
    // The flag is needed beside the stored time because both times start at 0, and an end time of
    // 0 would otherwise look already reported.
    if (m_reported && m_reportedEndTime == m_endTime)
        return;
    m_reported = true;
    m_reportedEndTime = m_endTime;
    if (m_finishedCallback) {
        auto callback = m_finishedCallback;  // it may replace itself or remove us
        callback();
    }
}

void CountDownController::setRefreshInterval(int seconds) {
    if (seconds < 0 || seconds == m_refreshInterval)
        return;
    m_refreshInterval = seconds;
    refreshTimer();
}

void CountDownController::setSecondsLeft(int seconds) {
    m_endTime = now() + seconds;
    refreshTimer();
}

void CountDownController::setEndTime(std::int64_t endTime) {
    m_endTime = endTime;
    refreshTimer();
}

void CountDownController::enableAutoScale(float maxWidth) {
    m_maxWidth = maxWidth;
    m_autoScale = true;
    updateCountDownLabel();
}

void CountDownController::updateCountDownLabel() {
    // The label pointer is not cleared on leaving the stage; comparing it with the current parent
    // prevents writing through an outdated one. The update callback is skipped too.
    if (!m_label || m_label != getParent())
        return;
    // The difference is clamped while still 64 bits wide, so narrowing it to int cannot overflow.
    const std::int64_t left = std::clamp<std::int64_t>(m_endTime - now(), 0, std::numeric_limits<int>::max());
    const int seconds = static_cast<int>(left);
    m_label->setString(m_formatter ? m_formatter(seconds) : formatDuration(seconds));
    if (m_autoScale) {
        const float width = m_label->getContentSize().width;
        if (width > m_maxWidth && width > 0.0f)
            m_label->setScale(m_maxWidth / width);
    }
    if (m_updateCallback)
        m_updateCallback();
}

}  // namespace zorvan
