#include "services/UserTimeTracker.h"

#include "engine/base/Clock.h"
#include "engine/base/Singleton.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"

#include <ctime>

namespace {

/// The running session, made by the first launch and kept for the process.
struct SessionClock {
    std::int64_t sessionStart = 0;  // seconds since 1970; 0 while no session runs
};

std::int64_t now() {
    return static_cast<std::int64_t>(engine::Clock::shared()->wallSeconds());
}

// The preferences hold times as 32-bit integers.
int stored(std::int64_t t) {
    return static_cast<int>(t);
}

}  // namespace

std::int64_t UserTimeTracker::localDayNumber(std::int64_t t) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm fields{};
    localtime_r(&time, &fields);
    std::int64_t year = fields.tm_year + 1900;
    std::int64_t month = fields.tm_mon + 1;
    // March-based months put the leap day at the end of the year, so the day count needs no table.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    return 365 * year + year / 4 - year / 100 + year / 400 + (153 * month - 457) / 5 + fields.tm_mday;
}

void UserTimeTracker::onAppLaunch() {
    const std::int64_t launch = now();
    engine::Singleton<SessionClock>::get()->sessionStart = launch;

    if (Settings::getInt(Settings::kFirstLaunchTime, 0) == 0) {
        Settings::set(Settings::kFirstLaunchTime, stored(launch));
        Settings::set(Settings::kFirstInstallVersion, fenwa::getVersion());
        Settings::set(Settings::kStreakLoginDays, 1);
        Settings::set(Settings::kMaxStreakLoginDays, 1);
    }

    const std::int64_t lastLaunch = Settings::getInt(Settings::kLastLaunchTime, 0);
    const std::int64_t today = localDayNumber(launch);
    const std::int64_t lastDay = localDayNumber(lastLaunch);
    if (today != lastDay) {
        Settings::set(Settings::kActiveDayCount, Settings::getInt(Settings::kActiveDayCount, 0) + 1);
        if (today - lastDay == 1) {
            const int streak = Settings::getInt(Settings::kStreakLoginDays, 1);
            Settings::set(Settings::kStreakLoginDays, streak + 1);
            if (streak >= Settings::getInt(Settings::kMaxStreakLoginDays, 1))
                Settings::set(Settings::kMaxStreakLoginDays, streak + 1);
        } else {
            Settings::set(Settings::kStreakLoginDays, 1);
        }
    }
    Settings::set(Settings::kLastLaunchTime, stored(launch));
}

void UserTimeTracker::onAppEnterBackground() {
    SessionClock* clock = engine::Singleton<SessionClock>::peek();
    if (!clock || clock->sessionStart == 0)
        return;
    // Whole seconds as the figures have always been counted: single precision, truncated.
    const int seconds = static_cast<int>(static_cast<float>(now() - clock->sessionStart));
    if (seconds < 1)
        return;  // the session keeps running
    Settings::set(Settings::kAccumulateTime, Settings::getInt(Settings::kAccumulateTime, 0) + seconds);
    clock->sessionStart = 0;
}

void UserTimeTracker::onAppEnterForeground() {
    if (SessionClock* clock = engine::Singleton<SessionClock>::peek())
        clock->sessionStart = now();
}
