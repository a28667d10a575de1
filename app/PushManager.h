#pragma once

#include <cstdint>

/// The daily local reminder to play. Keeps no state; main thread only.
class PushManager {
public:
    static PushManager* shared();

    /// Schedules notification 1 for 17:15 local time (keeping the current seconds), or for 17:15 of the next
    /// calendar day when that is less than an hour away, with one of the six reminder texts drawn from the
    /// shared random engine ("DAILY_REMINDER_<n>": title, newline, body).
    void scheduleDaily();

    /// Seconds from `now` to the reminder's moment, in the process time zone.
    [[nodiscard]] static std::int64_t secondsUntilReminder(std::int64_t now);
};
