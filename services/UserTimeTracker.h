#pragma once

#include <cstdint>

/// The player's long-term usage figures, kept in preferences: the first launch and the version installed
/// first, the number of local calendar days with a launch, the current and longest run of consecutive launch
/// days, the latest launch and the accumulated play time. Driven by the application's life-cycle handlers;
/// other parts read the preferences. Main thread only.
class UserTimeTracker {
public:
    UserTimeTracker() = delete;

    /// Starts tracking on first use and records a launch: the first launch's time and version, a new active
    /// day and the streak when the local date moved on, the launch time. Called again after a data wipe, when
    /// it records a first launch anew.
    static void onAppLaunch();
    /// Adds the seconds of the session (when at least one) to "acTime" and ends the session; nothing before
    /// the first onAppLaunch.
    static void onAppEnterBackground();
    /// Starts a new session clock; nothing before the first onAppLaunch.
    static void onAppEnterForeground();

    /// The local calendar day of t as a day number: consecutive days differ by exactly 1.
    [[nodiscard]] static std::int64_t localDayNumber(std::int64_t t);
};
