/*
 * Checks when the daily reminder is due and what it says. The first test sets the clock and
 * compares the computed delay with the one passed to scheduleNotification; the second predicts the
 * drawn text by seeding the shared random generator.
 */
#include "app/PushManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "tests/app/AppTestFixture.h"

namespace {

class PushManagerTest : public app_test::AppTest {
protected:
    // The zone is set on the shared clock, so it is put back here and does not outlast the test.
    void TearDown() override {
        engine::Clock::shared()->setTimeZone("UTC");
        AppTest::TearDown();
    }
};

TEST_F(PushManagerTest, TheReminderAimsAtQuarterPastFiveLocalTimeAcrossADaylightSavingChange) {
    engine::Clock::shared()->setTimeZone("Europe/Berlin");
    struct Case {
        const char* local;
        double utc;  // the same moment in seconds since 1970
        // At 16:15 exactly 3600 s are left and today still counts. At 16:16 only 3540 s are left,
        // so tomorrow is taken: 3540 + 86400 = 89940. Across the spring change the day lasts 23
        // hours, so 16:30 gives 89100 - 3600 = 85500.
        std::int64_t delay;
    };
    // 2026-01-15 is winter time (UTC+1); 2026-03-28 16:30 is the eve of the spring change.
    const Case cases[] = {
        {"16:00", 1768489200.0, 4500},
        {"16:15", 1768490100.0, 3600},
        {"16:16", 1768490160.0, 89940},
        {"16:30", 1768491000.0, 89100},
        {"16:30 on 2026-03-28", 1774711800.0, 85500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PushManager::secondsUntilReminder(static_cast<std::int64_t>(c.utc)), c.delay) << c.local;
        engine::Clock::shared()->setWallTime(c.utc);
        java.clear();
        PushManager::shared()->scheduleDaily();
        const auto calls = java.callsOf("scheduleNotification");
        ASSERT_EQ(calls.size(), 1u) << c.local;
        EXPECT_EQ(calls[0].args.at(1), std::to_string(c.delay)) << c.local;
    }
}

TEST_F(PushManagerTest, TheDrawnVariantGivesItsTitleAndBody) {
    // Seeding twice makes scheduleDaily() repeat the draw made here. This holds only while its
    // first draw is uniformInt(1, 6).
    engine::Random::shared()->seed(7);
    const auto variant = engine::Random::shared()->uniformInt(1, 6);
    engine::Random::shared()->seed(7);
    PushManager::shared()->scheduleDaily();
    const std::string text = zorvan::L_STR("DAILY_REMINDER_" + std::to_string(variant));
    const auto newline = text.find('\n');
    ASSERT_NE(newline, std::string::npos);
    const auto calls = java.callsOf("scheduleNotification");
    ASSERT_EQ(calls.size(), 1u);
    // The delay is compared with itself because it depends on the clock and is covered above.
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"1", calls[0].args.at(1), "\"" + text.substr(0, newline) + "\"",
                                                       "\"" + text.substr(newline + 1) + "\"", "true"}));
}

}  // namespace
