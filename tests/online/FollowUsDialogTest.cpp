/*
 * Checks when the follow-us prompt is due, from the finished games, the remote list of thresholds
 * and two settings that hold the prompts already given and the state of the task.
 */
#include "online/FollowUsDialog.h"

#include "framework/platform/storage/Settings.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/support/EngineTest.h"

namespace {

class FollowUsDialogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        host::DesktopFenwa::shared()->remoteConfig().set("follow_us", "3,10,30");
    }
};

TEST_F(FollowUsDialogTest, ThePromptComesAtEachThresholdOnceAndNeverAfterTheTaskWasOffered) {
    struct Step {
        int finished;
        bool ready;
        int counterAfter;
    };
    // isReady moves the counter on whenever it says yes, and the counter picks the next threshold.
    // After the yes at 3 the next is 10, so a second 3 is refused and 12 is accepted; after 30 the
    // list is used up and 50 gets nothing.
    const Step steps[] = {{2, false, 0}, {3, true, 1}, {3, false, 1}, {12, true, 2}, {30, true, 3}, {50, false, 3}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.finished);
        Settings::set(Settings::kFinishCount, step.finished);
        EXPECT_EQ(FollowUsDialog::isReady(), step.ready);
        EXPECT_EQ(Settings::getInt(Settings::kFollowUsFbCount, 0), step.counterAfter);
    }
    for (int state : {1, 2, -1}) {
        // Counter 0 and 3 finished games were ready in the table above, so only the state can
        // refuse here.
        Settings::set(Settings::kFollowUsFbCount, 0);
        Settings::set(Settings::kFollowUsFbState, state);
        Settings::set(Settings::kFinishCount, 3);
        EXPECT_FALSE(FollowUsDialog::isReady()) << state;
    }
    Settings::set(Settings::kFollowUsFbState, 0);
    host::DesktopFenwa::shared()->remoteConfig().set("follow_us", "");
    EXPECT_FALSE(FollowUsDialog::isReady());
}

}  // namespace
