/*
 * Feeds reply bodies as plain text to the two bonus readers and compares the outcome each gives,
 * with no server involved. Both tests are tables, so a new kind of reply needs only a new row. The
 * two readers judge alike bodies differently: text that is not JSON is expired for the first and
 * unreadable for the second.
 */
#include "app/BonusReplies.h"

#include "tests/support/EngineTest.h"

namespace {

class BonusRepliesTest : public testing_support::EngineTest {};

TEST_F(BonusRepliesTest, EveryRewardBodyGivesOneOutcome) {
    using Kind = BonusReward::Kind;
    struct Row {
        const char* body;
        Kind kind;
        VirtualItemType type;
        int count;
    };
    // The status is judged before the content, and the string "0" does not count as 0. The type
    // must match exactly, so "coin" gives kUpgrade just as a missing type does. The count must be
    // a whole number that fits an int: 99999999999 is above 2147483647, and 18446744073709551615
    // would turn into -1 if it were simply cast.
    const Row rows[] = {
        {R"({"status": 0, "content": {"type": "COIN", "count": 50}})", Kind::kReward, VirtualItemType::Coins, 50},
        {R"({"status": 0, "content": {"type": "ROTATE", "count": 3}})", Kind::kReward, VirtualItemType::Rotate, 3},
        {R"({"status": 0, "content": {"type": "coin", "count": 50}})", Kind::kUpgrade, VirtualItemType::Coins, 0},
        {R"({"status": 0, "content": {"count": 5}})", Kind::kUpgrade, VirtualItemType::Coins, 0},
        {R"({"status": 1})", Kind::kExpired, VirtualItemType::Coins, 0},
        {R"({"status": "0"})", Kind::kExpired, VirtualItemType::Coins, 0},
        {"{}", Kind::kExpired, VirtualItemType::Coins, 0},
        {"<html>", Kind::kExpired, VirtualItemType::Coins, 0},
        {"[1, 2]", Kind::kMalformed, VirtualItemType::Coins, 0},
        {R"({"status": 0})", Kind::kMalformed, VirtualItemType::Coins, 0},
        {R"({"status": 0, "content": {"type": "COIN", "count": "50"}})", Kind::kMalformed, VirtualItemType::Coins, 0},
        {R"({"status": 0, "content": {"type": "COIN", "count": 2.5}})", Kind::kMalformed, VirtualItemType::Coins, 0},
        {R"({"status": 0, "content": {"type": "COIN", "count": 99999999999}})", Kind::kMalformed,
         VirtualItemType::Coins, 0},
        {R"({"status": 0, "content": {"type": "COIN", "count": 18446744073709551615}})", Kind::kMalformed,
         VirtualItemType::Coins, 0},
    };
    for (const Row& row : rows) {
        const BonusReward reward = readBonusReward(row.body);
        EXPECT_EQ(reward.kind, row.kind) << row.body;
        // Compared for every row, so an outcome without a reward has to leave Coins and a count of
        // 0.
        EXPECT_EQ(reward.type, row.type) << row.body;
        EXPECT_EQ(reward.count, row.count) << row.body;
    }
}

TEST_F(BonusRepliesTest, TheOlderServicesAnswerOffersItsRewardsOnlyForStatusZero) {
    using Kind = BonusRewards::Kind;
    // Inside a payload object, a missing status counts as claimed, like any status here other than
    // 0. Status 0 without rewards is unreadable, as is a payload that is not an object.
    const std::pair<const char*, Kind> rows[] = {
        {R"({"payload": {"status": 0, "rewards": [{"type": "COIN"}]}})", Kind::kRewards},
        {R"({"payload": {"status": 2}})", Kind::kClaimed},
        {R"({"payload": {}})", Kind::kClaimed},
        {R"({"payload": {"status": 0}})", Kind::kUnreadable},
        {R"({"status": 0})", Kind::kUnreadable},
        {"not json", Kind::kUnreadable},
        {R"({"payload": [0]})", Kind::kUnreadable},
    };
    for (const auto& [body, kind] : rows) EXPECT_EQ(readBonusRewards(body).kind, kind) << body;
    // The rewards come back as they were sent: this one has no count and is still handed on.
    EXPECT_EQ(readBonusRewards(rows[0].first).rewards, nlohmann::json::parse(R"([{"type": "COIN"}])"));
}

}  // namespace
