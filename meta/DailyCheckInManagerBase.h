#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zorvan {

/// Which day rewards were claimed, by the decimal text of the day number.
struct DailyCheckInRecord {
    std::map<std::string, bool> giftBoxes;
    std::map<std::string, bool> common;
    std::map<std::string, bool> vip;
};

/// One item of a check-in reward.
struct DailyCheckInRewardsItem {
    std::int32_t type = 0;
    std::int32_t count = 0;

    /// "type" and "count", each read only when present and an integer within 32 bits.
    static DailyCheckInRewardsItem fromJson(const nlohmann::json& value);
};

/// The reward of one check-in day.
struct DailyCheckInRewards {
    std::int32_t type = 0;
    std::vector<DailyCheckInRewardsItem> items;

    /// "type" and "items", each read only when present and of the right kind.
    static DailyCheckInRewards fromJson(const nlohmann::json& value);
};

/// The lists of rewards of a document's "configs" array: each element's "items" gives one list.
[[nodiscard]] std::vector<std::vector<DailyCheckInRewards>> readDailyCheckInConfigs(const nlohmann::json& document);

/// The base of a daily check-in: consecutive check-in days, which day rewards of three kinds were claimed,
/// the rewards a derived class configures, and what can be claimed now. The claims are kept in the file
/// "dailyCheckInRecord" (MessagePack) and the days and times in three preferences. Main thread only.
class DailyCheckInManagerBase {
public:
    enum DailyCheckInType : std::int32_t { kCommon = 0, kVip = 1, kGiftBox = 2 };

    static constexpr const char* kRecordFile = "dailyCheckInRecord";
    static constexpr const char* kContinueDaysKey = "fenwa.continueCheckInDays";
    static constexpr const char* kLastCheckInTimeKey = "fenwa.lastCheckInTime";
    static constexpr const char* kShownTimeKey = "fenwa.dailyCheckInShownTime";
    static constexpr std::size_t kGiftBoxLimit = 5;
    static constexpr std::size_t kWeekLimit = 7;

    /// Loads the record file (see loadRecords).
    DailyCheckInManagerBase();
    /// A derived check-in may be deleted through the base.
    virtual ~DailyCheckInManagerBase() = default;
    DailyCheckInManagerBase(const DailyCheckInManagerBase&) = delete;
    DailyCheckInManagerBase& operator=(const DailyCheckInManagerBase&) = delete;

    /// Common and VIP: entry (day − 1) mod n of the configured list of n; the gift box: the configured one
    /// with the largest "day" below `day`. Empty rewards for a day of 0 or below, an empty list or none.
    virtual DailyCheckInRewards getDailyCheckInRewards(int day, DailyCheckInType type);
    /// The gift-box days, built once from the gift-box configuration and the check-in days; the last five.
    virtual std::vector<int> getCurGiftBoxesConfigs();
    /// A locked check-in neither checks in nor offers its dialog.
    virtual bool isLocked() { return false; }
    /// Forgets every claim, the gift-box days and the check-in days, and removes the record file.
    virtual void clearData();

    /// Reads the record file: a missing or bad file loads nothing; keys that are not day numbers and values
    /// that are not booleans are dropped. Trimmed as tidyUp says, and saved when anything was trimmed.
    void loadRecords();
    /// Writes the record whole through a temporary file.
    void saveRecords();
    /// Keeps the five largest gift-box days and seven of each other kind; saves when a map was trimmed.
    void tidyUp();
    /// Keeps the `limit` entries with the largest day numbers; true when anything was erased.
    static bool resizeRecords(std::map<std::string, bool>& records, std::size_t limit);

    [[nodiscard]] bool hasRewardsClaimed(int day, DailyCheckInType type) const;
    /// Marks the reward claimed and saves.
    void claimRewards(int day, DailyCheckInType type);
    /// Empties the common and VIP claims and saves.
    void clearDailyCheckInWeeklyRecords();

    /// Counts today's check-in: the first sets 1; nothing on the day of the last one (or before it);
    /// after day 7, 14, ... the next day needs that day's VIP reward claimed, which also clears the week.
    void checkIn();
    /// Whether the check-in dialog should open today (see the preferences).
    [[nodiscard]] bool checkIfNeedShowDialog();
    /// Stores now as the time the dialog was last shown.
    void updateLastShownTime();
    /// The consecutive check-in days (a negative stored value reads as 0).
    [[nodiscard]] int getCheckInDays() const;
    [[nodiscard]] std::int64_t getLastCheckInTime() const;
    void updateLastCheckInTime();

    /// What can be claimed now, in order: each day of the current week up to today with its common and
    /// VIP rewards, and the due gift boxes. Remembers them for claimAvailableRewards.
    std::vector<DailyCheckInRewards> getAvailableRewards();
    /// Claims what the last getAvailableRewards listed.
    void claimAvailableRewards();

    [[nodiscard]] const DailyCheckInRecord& getRecord() const { return m_record; }

protected:
    DailyCheckInRecord m_record;
    nlohmann::json m_rewardsConfig;  // {"common": [...], "vip": [...], "giftbox": [{..., "day"}]}, set by a subclass
    nlohmann::json m_giftBoxConfig;  // {day text: [numbers]}, set by a subclass
    std::vector<int> m_curGiftBoxDays;
    std::map<DailyCheckInType, std::vector<int>> m_availableRewards;

private:
    std::map<std::string, bool>& recordsOf(DailyCheckInType type);
    [[nodiscard]] const std::map<std::string, bool>& recordsOf(DailyCheckInType type) const;
    void setCheckInDays(int days);
};

}  // namespace zorvan
