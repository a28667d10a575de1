#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

#include <cstdint>

namespace engine {

/// Runs an action `times` times, restarting it (and so re-capturing its start values) each time.
///
/// The count is unsigned 32-bit: 4294967295 is effectively forever but stays finite, so the repeat
/// can sit inside a Sequence; the total duration is kept in double, without overflow. Around a
/// zero-duration action it runs one iteration per step, never a loop inside one frame.
class Repeat : public ActionInterval {
public:
    /// Retains `action`. Returns an autoreleased action, or nullptr for a null or never-ending one.
    static Repeat* create(FiniteTimeAction* action, std::uint32_t times);

    [[nodiscard]] Repeat* clone() const override;
    [[nodiscard]] Repeat* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double time) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] bool needsAnotherStep() const override;

    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    [[nodiscard]] std::uint32_t getTimes() const { return m_times; }
    /// Iterations finished since the start.
    [[nodiscard]] std::uint64_t getCompletedIterations() const { return m_completed; }

protected:
    Repeat() = default;
    bool initWithAction(FiniteTimeAction* action, std::uint32_t times);

private:
    /// The inner action is stepwise when it takes no time: one iteration per step.
    [[nodiscard]] bool stepwise() const { return m_innerDuration < kTimeEpsilon; }
    /// Ends the running iteration; starts the next one when there is one. False when stopped meanwhile.
    bool endIteration();
    void runStepwiseIteration();

    RefPtr<FiniteTimeAction> m_inner;
    std::uint32_t m_times = 0;
    double m_innerDuration = 0.0;
    std::uint64_t m_completed = 0;
    bool m_innerRunning = false;  // started and not yet ended for the current iteration
};

/// Runs an interval action again and again until stopped; it never finishes. Time left over at the
/// end of an iteration carries into the next. Around a zero-duration action: one iteration per step.
class RepeatForever : public ActionInterval {
public:
    /// Retains `action`. Returns an autoreleased action, or nullptr for a null or never-ending one.
    static RepeatForever* create(ActionInterval* action);

    [[nodiscard]] RepeatForever* clone() const override;
    [[nodiscard]] RepeatForever* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    /// Has no meaning for an action without an end; ignored.
    void update(float t) override;
    void updateTime(double time) override;
    [[nodiscard]] bool isDone() const override { return false; }

    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    RepeatForever() = default;
    bool initWithAction(ActionInterval* action);

private:
    RefPtr<ActionInterval> m_inner;
    double m_iterationElapsed = 0.0;
};

}  // namespace engine
