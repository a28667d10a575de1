/*
 * Does calendar arithmetic in the local time zone on timestamps in seconds. Most functions split a
 * timestamp into local fields, then compare them or change them and go back through mktime. They
 * rely on mktime to normalize fields that are out of range, such as day 32 or month 12 counted
 * from 0. Public functions count months from 1, the tm fields from 0.
 */
#include "framework/core/TimeUtils.h"

#include "engine/base/Clock.h"

#include <algorithm>
#include <ctime>

namespace zorvan {
namespace {

std::time_t now() {
    return engine::Clock::shared()->wallSeconds();
}

std::tm localFields(std::int64_t t) {
    std::time_t time = static_cast<std::time_t>(t);
    std::tm fields{};
    localtime_r(&time, &fields);
    return fields;
}

// Back from local fields; the platform decides whether daylight saving applies at that moment.
std::int64_t fromLocalFields(std::tm fields) {
    fields.tm_isdst = -1;
    fields.tm_wday = 0;
    fields.tm_yday = 0;
    return static_cast<std::int64_t>(std::mktime(&fields));
}

std::int64_t localMidnight(int year, int month0, int day) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month0;
    fields.tm_mday = day;
    return fromLocalFields(fields);
}

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

// At 23:59:50 this gives 10. On 31 December the day passed on is 32, which becomes 1 January.
int getRemainTimeToday() {
    std::time_t t = now();
    std::tm today = localFields(t);
    // The next calendar day at 00:00, not "now + 86400": days around a clock change last 23 or 25 hours.
    return static_cast<int>(localMidnight(today.tm_year + 1900, today.tm_mon, today.tm_mday + 1) - t);
}

// Adds fixed 86400-second days, so the local hour can shift across a clock change. Widening n
// first keeps the product from overflowing an int, which 25000 days would do.
std::int64_t addDays(std::int64_t t, int n) {
    return t + static_cast<std::int64_t>(n) * 86400;
}

std::string formatDate(int t, const std::string& format) {
    std::tm fields = localFields(t);
    char buffer[256];
    // strftime returns 0 when the text and its terminator do not fit the buffer, which gives an
    // empty string.
    std::size_t written = std::strftime(buffer, sizeof(buffer), format.c_str(), &fields);
    return std::string(buffer, written);
}

double getTimeZoneOffset() {
    std::tm fields = localFields(now());
    // tm_gmtoff is seconds east of UTC with daylight saving included, so 19800 gives 5.5.
    return static_cast<double>(fields.tm_gmtoff) / 3600.0;
}

int daysInMonth(int year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return isLeap(year) ? 29 : 28;
        default:
            return 31;
    }
}

int getWeekDay(int year, int month, int day) {
    // The result runs from 0 for Sunday to 6 for Saturday.
    return localFields(localMidnight(year, month - 1, day)).tm_wday;
}

std::int64_t getLeftSecondsInMonth(std::int64_t t) {
    std::tm fields = localFields(t);
    return localMidnight(fields.tm_year + 1900, fields.tm_mon + 1, 1) - now();
}

bool isSameMonth(std::int64_t a, std::int64_t b) {
    std::tm first = localFields(a);
    std::tm second = localFields(b);
    return first.tm_year == second.tm_year && first.tm_mon == second.tm_mon;
}

bool isSameLocalDay(std::int64_t a, std::int64_t b) {
    std::tm first = localFields(a);
    std::tm second = localFields(b);
    return first.tm_year == second.tm_year && first.tm_mon == second.tm_mon && first.tm_mday == second.tm_mday;
}

std::int64_t addMonths(std::int64_t t, int n) {
    std::tm fields = localFields(t);
    int year = fields.tm_year + 1900;
    int lastDay = daysInMonth(year, fields.tm_mon + 1);
    // Division truncates toward zero, so n % 12 lies in -11..11 and a single correction by 12 is
    // enough. January 2024 with n = -14 gives total -2 and year 2023, corrected to 10 and 2022:
    // November 2022.
    int total = fields.tm_mon + n % 12;
    year += n / 12;
    if (total < 0) {
        total += 12;
        --year;
    } else if (total > 11) {
        total -= 12;
        ++year;
    }
    int targetDays = daysInMonth(year, total + 1);
    // The last day of a month stays a last day: 28 February 2023 plus one month is 31 March. Other
    // days are only capped: 30 January 2023 becomes 28 February.
    int day = fields.tm_mday == lastDay ? targetDays : std::min(fields.tm_mday, targetDays);
    fields.tm_year = year - 1900;
    fields.tm_mon = total;
    fields.tm_mday = day;
    return fromLocalFields(fields);
}

std::int64_t addYears(std::int64_t t, int n) {
    std::tm fields = localFields(t);
    // The day is not capped here: 29 February plus one year normalizes to 1 March.
    fields.tm_year += n;
    return fromLocalFields(fields);
}

}  // namespace zorvan
