/*
 * Checks the calendar functions against a clock and time zone that the tests control, so results
 * do not depend on the machine. setNow and setZone change the engine clock, local turns a calendar
 * date into seconds, and show turns seconds back into text for comparison. The zone has to be
 * chosen before local is called, since mktime works in the zone in force.
 */
#include "framework/core/TimeUtils.h"

#include "engine/base/Clock.h"
#include "tests/support/EngineTest.h"

#include <ctime>

namespace {

using testing_support::EngineTest;

class TimeUtilsTest : public EngineTest {
protected:
    static void setNow(std::int64_t t) { engine::Clock::shared()->setWallTime(static_cast<double>(t)); }
    static void setZone(const char* zone) { engine::Clock::shared()->setTimeZone(zone); }
    // Seconds of a local time in the current zone.
    static std::int64_t local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        // tm counts years from 1900 and months from 0, so January 2026 is 126 and 0. The -1 leaves
        // it to the C library to find out whether summer time applies on that date.
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        fields.tm_isdst = -1;
        return std::mktime(&fields);
    }
    // The seconds pass through an int, so dates have to stay before 2038 where int has 32 bits.
    static std::string show(std::int64_t t) { return zorvan::formatDate(static_cast<int>(t), "%Y-%m-%d %H:%M:%S"); }
};

TEST_F(TimeUtilsTest, CalendarTables) {
    struct Days {
        int year;
        int month;
        int days;
    };
    // A year divisible by 100 is a leap year only when 400 divides it too, hence 28 days for 1900
    // and 29 for 2000. Months 0 and 13 have to give 31.
    for (auto [year, month, days] : {Days{2024, 2, 29},
                                     {1900, 2, 28},
                                     {2000, 2, 29},
                                     {2023, 2, 28},
                                     {2023, 13, 31},
                                     {2023, 4, 30},
                                     {2023, 11, 30},
                                     {2023, 12, 31},
                                     {2023, 0, 31}}) {
        EXPECT_EQ(zorvan::daysInMonth(year, month), days) << year << "-" << month;
    }
    EXPECT_EQ(zorvan::getWeekDay(2026, 1, 15), 4);  // a Thursday
    EXPECT_EQ(zorvan::getWeekDay(2024, 3, 31), 0);

    struct Move {
        std::int64_t from;
        int months;
        const char* to;
    };
    // The day is cut to the length of the target month, but the last day of a month goes to the
    // last day of the target: April 30 becomes May 31. May 29 is not a last day and stays 29.
    const Move moves[] = {
        {local(2026, 1, 31, 10), 1, "2026-02-28 10:00:00"},  {local(2024, 1, 31, 10), 1, "2024-02-29 10:00:00"},
        {local(2026, 4, 30, 10), 1, "2026-05-31 10:00:00"},  // last day to last day
        {local(2026, 3, 15, 10), -3, "2025-12-15 10:00:00"}, {local(2026, 4, 30, 10), -5, "2025-11-30 10:00:00"},
        {local(2026, 1, 10, 10), 12, "2027-01-10 10:00:00"}, {local(2026, 1, 10, 10), -14, "2024-11-10 10:00:00"},
        {local(2026, 5, 29, 10), 1, "2026-06-29 10:00:00"},
    };
    for (const auto& m : moves) EXPECT_EQ(show(zorvan::addMonths(m.from, m.months)), m.to) << show(m.from);

    // Unlike addMonths, addYears does not cut the day: February 29 runs over into March 1.
    EXPECT_EQ(show(zorvan::addYears(local(2024, 2, 29, 8), 1)), "2025-03-01 08:00:00");
    EXPECT_EQ(zorvan::addDays(1000, -2), 1000 - 2 * 86400);
    EXPECT_TRUE(zorvan::isSameMonth(local(2026, 1, 1), local(2026, 1, 31, 23, 59, 59)));
    EXPECT_FALSE(zorvan::isSameMonth(local(2026, 1, 1), local(2025, 1, 1)));
}

TEST_F(TimeUtilsTest, TodayAndMonthRemainders) {
    // The fixture starts at 2026-01-15 12:00:00 UTC.
    EXPECT_EQ(zorvan::getRemainTimeToday(), 12 * 3600);
    EXPECT_EQ(zorvan::getLeftSecondsInMonth(static_cast<std::int64_t>(kStartWallTime)), 16 * 86400 + 12 * 3600);
    // Counted from now, not from t.
    EXPECT_EQ(zorvan::getLeftSecondsInMonth(local(2025, 12, 20)), -(14 * 86400 + 12 * 3600));
    setNow(local(2025, 12, 31, 12));
    EXPECT_EQ(zorvan::getLeftSecondsInMonth(local(2025, 12, 20)), 12 * 3600);  // December rolls into January
    EXPECT_EQ(zorvan::getTimeZoneOffset(), 0.0);
}

TEST_F(TimeUtilsTest, DaylightSavingChangesKeepResultsRight) {
    setZone("Europe/Berlin");
    struct Case {
        std::int64_t now;
        int remaining;
        const char* what;
    };
    // In Berlin the clock jumps from 2:00 to 3:00 on 29 March and from 3:00 back to 2:00 on 25
    // October. At 0:30 on the latter, 23.5 hours of clock time plus the repeated hour leave 24.5
    // hours.
    const Case cases[] = {
        {local(2026, 3, 28, 23, 30), 1800, "evening before the 23-hour day"},
        {local(2026, 3, 29, 12, 0), 12 * 3600, "noon of the 23-hour day"},
        {local(2026, 7, 1, 23, 30), 1800, "summer time"},
        {local(2026, 10, 25, 0, 30), 24 * 3600 + 1800, "start of the 25-hour day"},
        {local(2026, 10, 24, 23, 30), 1800, "evening before the 25-hour day"},
    };
    for (const auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(zorvan::getRemainTimeToday(), c.remaining) << c.what;
        EXPECT_GT(zorvan::getRemainTimeToday(), 0) << c.what;
    }
    // The local hour stays where it was across a change of offset.
    EXPECT_EQ(show(zorvan::addMonths(local(2026, 1, 15, 12), 6)), "2026-07-15 12:00:00");
    EXPECT_EQ(show(zorvan::addMonths(local(2026, 7, 31, 12), 3)), "2026-10-31 12:00:00");
    EXPECT_EQ(show(zorvan::addYears(local(2026, 7, 1, 0, 30), 1)), "2027-07-01 00:30:00");
    setNow(local(2026, 3, 31, 12));
    EXPECT_EQ(zorvan::getLeftSecondsInMonth(local(2026, 3, 31, 12)), 12 * 3600);
    setNow(local(2026, 7, 1, 12));
    EXPECT_EQ(zorvan::getTimeZoneOffset(), 2.0);
    setNow(local(2026, 1, 1, 12));
    EXPECT_EQ(zorvan::getTimeZoneOffset(), 1.0);
}

}  // namespace
