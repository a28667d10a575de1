/*
 * Tests the shared clock in its stepped mode, where time passes only when a test steps the
 * director, and briefly in real mode. The monotonic and the wall time advance together on a step,
 * but setting the wall time leaves the monotonic one alone.
 */
#include "engine/base/Clock.h"

#include "tests/support/EngineTest.h"

#include <ctime>

namespace {

using engine::Clock;

class ClockTest : public testing_support::EngineTest {};

TEST_F(ClockTest, SteppedClockMovesOnlyWithTheDirector) {
    const auto steady = Clock::shared()->steadyNow();
    const double wall = Clock::shared()->wallTime();
    EXPECT_EQ(Clock::shared()->steadyNow(), steady);
    step(0.25f);
    // A quarter of a second counted in nanoseconds.
    EXPECT_EQ((Clock::shared()->steadyNow() - steady).count(), 250000000);
    EXPECT_DOUBLE_EQ(Clock::shared()->wallTime() - wall, 0.25);
}

TEST_F(ClockTest, WallTimeCanJumpWithoutMovingTheMonotonicClock) {
    const auto steady = Clock::shared()->steadyNow();
    Clock::shared()->setWallTime(kStartWallTime - 86400.0);  // the user sets the date back a day
    EXPECT_EQ(Clock::shared()->steadyNow(), steady);
    EXPECT_EQ(Clock::shared()->wallSeconds(), static_cast<std::time_t>(kStartWallTime) - 86400);
}

TEST_F(ClockTest, TimeZoneChangesLocalCalendarConversions) {
    const std::time_t now = Clock::shared()->wallSeconds();  // 12:00 UTC
    std::tm local{};
    Clock::shared()->setTimeZone("UTC");
    localtime_r(&now, &local);
    EXPECT_EQ(local.tm_hour, 12);

    Clock::shared()->setTimeZone("Asia/Tokyo");
    localtime_r(&now, &local);
    // Tokyo is nine hours ahead of UTC, so noon becomes 21:00.
    EXPECT_EQ(local.tm_hour, 21);
    EXPECT_EQ(Clock::shared()->timeZone(), "Asia/Tokyo");

    Clock::shared()->setTimeZone("America/New_York");
    localtime_r(&now, &local);
    // Seven o'clock is UTC-5, New York's winter offset, so the start time has to lie outside
    // daylight saving time.
    EXPECT_EQ(local.tm_hour, 7);
}

TEST_F(ClockTest, RealModeFollowsTheSystem) {
    Clock::shared()->setReal();
    const double before = static_cast<double>(std::time(nullptr));
    EXPECT_NEAR(Clock::shared()->wallTime(), before, 2.0);
    // The clock is shared, so it is put back into stepped mode before the test ends.
    Clock::shared()->setStepped(kStartWallTime);
}

}  // namespace
