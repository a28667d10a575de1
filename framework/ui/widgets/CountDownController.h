#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Label;
}

namespace zorvan {

/// An invisible node under a text label that rewrites it every refresh interval with the time left until
/// an end time (calendar seconds of the engine's clock), and reports once when the time is up. Under a node
/// that is not a label it writes nothing, and still reports.
class CountDownController : public engine::Node {
public:
    using Formatter = std::function<std::string(int secondsLeft)>;

    /// A controller made as a child of the label (`zorvan::make`); the caller does not own it.
    static CountDownController* create(engine::Label* label);

    CountDownController() = default;
    bool init() override;

    /// Restarts the repeating timer "refresh": the label is updated now and at every interval; the run
    /// that finds the end time reached stops the timer and calls the finished callback.
    void refreshTimer();
    /// Ignored when negative or unchanged.
    void setRefreshInterval(int seconds);
    /// The end time becomes now + seconds.
    void setSecondsLeft(int seconds);
    void setEndTime(std::int64_t endTime);
    /// Scales a label wider than the width down to it; a narrower text keeps the scale it has.
    void enableAutoScale(float maxWidth);
    /// Writes the seconds left (0 once the end time has passed) through the formatter, or formatDuration.
    void updateCountDownLabel();

    /// Called once for each end time, when a run of the timer finds it reached.
    void setFinishedCallback(std::function<void()> callback) { m_finishedCallback = std::move(callback); }
    /// Called after every update of the label.
    void setUpdateCallback(std::function<void()> callback) { m_updateCallback = std::move(callback); }
    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }

    [[nodiscard]] std::int64_t getEndTime() const { return m_endTime; }
    [[nodiscard]] int getRefreshInterval() const { return m_refreshInterval; }
    [[nodiscard]] engine::Label* getLabel() const { return m_label; }

    void onEnter() override;

private:
    void tick();

    engine::Label* m_label = nullptr;  // our parent while we are on the stage
    std::int64_t m_endTime = 0;
    int m_refreshInterval = 1;
    bool m_autoScale = false;
    float m_maxWidth = 0.0f;
    std::function<void()> m_finishedCallback;
    std::function<void()> m_updateCallback;
    Formatter m_formatter;
    // The end time the finished callback last ran for: re-entering the scene after the end restarts the
    // timer, and must not report the same end again.
    std::int64_t m_reportedEndTime = 0;
    bool m_reported = false;
};

}  // namespace zorvan
