/*
 * Works out when the next reminder is due and hands it to the platform as a delay in seconds.
 * scheduleDaily reads the clock, asks secondsUntilReminder for the delay and picks one of the
 * texts at random.
 */
#include "app/PushManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Singleton.h"
#include "framework/core/StringUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/text/Localization.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kReminderHour = 17;
constexpr int kReminderMinute = 15;
constexpr int kNotificationId = 1;
constexpr int kVariants = 6;

std::int64_t atReminderTime(std::tm fields, int dayOffset) {
    fields.tm_hour = kReminderHour;
    fields.tm_min = kReminderMinute;
    // May run past the end of the month: January 31 plus 1 gives day 32, which mktime turns into
    // February 1.
    fields.tm_mday += dayOffset;
    // The zone decides whether daylight saving applies on that day, so the next day's reminder stays at
    // 17:15 across a change instead of moving by the hour that adding 86400 s would shift it.
    fields.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&fields));
}

}  // namespace

PushManager* PushManager::shared() {
    return engine::Singleton<PushManager>::get();
}

std::int64_t PushManager::secondsUntilReminder(std::int64_t now) {
    const std::time_t time = static_cast<std::time_t>(now);
    std::tm fields{};
    localtime_r(&time, &fields);
    std::int64_t target = atReminderTime(fields, 0);
    // At 16:00 the reminder is 4500 s away and stays today. At 16:30 it would be 2700 s away, so
    // it moves to tomorrow, normally 89100 s. Exactly 3600 s still counts as today.
    if (target < now + 3600)
        target = atReminderTime(fields, 1);
    return target - now;
}

void PushManager::scheduleDaily() {
    const auto now = static_cast<std::int64_t>(engine::Clock::shared()->wallSeconds());
    const std::int64_t delay = secondsUntilReminder(now);
    const auto variant = engine::Random::shared()->uniformInt(1, kVariants);
    const std::vector<std::string> lines =
        zorvan::split(zorvan::L_STR("DAILY_REMINDER_" + std::to_string(variant)), '\n');
    // A text with no newline leaves the body empty, and lines after the second are dropped.
    const std::string title = lines.empty() ? std::string() : lines[0];
    const std::string body = lines.size() > 1 ? lines[1] : std::string();
    fenwa::scheduleNotification(kNotificationId, static_cast<int>(delay), title, body, true);
}
