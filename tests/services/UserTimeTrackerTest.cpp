/*
 * Checks what UserTimeTracker leaves in Settings after scripted launches and moves to and from the
 * background. Each test drives the tracker through its static calls and reads the stored integers
 * back through pref(). Time comes from the shared Clock: at() jumps to a wall time for the day
 * counts, while advance() steps frames for the play time.
 */
#include "services/UserTimeTracker.h"

#include "engine/base/Clock.h"
#include "framework/platform/storage/Settings.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/support/EngineTest.h"

namespace {

class UserTimeTrackerTest : public testing_support::EngineTest {
protected:
    // The base set-up resets the engine, so the Java side is installed after it.
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
    }
    void TearDown() override {
        // The clock is shared, so a zone set by one test would otherwise outlast it.
        engine::Clock::shared()->setTimeZone("UTC");
        EngineTest::TearDown();
    }
    static void at(double wall) { engine::Clock::shared()->setWallTime(wall); }
    // The fallback of -1 tells a key that was never stored from a stored 0.
    static int pref(const char* key) { return Settings::getInt(key, -1); }
};

constexpr double kDay = 86400.0;

TEST_F(UserTimeTrackerTest, LaunchesCountLocalDaysAndTheRunOfConsecutiveOnes) {
    const int start = static_cast<int>(kStartWallTime);
    UserTimeTracker::onAppLaunch();
    EXPECT_EQ(pref(Settings::kFirstLaunchTime), start);
    EXPECT_EQ(Settings::getString(Settings::kFirstInstallVersion), "1.0.0");
    EXPECT_EQ(pref(Settings::kActiveDayCount), 1);
    EXPECT_EQ(pref(Settings::kStreakLoginDays), 1);
    EXPECT_EQ(pref(Settings::kLastLaunchTime), start);

    struct Launch {
        double at;
        int activeDays;
        int streak;
        int longest;
    };
    const Launch launches[] = {
        {kStartWallTime + 3600, 1, 1, 1},      // the same day
        {kStartWallTime + kDay, 2, 2, 2},      // the next day
        {kStartWallTime + 2 * kDay, 3, 3, 3},  // and the next
        {kStartWallTime + 5 * kDay, 4, 1, 3},  // a gap breaks the run, the longest stays
        {kStartWallTime + 6 * kDay, 5, 2, 3},
    };
    // The launches build on each other, so their order matters: days 0, 1 and 2 make a run of 3,
    // and the launch on day 5 restarts it at 1 while the active days go on to 4.
    for (const Launch& launch : launches) {
        SCOPED_TRACE(launch.at);
        at(launch.at);
        UserTimeTracker::onAppLaunch();
        EXPECT_EQ(pref(Settings::kActiveDayCount), launch.activeDays);
        EXPECT_EQ(pref(Settings::kStreakLoginDays), launch.streak);
        EXPECT_EQ(pref(Settings::kMaxStreakLoginDays), launch.longest);
        EXPECT_EQ(pref(Settings::kLastLaunchTime), static_cast<int>(launch.at));
    }
    EXPECT_EQ(pref(Settings::kFirstLaunchTime), start) << "the first launch is kept";
}

TEST_F(UserTimeTrackerTest, TheDayIsTheLocalCalendarDay) {
    engine::Clock::shared()->setTimeZone("Europe/Berlin");
    // The start is 13:00 in Berlin, one hour ahead of UTC in January, so 11 hours more reach
    // midnight there.
    at(kStartWallTime + 11 * 3600 - 60);  // 23:59 in Berlin
    UserTimeTracker::onAppLaunch();
    at(kStartWallTime + 11 * 3600 + 60);  // 00:01 the next day there, still the 15th in UTC
    UserTimeTracker::onAppLaunch();
    EXPECT_EQ(pref(Settings::kActiveDayCount), 2);
    EXPECT_EQ(pref(Settings::kStreakLoginDays), 2);
}

TEST_F(UserTimeTrackerTest, PlayTimeAddsUpBetweenForegroundAndBackground) {
    UserTimeTracker::onAppEnterBackground();
    EXPECT_EQ(pref(Settings::kAccumulateTime), -1) << "nothing before the first launch";
    UserTimeTracker::onAppLaunch();
    advance(90.0f, 0.5f);
    UserTimeTracker::onAppEnterBackground();
    EXPECT_EQ(pref(Settings::kAccumulateTime), 90);
    // Were these 600 seconds counted, the last total would be 720 instead of 90 + 30 = 120.
    advance(600.0f, 1.0f);  // the background counts nothing
    UserTimeTracker::onAppEnterForeground();
    advance(30.0f, 0.5f);
    UserTimeTracker::onAppEnterBackground();
    EXPECT_EQ(pref(Settings::kAccumulateTime), 120);
}

}  // namespace
