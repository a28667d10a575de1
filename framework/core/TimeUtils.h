#pragma once

#include <cstdint>
#include <string>

namespace zorvan {

// Durations and calendar arithmetic in the local time of the engine's clock and time zone. Every
// conversion back from calendar fields lets the platform decide daylight saving, so results stay
// right on the days the clocks change. Their texts for the player (durations, month names) are in
// framework/ui/text/TimeTexts.h.

/// Seconds from now until the next local midnight.
[[nodiscard]] int getRemainTimeToday();
/// t + n days of 86400 seconds, no calendar adjustment.
[[nodiscard]] std::int64_t addDays(std::int64_t t, int n);
/// strftime of the local time of t.
[[nodiscard]] std::string formatDate(int t, const std::string& format);
/// The current local offset from UTC in hours (daylight saving included).
[[nodiscard]] double getTimeZoneOffset();
/// Days of the month (1..12) in that year; 31 for values outside 1..12.
[[nodiscard]] int daysInMonth(int year, int month);
/// 0 (Sunday) .. 6 (Saturday) of that local date; month 1..12.
[[nodiscard]] int getWeekDay(int year, int month, int day);
/// Seconds from now until 00:00 local on the first day of the month after t's month.
[[nodiscard]] std::int64_t getLeftSecondsInMonth(std::int64_t t);
[[nodiscard]] bool isSameMonth(std::int64_t a, std::int64_t b);
/// True when a and b fall on the same local calendar date (year, month and day compared, so a day of 23
/// or 25 hours is still one date).
[[nodiscard]] bool isSameLocalDay(std::int64_t a, std::int64_t b);
/// t moved by n calendar months; the last day of a month stays the last day, a day past the target
/// month's end comes down to it.
[[nodiscard]] std::int64_t addMonths(std::int64_t t, int n);
/// t moved by n years; 29 February of a common year comes out as 1 March.
[[nodiscard]] std::int64_t addYears(std::int64_t t, int n);

}  // namespace zorvan
