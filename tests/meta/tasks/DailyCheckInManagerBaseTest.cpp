/*
 * Checks how the daily check-in counts days, remembers claims and chooses rewards. Its state lies
 * in two places: the day count and the last check-in time are settings, while the claimed days are
 * a MessagePack record file. The tests set either one directly, move the engine's wall clock, and
 * then ask a check-in object that carries a small configuration of its own. A record that is to be
 * loaded must be written before that object is created.
 */
#include "meta/DailyCheckInManagerBase.h"

#include "engine/base/Clock.h"
#include "framework/platform/storage/Settings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using zorvan::DailyCheckInManagerBase;

/// A check-in with a configuration of its own: rewards told apart by their "type".
class TestCheckIn : public DailyCheckInManagerBase {
public:
    // The default gift-box configuration has a single number, 2, which is read as a step between
    // box days and not as a day.
    explicit TestCheckIn(json rewards = defaultRewards(), json giftBoxes = json{{"1", {2}}}) {
        m_rewardsConfig = std::move(rewards);
        m_giftBoxConfig = std::move(giftBoxes);
    }
    // Makes rewards that can be recognised by number: common day i is 100 + i, VIP day i is 200 +
    // i, and a gift box is 300 plus its "day". A result of 203 can therefore only be the third VIP
    // entry.
    static json defaultRewards() {
        json common = json::array();
        json vip = json::array();
        for (int i = 1; i <= 7; ++i) {
            // The extra braces make "items" a list holding one object; its count of 10 times the
            // day tells the entries apart as well.
            common.push_back({{"type", 100 + i}, {"items", {{{"type", 0}, {"count", 10 * i}}}}});
            vip.push_back({{"type", 200 + i}});
        }
        return {{"common", common},
                {"vip", vip},
                {"giftbox", {{{"day", 0}, {"type", 300}}, {{"day", 2}, {"type", 302}}, {{"day", 9}, {"type", 309}}}}};
    }
};

class DailyCheckInTest : public testing_support::EngineTest {
protected:
    static void setDays(int days) { Settings::set(DailyCheckInManagerBase::kContinueDaysKey, days); }
    static int days() { return Settings::getInt(DailyCheckInManagerBase::kContinueDaysKey, 0); }
    // The setting is an integer, so fractions of a second are dropped here.
    static void setLast(double t) { Settings::set(DailyCheckInManagerBase::kLastCheckInTimeKey, static_cast<int>(t)); }
    static void at(double t) { engine::Clock::shared()->setWallTime(t); }
    [[nodiscard]] std::filesystem::path recordFile() const {
        return writableDir() / DailyCheckInManagerBase::kRecordFile;
    }
    // Writes the file past the manager, which lets a test store entries that the manager itself
    // would not save.
    void writeRecord(const json& document) const {
        const auto bytes = json::to_msgpack(document);
        testing_support::writeTextFile(recordFile(), std::string(bytes.begin(), bytes.end()));
    }
    [[nodiscard]] json readRecord() const {
        const std::string bytes = testing_support::readFileBytes(recordFile());
        // With exceptions off, unreadable bytes give a discarded value instead of throwing;
        // trailing bytes count as unreadable too.
        return json::from_msgpack(bytes.begin(), bytes.end(), true, false);
    }
    // Reduces a list to its types, so one comparison covers both the content and the order.
    static std::vector<int> typesOf(const std::vector<zorvan::DailyCheckInRewards>& rewards) {
        std::vector<int> types;
        for (const auto& reward : rewards) types.push_back(reward.type);
        return types;
    }
};

constexpr double kDay = 86400.0;
constexpr double kNow = testing_support::EngineTest::kStartWallTime;

TEST_F(DailyCheckInTest, CheckInsCountConsecutiveLocalDates) {
    TestCheckIn checkIn;
    checkIn.checkIn();
    EXPECT_EQ(days(), 1);
    // An hour later it is still the same local date, and the date decides, not the time that has
    // passed.
    at(kNow + 3600);
    checkIn.checkIn();
    EXPECT_EQ(days(), 1) << "a second check-in on the same date";
    at(kNow + kDay);
    checkIn.checkIn();
    EXPECT_EQ(days(), 2);
    EXPECT_EQ(checkIn.getLastCheckInTime(), static_cast<std::int64_t>(kNow + kDay));

    // The clock set before the last check-in, on another date: nothing moves.
    at(kNow - kDay);
    checkIn.checkIn();
    EXPECT_EQ(days(), 2);
    EXPECT_EQ(checkIn.getLastCheckInTime(), static_cast<std::int64_t>(kNow + kDay));
}

TEST_F(DailyCheckInTest, AfterDaySevenANewWeekNeedsTheDaySevenVipReward) {
    TestCheckIn checkIn;
    setDays(7);
    setLast(kNow - kDay);
    // A claim in the old week, there to show whether the record was kept or cleared.
    checkIn.claimRewards(3, DailyCheckInManagerBase::kCommon);
    checkIn.checkIn();
    // The date has changed, but the VIP reward of day 7 is still open, so the count waits at 7 and
    // the week's claims stay.
    EXPECT_EQ(days(), 7);
    EXPECT_TRUE(checkIn.hasRewardsClaimed(3, DailyCheckInManagerBase::kCommon));

    checkIn.claimRewards(7, DailyCheckInManagerBase::kVip);
    // The clock moves on once more, so the date cannot be what holds the count back this time.
    at(kNow + kDay);
    checkIn.checkIn();
    EXPECT_EQ(days(), 8);
    // Starting the new week clears the record, including the very claim that allowed it to start.
    EXPECT_FALSE(checkIn.hasRewardsClaimed(3, DailyCheckInManagerBase::kCommon));
    EXPECT_FALSE(checkIn.hasRewardsClaimed(7, DailyCheckInManagerBase::kVip));
}

TEST_F(DailyCheckInTest, LoadingKeepsTheLatestDaysDropsWhatIsNoDayAndSavesTheTrim) {
    json common = json::object();
    // Nine days are two more than the seven that are kept, so days 1 and 2 have to go. The "x"
    // added below is no day and must not use up one of the seven places.
    for (int day = 1; day <= 9; ++day) common[std::to_string(day)] = true;
    common["x"] = true;
    writeRecord({{"common", common}, {"vip", {{"2", true}, {"3", 1}}}, {"giftbox", json::object()}});

    TestCheckIn checkIn;
    std::vector<std::string> kept;
    for (const auto& entry : checkIn.getRecord().common) kept.push_back(entry.first);
    EXPECT_EQ(kept, (std::vector<std::string>{"3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(checkIn.getRecord().vip.size(), 1u) << "a value that is no boolean is dropped";
    EXPECT_EQ(readRecord().at("common").size(), 7u) << "the trim is saved";
}

TEST_F(DailyCheckInTest, DayRewardsComeRoundTheListAndNeverBeforeDayOne) {
    TestCheckIn checkIn;
    // Days wrap round the seven entries: (8 - 1) % 7 = 0 gives the first, and (14 - 1) % 7 = 6 the
    // last.
    EXPECT_EQ(checkIn.getDailyCheckInRewards(8, DailyCheckInManagerBase::kCommon).type, 101);
    EXPECT_EQ(checkIn.getDailyCheckInRewards(14, DailyCheckInManagerBase::kCommon).type, 107);
    EXPECT_EQ(checkIn.getDailyCheckInRewards(1, DailyCheckInManagerBase::kCommon).items.at(0).count, 10);
    EXPECT_EQ(checkIn.getDailyCheckInRewards(3, DailyCheckInManagerBase::kVip).type, 203);
    EXPECT_EQ(checkIn.getDailyCheckInRewards(0, DailyCheckInManagerBase::kCommon).type, 0);
    // -6 is chosen because (-6 - 1) % 7 is 0: a bare remainder would hand out the first entry.
    // Days below 1 must give an empty reward instead.
    EXPECT_EQ(checkIn.getDailyCheckInRewards(-6, DailyCheckInManagerBase::kVip).type, 0);
    // The gift box of the largest "day" below the day asked for.
    EXPECT_EQ(checkIn.getDailyCheckInRewards(9, DailyCheckInManagerBase::kGiftBox).type, 302);
    // "Below" is strict: the box of day 9 is not yet used for day 9 itself, only from day 10.
    EXPECT_EQ(checkIn.getDailyCheckInRewards(10, DailyCheckInManagerBase::kGiftBox).type, 309);

    // Empty lists leave nothing to wrap round, and the "giftbox" key is absent altogether; both
    // must end in an empty reward.
    TestCheckIn empty(json{{"common", json::array()}, {"vip", json::array()}});
    EXPECT_EQ(empty.getDailyCheckInRewards(3, DailyCheckInManagerBase::kCommon).type, 0);
    EXPECT_TRUE(empty.getDailyCheckInRewards(3, DailyCheckInManagerBase::kGiftBox).items.empty());
}

TEST_F(DailyCheckInTest, TheGiftBoxDaysOfAOneNumberConfiguration) {
    struct Case {
        int days;
        std::vector<int> boxes;
    };
    const Case cases[] = {
        {4, {3, 5, 7, 9, 11}},       // the first five steps of 2 from day 1
        {11, {3, 5, 7, 9, 11}},      // on the last day of a round the round stays
        {12, {13, 15, 17, 19, 21}},  // the next round
    };
    for (const Case& c : cases) {
        // The count decides which round of five is built. Day 11 closes the first round, so at day
        // 12 the next one goes on from there: 11 + 2 = 13.
        setDays(c.days);
        TestCheckIn checkIn;
        EXPECT_EQ(checkIn.getCurGiftBoxesConfigs(), c.boxes) << c.days;
    }
    setDays(4);
    // Together the lists hold six days, 2, 4, 6, 8, 9 and 10, so the earliest one, 2, falls out.
    TestCheckIn listed(TestCheckIn::defaultRewards(), json{{"1", {2, 4, 6}}, {"2", {8, 9, 10}}});
    // Lists of two or more are taken as they are, and only the last five days stay.
    EXPECT_EQ(listed.getCurGiftBoxesConfigs(), (std::vector<int>{4, 6, 8, 9, 10}));
}

TEST_F(DailyCheckInTest, TheClaimableListFollowsTheWeekAndIsClaimedWhole) {
    setDays(3);
    TestCheckIn checkIn;
    // Claimed beforehand, so 102 must be absent from the list below while 202 remains.
    checkIn.claimRewards(2, DailyCheckInManagerBase::kCommon);
    // Day by day: common, VIP, then the i-th gift-box day when it is due (days 3, 5, ... here).
    EXPECT_EQ(typesOf(checkIn.getAvailableRewards()), (std::vector<int>{101, 201, 302, 202, 103, 203}));
    checkIn.claimAvailableRewards();
    EXPECT_TRUE(checkIn.hasRewardsClaimed(3, DailyCheckInManagerBase::kGiftBox));
    EXPECT_TRUE(checkIn.hasRewardsClaimed(3, DailyCheckInManagerBase::kVip));
    // Day 4 lies beyond the count of 3, so claiming the whole list must not reach it.
    EXPECT_FALSE(checkIn.hasRewardsClaimed(4, DailyCheckInManagerBase::kCommon));
    EXPECT_TRUE(checkIn.getAvailableRewards().empty());

    // Day 7 is still the first week; day 8 starts the next.
    setDays(8);
    // Setting the count directly goes round checkIn(), which would have cleared the record for the
    // new week. The box of day 3 therefore stays claimed. Day 8 takes the first entries of the
    // lists again, yet the claims of day 1 do not hide them, because claims are kept under the
    // running day number.
    TestCheckIn next;
    EXPECT_EQ(typesOf(next.getAvailableRewards()), (std::vector<int>{101, 201, 302, 302}))
        << "day 8's common and VIP rewards, then the gift boxes of days 5 and 7 (3 is claimed in the file)";
}

TEST_F(DailyCheckInTest, TheWipeRemovesTheFile) {
    TestCheckIn checkIn;
    checkIn.claimRewards(1, DailyCheckInManagerBase::kCommon);
    setDays(4);
    // Makes sure that there is a file to remove; without it the check after the wipe would prove
    // nothing.
    ASSERT_TRUE(std::filesystem::exists(recordFile()));
    checkIn.clearData();
    EXPECT_FALSE(std::filesystem::exists(recordFile()));
    EXPECT_EQ(checkIn.getCheckInDays(), 0);
    // The claim must be gone from memory too, not only from the disk.
    EXPECT_FALSE(checkIn.hasRewardsClaimed(1, DailyCheckInManagerBase::kCommon));
}

}  // namespace
