/*
 * Checks a controller node that counts down to an end time and writes the seconds left into the
 * label it sits under. Setting a time refreshes the text at once; after that a timer named
 * "refresh" does so at each interval, and the end is reported from a tick, once per end time. The
 * tests move the clock with advance and place their checks shortly before or after a tick.
 */
#include "framework/ui/widgets/CountDownController.h"

#include "engine/base/Clock.h"
#include "engine/render/Label.h"
#include "framework/ui/text/TimeTexts.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace {

using engine::Label;
using testing_support::EngineTest;
using zorvan::CountDownController;

// The timer of an interval fires a hair before a whole second has passed on the wall clock, so tests that
// read the seconds left start half a second into a second.
class CountDownControllerTest : public EngineTest {
protected:
    static std::int64_t now() { return engine::Clock::shared()->wallSeconds(); }
    Label* makeLabel() {
        Label* label = Label::createWithSystemFont("", "", 32);
        scene()->addChild(label);
        return label;
    }
};

TEST_F(CountDownControllerTest, AnEndInThePastShowsZeroAndFinishesOnceAcrossReentering) {
    Label* label = makeLabel();
    // Keeps the label alive while it is out of the scene further down, when no parent holds it;
    // the release at the end of the test pairs with this.
    label->retain();
    CountDownController* countDown = CountDownController::create(label);
    int finished = 0;
    countDown->setFinishedCallback([&] { ++finished; });
    countDown->setEndTime(now() - 30);
    EXPECT_EQ(label->getString(), zorvan::formatDuration(0));
    // An end already past is not reported from setEndTime but on the first tick: nothing at 0.9 s,
    // one report by 1.1 s.
    advance(0.9f);
    EXPECT_EQ(finished, 0);
    advance(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(countDown->isScheduled("refresh"));

    label->removeFromParentAndCleanup(false);
    scene()->addChild(label);
    EXPECT_TRUE(countDown->isScheduled("refresh"));  // entering restarts the timer
    // The restarted timer finds the end already reported, so it stops itself without a second
    // call.
    advance(3.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(countDown->isScheduled("refresh"));

    // A new end time is reported again when it comes.
    countDown->setSecondsLeft(2);
    advance(3.1f);
    EXPECT_EQ(finished, 2);
    label->release();
}

TEST_F(CountDownControllerTest, CountsDownEveryIntervalThroughTheFormatter) {
    Label* label = makeLabel();
    CountDownController* countDown = CountDownController::create(label);
    countDown->setFormatter([](int seconds) { return "T-" + std::to_string(seconds); });
    advance(0.5f);
    countDown->setSecondsLeft(10);
    EXPECT_EQ(label->getString(), "T-10");
    advance(1.5f);
    EXPECT_EQ(label->getString(), "T-9");
    countDown->setRefreshInterval(3);
    EXPECT_EQ(label->getString(), "T-9");  // refreshed when the interval changed
    advance(2.0f);
    EXPECT_EQ(label->getString(), "T-9");  // and not since
    // The changed interval puts this tick 3 s after the change, a hair before second 5. Four whole
    // seconds of the ten are gone, so 6 are left.
    advance(1.1f);
    EXPECT_EQ(label->getString(), "T-6");
}

TEST_F(CountDownControllerTest, ANegativeOrUnchangedIntervalChangesNothing) {
    Label* label = makeLabel();
    CountDownController* countDown = CountDownController::create(label);
    int updates = 0;
    countDown->setUpdateCallback([&] { ++updates; });
    countDown->setSecondsLeft(100);
    EXPECT_EQ(updates, 1);
    advance(0.5f);
    // -1 is refused and 1 is the interval already in use. A restart would refresh at once and show
    // up as another update.
    for (int interval : {-1, 1}) {
        countDown->setRefreshInterval(interval);
        EXPECT_EQ(countDown->getRefreshInterval(), 1);
        EXPECT_EQ(updates, 1) << interval << " restarted the timer";
    }
    // The first tick is due 1 s after the time was set, and 1.05 s have now passed. A timer
    // restarted at 0.5 s would not fire before 1.5 s.
    advance(0.55f);
    EXPECT_EQ(updates, 2);  // the original schedule went on
}

TEST_F(CountDownControllerTest, AutoScaleShrinksWideTextsAndKeepsTheScaleForNarrowerOnes) {
    Label* probe = Label::createWithSystemFont("", "", 32);
    const std::string wide = "wide wide wide text";
    const std::string narrow = "wide";
    probe->setString(wide);
    const float wideWidth = probe->getContentSize().width;
    probe->setString(narrow);
    // The narrow text must fit the limit unscaled; otherwise the last check could not tell a kept
    // scale from one worked out again.
    ASSERT_LT(probe->getContentSize().width, 0.8f * wideWidth);

    Label* label = makeLabel();
    CountDownController* countDown = CountDownController::create(label);
    std::string text = wide;
    countDown->setFormatter([&](int) { return text; });
    countDown->setSecondsLeft(100);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    countDown->enableAutoScale(0.8f * wideWidth);
    // The limit is 0.8 of the text's width, so shrinking to fit gives a scale of 0.8.
    EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
    // The formatter captured this variable by reference, so the next tick writes the new text.
    text = narrow;
    advance(1.05f);
    EXPECT_EQ(label->getString(), narrow);
    EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
}

TEST_F(CountDownControllerTest, UnderAPlainNodeNothingIsWrittenButTheEndIsReported) {
    engine::Node* plain = engine::Node::create();
    scene()->addChild(plain);
    auto* countDown = zorvan::make<CountDownController>(plain);
    int finished = 0;
    int updates = 0;
    countDown->setFinishedCallback([&] { ++finished; });
    countDown->setUpdateCallback([&] { ++updates; });
    countDown->setSecondsLeft(2);
    advance(1.5f);
    EXPECT_EQ(finished, 0);
    // Whole seconds: a tick may land a hair before the second turns, so the end is seen within an interval.
    advance(2.0f);
    EXPECT_EQ(finished, 1);
    // The update callback belongs to writing the label, so without a label it stays silent while
    // the end is still reported.
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(countDown->getLabel(), nullptr);
}

TEST_F(CountDownControllerTest, SecondsLeftAreAddedInSixtyFourBits) {
    engine::Clock::shared()->setWallTime(2147483000.0);  // 647 s before the 32-bit limit
    Label* label = makeLabel();
    CountDownController* countDown = CountDownController::create(label);
    int finished = 0;
    countDown->setFinishedCallback([&] { ++finished; });
    advance(0.5f);
    countDown->setSecondsLeft(1000);
    // The sum lies 353 above 2147483647. Wrapped to 32 bits it would turn negative, and the
    // countdown would finish on the first tick.
    EXPECT_EQ(countDown->getEndTime(), 2147484000);  // past the 32-bit limit
    advance(1.05f);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(label->getString(), zorvan::formatDuration(999));
}

}  // namespace
