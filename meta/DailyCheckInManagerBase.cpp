/*
 * Counts check-in days and tracks which common, VIP and gift box rewards have been claimed. The
 * count and the check-in and shown times live in `Settings`, the claims in a MessagePack file that
 * is rewritten whenever they change. `checkIn` moves the count on when a new local day has come.
 * `getAvailableRewards` then collects what is reached but unclaimed and remembers those days, and
 * `claimAvailableRewards` marks the remembered days as claimed, so it has to come second. Marking
 * a claim credits nothing; the caller does that with the returned rewards.
 */
#include "meta/DailyCheckInManagerBase.h"

#include "engine/base/Clock.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/DocumentUtils.h"
#include "framework/core/TimeUtils.h"
#include "framework/platform/storage/Settings.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace zorvan {
namespace {

using nlohmann::json;

std::string recordPath() {
    return engine::FileUtils::shared()->getWritablePath() + DailyCheckInManagerBase::kRecordFile;
}

std::int64_t now() {
    return static_cast<std::int64_t>(engine::Clock::shared()->wallSeconds());
}

/// A JSON integer that fits 32 bits, else nothing.
std::optional<std::int32_t> int32Of(const json& value) {
    // The library counts unsigned numbers as integers too, whereas 3.0 is a float and yields
    // nothing.
    if (!value.is_number_integer())
        return std::nullopt;
    // Unsigned values are compared as unsigned: read as a signed 64-bit number, a very large one
    // could turn negative and slip past the upper bound.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

/// The day number of a record key: decimal digits only, within 32 bits.
std::optional<int> dayOf(const std::string& key) {
    // 2147483647 has ten digits, so longer keys cannot fit, and the length limit also keeps
    // `std::stoll` from throwing. Ten digits can still be too large, as in 9999999999, hence the
    // second check below.
    if (key.empty() || key.size() > 10 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long long value = std::stoll(key);
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

/// An object of day text to bool; other keys and values are dropped.
std::map<std::string, bool> readRecordMap(const json& document, const char* name) {
    std::map<std::string, bool> records;
    auto it = document.find(name);
    if (it == document.end())
        return records;
    if (!it->is_object()) {
        engine::log("[CheckIn] a record that is not an object is dropped");
        return records;
    }
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        if (!dayOf(entry.key()) || !entry->is_boolean()) {
            engine::log("[CheckIn] a record entry that is not a day and a boolean is dropped");
            continue;
        }
        records[entry.key()] = entry->get<bool>();
    }
    return records;
}

// Starts from an explicit object so that an empty map is written as an empty object; a null would
// be dropped with a log line by `readRecordMap`.
json recordMapToJson(const std::map<std::string, bool>& records) {
    json object = json::object();
    for (const auto& [day, claimed] : records) object[day] = claimed;
    return object;
}

}  // namespace

DailyCheckInRewardsItem DailyCheckInRewardsItem::fromJson(const json& value) {
    DailyCheckInRewardsItem item;
    if (!value.is_object())
        return item;
    if (auto it = value.find("type"); it != value.end())
        item.type = int32Of(*it).value_or(0);
    if (auto it = value.find("count"); it != value.end())
        item.count = int32Of(*it).value_or(0);
    return item;
}

// An element of "items" that is not an object still adds a default item, so the list keeps its
// length and order.
DailyCheckInRewards DailyCheckInRewards::fromJson(const json& value) {
    DailyCheckInRewards rewards;
    if (!value.is_object())
        return rewards;
    if (auto it = value.find("type"); it != value.end())
        rewards.type = int32Of(*it).value_or(0);
    if (auto it = value.find("items"); it != value.end() && it->is_array()) {
        for (const json& item : *it) rewards.items.push_back(DailyCheckInRewardsItem::fromJson(item));
    }
    return rewards;
}

// Every element of "configs" yields one entry, empty if it is malformed, so an index into the
// result is also the index in the document.
std::vector<std::vector<DailyCheckInRewards>> readDailyCheckInConfigs(const json& document) {
    std::vector<std::vector<DailyCheckInRewards>> configs;
    if (!document.is_object())
        return configs;
    auto list = document.find("configs");
    if (list == document.end() || !list->is_array())
        return configs;
    for (const json& element : *list) {
        std::vector<DailyCheckInRewards> rewards;
        if (element.is_object()) {
            if (auto items = element.find("items"); items != element.end() && items->is_array()) {
                for (const json& item : *items) rewards.push_back(DailyCheckInRewards::fromJson(item));
            }
        }
        configs.push_back(std::move(rewards));
    }
    return configs;
}

DailyCheckInManagerBase::DailyCheckInManagerBase() {
    loadRecords();
}

void DailyCheckInManagerBase::loadRecords() {
    const json document = parseMsgPackFile(recordPath());
    // Null means there is nothing to load, and the records stay empty without a log line.
    if (document.is_null())
        return;
    if (!document.is_object()) {
        engine::log("[CheckIn] the record file holds no object; nothing is loaded");
        return;
    }
    m_record.common = readRecordMap(document, "common");
    m_record.giftBoxes = readRecordMap(document, "giftbox");
    m_record.vip = readRecordMap(document, "vip");
    tidyUp();
}

void DailyCheckInManagerBase::tidyUp() {
    // Every map is trimmed, so no short-circuit.
    const bool boxes = resizeRecords(m_record.giftBoxes, kGiftBoxLimit);
    const bool vip = resizeRecords(m_record.vip, kWeekLimit);
    const bool common = resizeRecords(m_record.common, kWeekLimit);
    // The file is rewritten only if a map really lost entries, so an ordinary load does not write.
    if (boxes || vip || common)
        saveRecords();
}

// Keeps the `limit` highest days and reports whether any were dropped. The map is ordered by text,
// where "10" comes before "9", so the days are sorted as numbers: with a limit of 2 and days 8, 9
// and 10, the order is 10, 9, 8 and day 8 goes.
bool DailyCheckInManagerBase::resizeRecords(std::map<std::string, bool>& records, std::size_t limit) {
    if (records.size() <= limit)
        return false;
    std::vector<std::pair<int, std::string>> days;
    for (const auto& [key, claimed] : records) {
        // A key that is no day number sorts last and goes first (loadRecords lets none in).
        days.emplace_back(dayOf(key).value_or(std::numeric_limits<int>::min()), key);
    }
    std::sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = limit; i < days.size(); ++i) records.erase(days[i].second);
    return true;
}

// Encodes the whole document before touching the file, so a failed encoding leaves the old file in
// place. Either failure is only logged; the claims stay in memory and the next save writes them
// all again.
void DailyCheckInManagerBase::saveRecords() {
    std::vector<std::uint8_t> bytes;
    try {
        const json document = {{"common", recordMapToJson(m_record.common)},
                               {"giftbox", recordMapToJson(m_record.giftBoxes)},
                               {"vip", recordMapToJson(m_record.vip)}};
        bytes = json::to_msgpack(document);
    } catch (const json::exception&) {
        engine::log("[CheckIn] the record could not be encoded");
        return;
    }
    if (!engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), recordPath()))
        engine::log("[CheckIn] the record file could not be written");
}

// Any type other than gift box and VIP falls through to the common records.
std::map<std::string, bool>& DailyCheckInManagerBase::recordsOf(DailyCheckInType type) {
    return type == kGiftBox ? m_record.giftBoxes : type == kVip ? m_record.vip : m_record.common;
}

const std::map<std::string, bool>& DailyCheckInManagerBase::recordsOf(DailyCheckInType type) const {
    return type == kGiftBox ? m_record.giftBoxes : type == kVip ? m_record.vip : m_record.common;
}

bool DailyCheckInManagerBase::hasRewardsClaimed(int day, DailyCheckInType type) const {
    const auto& records = recordsOf(type);
    auto it = records.find(std::to_string(day));
    // A day that is absent and a day stored as false both count as unclaimed.
    return it != records.end() && it->second;
}

void DailyCheckInManagerBase::claimRewards(int day, DailyCheckInType type) {
    recordsOf(type)[std::to_string(day)] = true;
    saveRecords();
}

// Gift box claims are kept, because box days are not bound to the seven-day week and may still be
// on offer.
void DailyCheckInManagerBase::clearDailyCheckInWeeklyRecords() {
    m_record.common.clear();
    m_record.vip.clear();
    saveRecords();
}

// Advances the count by one however many days were missed; a gap does not reset it. After days 1
// to 6 of a week the step is unconditional. On day 7 it waits for the VIP claim: with it, 7
// becomes 8 and the weekly claims are cleared; without it the count stays at 7.
void DailyCheckInManagerBase::checkIn() {
    if (isLocked())
        return;
    const int days = getCheckInDays();
    const std::int64_t current = now();
    if (days == 0) {
        setCheckInDays(1);
        updateLastCheckInTime();
        return;
    }
    const std::int64_t last = getLastCheckInTime();
    // The second test covers a clock that was set back: nothing is counted until it has passed the
    // stored time.
    if (isSameLocalDay(last, current) || last >= current)
        return;
    if (days % 7 != 0) {
        setCheckInDays(days + 1);
    } else if (hasRewardsClaimed(days, kVip)) {
        // A new week starts only once the last day's VIP reward is taken.
        setCheckInDays(days + 1);
        clearDailyCheckInWeeklyRecords();
    }
    // Stored even when the count had to wait at the end of a week, because `checkIfNeedShowDialog`
    // asks for a check-in today.
    updateLastCheckInTime();
}

// True if the dialog was never shown, whatever the check-in state. Otherwise it needs an earlier
// day for the last showing and a check-in today, so `checkIn` should run first.
bool DailyCheckInManagerBase::checkIfNeedShowDialog() {
    if (isLocked())
        return false;
    const std::int64_t shown = Settings::getInt(kShownTimeKey, 0);
    if (shown == 0)
        return true;
    const std::int64_t current = now();
    if (isSameLocalDay(shown, current) || shown >= current)
        return false;
    return isSameLocalDay(getLastCheckInTime(), current);
}

void DailyCheckInManagerBase::updateLastShownTime() {
    Settings::set(kShownTimeKey, static_cast<int>(now()));
}

int DailyCheckInManagerBase::getCheckInDays() const {
    // A negative stored count is read as 0, which `checkIn` treats as a fresh start.
    return std::max(0, Settings::getInt(kContinueDaysKey, 0));
}

void DailyCheckInManagerBase::setCheckInDays(int days) {
    Settings::set(kContinueDaysKey, days);
}

std::int64_t DailyCheckInManagerBase::getLastCheckInTime() const {
    return Settings::getInt(kLastCheckInTimeKey, 0);
}

void DailyCheckInManagerBase::updateLastCheckInTime() {
    Settings::set(kLastCheckInTimeKey, static_cast<int>(now()));
}

DailyCheckInRewards DailyCheckInManagerBase::getDailyCheckInRewards(int day, DailyCheckInType type) {
    if (day <= 0 || !m_rewardsConfig.is_object())
        return {};
    if (type == kGiftBox) {
        auto boxes = m_rewardsConfig.find("giftbox");
        if (boxes == m_rewardsConfig.end() || !boxes->is_array())
            return {};
        const json* best = nullptr;
        std::int32_t bestDay = std::numeric_limits<std::int32_t>::min();
        for (const json& entry : *boxes) {
            if (!entry.is_object())
                continue;
            auto boxDay = entry.find("day");
            const std::optional<std::int32_t> value = boxDay != entry.end() ? int32Of(*boxDay) : std::nullopt;
            // Picks the box entry with the highest day strictly below the requested one; on equal
            // days the first wins. With entries for days 0, 7 and 21, day 10 gets entry 7, but day
            // 7 itself gets entry 0.
            if (value && *value < day && (!best || *value > bestDay)) {
                best = &entry;
                bestDay = *value;
            }
        }
        return best ? DailyCheckInRewards::fromJson(*best) : DailyCheckInRewards{};
    }
    auto list = m_rewardsConfig.find(type == kVip ? "vip" : "common");
    if (list == m_rewardsConfig.end() || !list->is_array() || list->empty())
        return {};
    const std::size_t n = list->size();
    // Days are counted from 1 and the list repeats: with seven entries, day 7 takes index 6 and
    // day 9 takes index 1.
    return DailyCheckInRewards::fromJson((*list)[static_cast<std::size_t>(day - 1) % n]);
}

// Works out the gift box days and keeps them; a list that is not empty is returned as it stands
// until `clearData` empties it. Each config key is the day after which its entry applies, so keys
// at or above the current count are skipped.
std::vector<int> DailyCheckInManagerBase::getCurGiftBoxesConfigs() {
    if (m_curGiftBoxDays.empty() && m_giftBoxConfig.is_object()) {
        const std::int64_t days = getCheckInDays();
        for (auto it = m_giftBoxConfig.begin(); it != m_giftBoxConfig.end(); ++it) {
            const std::optional<int> key = dayOf(it.key());
            if (!key || *key >= days || !it->is_array())
                continue;
            const std::int64_t k = *key;
            std::vector<std::int64_t> list;
            for (const json& value : *it) list.push_back(int32Of(value).value_or(0));
            // A single number d means five boxes spaced d days apart, repeating every 5 * d days
            // from the key on. The sums are done in 64 bits and clamped, since 32-bit inputs could
            // overflow an int.
            if (list.size() == 1) {
                const std::int64_t d = list.front();
                const std::int64_t e = 5 * d;
                const std::int64_t f = e == 0 ? 0 : (days - k) / e;
                // With key 0, d = 3 and 17 days, one round of 15 is complete and the boxes are 18,
                // 21, 24, 27 and 30. At exactly 15 days the round just finished is used instead,
                // giving 3 to 15, so its last box can still be claimed.
                const std::int64_t start = k + f * e == days ? k + (f - 1) * e : k + f * e;
                for (std::int64_t step = 1; step <= 5; ++step)
                    m_curGiftBoxDays.push_back(static_cast<int>(std::clamp<std::int64_t>(
                        start + step * d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
            } else if (list.size() >= 2) {
                // Two or more numbers are the box days themselves, not spacings.
                for (std::int64_t value : list) m_curGiftBoxDays.push_back(static_cast<int>(value));
            }
        }
        // Trims from the front, so days from entries visited later push out earlier ones.
        if (m_curGiftBoxDays.size() > kGiftBoxLimit)
            m_curGiftBoxDays.erase(m_curGiftBoxDays.begin(), m_curGiftBoxDays.end() - kGiftBoxLimit);
    }
    return m_curGiftBoxDays;
}

std::vector<DailyCheckInRewards> DailyCheckInManagerBase::getAvailableRewards() {
    m_availableRewards.clear();
    std::vector<DailyCheckInRewards> rewards;
    const int days = getCheckInDays();
    const std::vector<int> boxes = getCurGiftBoxesConfigs();
    // The number of days before the current week. Day 9 gives 7, so the loop covers 8 to 14; day 7
    // would also give 7 and is moved back to 0, because it still belongs to the first week.
    int week = 7 * (days / 7);
    if (days > 0 && days % 7 == 0)
        week -= 7;
    const auto offer = [&](int day, DailyCheckInType type) {
        if (hasRewardsClaimed(day, type))
            return;
        // The reward and its day are noted together. A day without a configured reward is offered
        // with an empty one and will be marked as claimed too.
        rewards.push_back(getDailyCheckInRewards(day, type));
        m_availableRewards[type].push_back(day);
    };
    for (int i = 1; i <= 7; ++i) {
        const int day = week + i;
        if (day <= days) {
            offer(day, kCommon);
            offer(day, kVip);
        }
        // Boxes share this loop only to be listed between the days; a box is offered by its own
        // day, which may lie outside this week.
        if (i <= 5 && static_cast<std::size_t>(i) <= boxes.size()) {
            const int box = boxes[static_cast<std::size_t>(i - 1)];
            if (box <= days)
                offer(box, kGiftBox);
        }
    }
    return rewards;
}

void DailyCheckInManagerBase::claimAvailableRewards() {
    // Uses the days noted by the last `getAvailableRewards`; without such a call there is nothing
    // to mark. Each `claimRewards` saves the file again.
    for (const auto& [type, days] : m_availableRewards) {
        for (int day : days) claimRewards(day, type);
    }
}

// The check-in time in `Settings` stays, but `checkIn` ignores it while the count is 0, so the
// next call starts at day 1 even on the same date.
void DailyCheckInManagerBase::clearData() {
    m_record = DailyCheckInRecord();
    m_curGiftBoxDays.clear();
    setCheckInDays(0);
    engine::FileUtils::shared()->removeFile(recordPath());
}

}  // namespace zorvan
