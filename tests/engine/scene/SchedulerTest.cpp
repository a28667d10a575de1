/*
 * Pins down when one-shot timers, repeating timers and per-frame updates fire, and what ends them.
 * The fixture puts a plain node into the running scene, so timers scheduled on it count from the
 * next step. The tests then move time with step() and advance() and compare how often, or in which
 * order, the callbacks ran. Several callbacks change the schedule or the tree while they are being
 * fired.
 */
#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using engine::Node;
using testing_support::EngineTest;

class SchedulerTest : public EngineTest {
protected:
    // The base set-up comes first, because scene() is used right after it.
    void SetUp() override {
        EngineTest::SetUp();
        m_node = Node::create();
        scene()->addChild(m_node);
    }
    Node* node() { return m_node; }

private:
    // Not owned: the scene's reference keeps it alive.
    Node* m_node = nullptr;
};

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelayAndZeroDelayWaitsForTheNextStep) {
    int late = 0;
    int now = 0;
    node()->scheduleOnce([&](float) { ++late; }, 0.5f, "late");
    node()->scheduleOnce([&](float) { ++now; }, 0.0f, "now");
    EXPECT_EQ(now, 0);  // never inside the call
    // Two steps of 0.25 add up to exactly 0.5 in binary floating point.
    step(0.25f);
    EXPECT_EQ(now, 1);
    EXPECT_EQ(late, 0);
    step(0.25f);
    EXPECT_EQ(late, 1);
    advance(2.0f);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(now, 1);
}

// A key names at most one timer per node: the second call discards the one due at 0.2 s, which
// never fires.
TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheOldTimer) {
    std::vector<std::string> fired;
    node()->scheduleOnce([&](float) { fired.push_back("first"); }, 0.2f, "sound");
    node()->scheduleOnce([&](float) { fired.push_back("second"); }, 0.4f, "sound");
    advance(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"second"}));
}

TEST_F(SchedulerTest, CallbackThatSchedulesItsOwnKeyAgainKeepsTheNewTimer) {
    int fired = 0;
    // Captured by reference because it names itself; it must outlive the timers that copy or call
    // it.
    std::function<void(float)> again = [&](float) {
        ++fired;
        // Schedules its own key while that timer is firing. Dropping the finished one-shot
        // afterwards must not take the new timer with it.
        if (fired < 3)
            node()->scheduleOnce(again, 0.1f, "next");
    };
    node()->scheduleOnce(again, 0.1f, "next");
    advance(1.0f);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(node()->isScheduled("next"));
}

TEST_F(SchedulerTest, RepeatingCallbackCanUnscheduleItself) {
    int fired = 0;
    node()->schedule(
        [&](float) {
            if (++fired == 2)
                node()->unschedule("increments");
        },
        0.1f, "increments");
    advance(1.0f);
    EXPECT_EQ(fired, 2);
}

// A fire keeps the time beyond the interval. Starting from zero each time would lose a little per
// fire and fall short of 60.
TEST_F(SchedulerTest, RepeatingTimerFirstFiresAfterOneIntervalAndKeepsTheRemainder) {
    int fired = 0;
    node()->schedule([&](float) { ++fired; }, 1.0f, "count_down");
    advance(0.99f);
    EXPECT_EQ(fired, 0);
    advance(59.01f);  // 60 s at 60 steps a second
    EXPECT_EQ(fired, 60);
}

TEST_F(SchedulerTest, ShortIntervalFiresAtMostOncePerStep) {
    int fired = 0;
    node()->schedule([&](float) { ++fired; }, 1.0f / 30, "increments");
    // Thirty intervals fit into this step, yet there is one fire.
    step(1.0f);
    EXPECT_EQ(fired, 1);
    int everyFrame = 0;
    node()->schedule([&](float) { ++everyFrame; }, 0.0f, "clear_score");
    stepFrames(5);
    EXPECT_EQ(everyFrame, 5);
}

TEST_F(SchedulerTest, RepeatCountAndDelay) {
    std::vector<float> times;
    float clock = 0;
    node()->scheduleUpdate();
    // Interval 0.5, repeat 2, delay 1.0: the first fire comes at 1.0 + 0.5 = 1.5 s. The loop runs
    // for 4 s, long enough to show a fourth fire.
    node()->schedule([&](float) { times.push_back(clock); }, 0.5f, 2, 1.0f, "load_resources");
    for (int i = 0; i < 40; ++i) {
        clock += 0.1f;
        step(0.1f);
    }
    ASSERT_EQ(times.size(), 3u);  // repeat 2 = three fires
    EXPECT_NEAR(times[0], 1.5f, 1e-4);
    EXPECT_NEAR(times[1], 2.0f, 1e-4);
    EXPECT_NEAR(times[2], 2.5f, 1e-4);
}

TEST_F(SchedulerTest, TimersOfANodeThatIsNotRunningWaitAndDieWithCleanup) {
    Node* offstage = Node::create();
    offstage->retain();
    int fired = 0;
    offstage->scheduleOnce([&](float) { ++fired; }, 0.0f, "start_anim");
    advance(1.0f);
    EXPECT_EQ(fired, 0);
    scene()->addChild(offstage);
    step();
    EXPECT_EQ(fired, 1);

    // Clean-up drops this timer, so adding the node again does not revive it.
    offstage->scheduleOnce([&](float) { ++fired; }, 0.5f, "auto_dismiss");
    offstage->removeFromParent();  // clean-up
    scene()->addChild(offstage);
    advance(1.0f);
    EXPECT_EQ(fired, 1);
    offstage->release();
}

TEST_F(SchedulerTest, ScheduleDuringExitIsHeldAndDroppedAtCleanup) {
    Node* child = Node::create();
    node()->addChild(child);
    int fired = 0;
    // Runs while the old scene is being left, so the timer is created on a node that is already on
    // its way out.
    child->setOnExitCallback([&] { child->scheduleOnce([&](float) { ++fired; }, 0.0f, "scheduleMoveDown"); });
    director()->replaceScene(engine::Scene::create());
    step();
    advance(1.0f);
    EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, PerFrameUpdateRunsBeforeTimers) {
    std::vector<std::string> order;
    struct Updating : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    auto* updating = new Updating();
    updating->order = &order;
    updating->autorelease();
    scene()->addChild(updating);
    // The timer is scheduled before the update, so the order below does not come from the order of
    // these calls.
    updating->scheduleOnce([&](float) { order.push_back("timer"); }, 0.0f, "t");
    updating->scheduleUpdate();
    EXPECT_TRUE(director()->getScheduler()->isUpdateScheduled(updating));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer"}));
    updating->unscheduleUpdate();
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(updating));
    step();
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace

namespace {

TEST_F(SchedulerTest, CallbackThatRemovesItsOwnNodeFinishesSafely) {
    Node* doomed = Node::create();
    scene()->addChild(doomed);
    std::string seenName;
    doomed->setName("doomed");
    doomed->scheduleOnce(
        [doomed, &seenName](float) {
            doomed->removeFromParent();  // the scene held the only other reference
            // Reads the node after its removal, so it has to stay alive until the callback
            // returns.
            seenName = doomed->getName();
        },
        0.0f, "unmute_click");
    step();
    EXPECT_EQ(seenName, "doomed");
}

}  // namespace

namespace {

// Three steps of 0.1f need not sum to exactly 0.3f, depending on the precision used. A bare
// comparison could then slip to the fourth step.
TEST_F(SchedulerTest, TimerFiresInTheStepThatReachesItsDelayDespiteFloatSums) {
    int firedAtStep = 0;
    int stepIndex = 0;
    node()->scheduleOnce([&](float) { firedAtStep = stepIndex; }, 0.3f, "showShadow");
    for (stepIndex = 1; stepIndex <= 5; ++stepIndex) step(0.1f);
    EXPECT_EQ(firedAtStep, 3);
}

}  // namespace
