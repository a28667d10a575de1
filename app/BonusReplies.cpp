/*
 * Turns server replies into outcomes by checking their shape step by step. Both readers start from
 * the struct's default kind, so an early return without an assignment means kMalformed or
 * kUnreadable. The single-reward reader expects "status" at the top level, the other one inside
 * "payload".
 */
#include "app/BonusReplies.h"

#include "framework/core/DocumentUtils.h"

#include <cstdint>
#include <limits>

BonusReward readBonusReward(const std::string& body) {
    BonusReward reward;
    const nlohmann::json doc = zorvan::parseJson(body);
    // Tested before is_object(), which would otherwise report a null document as kMalformed.
    if (doc.is_null()) {
        reward.kind = BonusReward::Kind::kExpired;  // not JSON: as an empty object
        return reward;
    }
    if (!doc.is_object())
        return reward;
    const auto status = doc.find("status");
    // Compared as a double, so 0 and 0.0 both pass, while the text "0" does not.
    if (status == doc.end() || !status->is_number() || status->get<double>() != 0.0) {
        reward.kind = BonusReward::Kind::kExpired;
        return reward;
    }
    const auto content = doc.find("content");
    if (content == doc.end() || !content->is_object())
        return reward;
    const auto type = content->find("type");
    const auto count = content->find("count");
    if (count == content->end() || !count->is_number_integer())
        return reward;
    const std::int64_t amount = count->get<std::int64_t>();
    // An unsigned value above the int64 range wraps in the conversion: 18446744073709551615 would
    // become -1 and pass the range test below.
    if (count->is_number_unsigned() && count->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return reward;
    // Keeps the later cast to int exact: 3000000000 fits in 64 bits but is refused here.
    if (amount < std::numeric_limits<int>::min() || amount > std::numeric_limits<int>::max())
        return reward;
    // A missing or non-text type takes the same way as an unknown one and ends as kUpgrade.
    const std::string kind = type != content->end() && type->is_string() ? type->get<std::string>() : std::string();
    if (kind != "ROTATE" && kind != "COIN") {
        reward.kind = BonusReward::Kind::kUpgrade;
        return reward;
    }
    reward.kind = BonusReward::Kind::kReward;
    reward.type = kind == "ROTATE" ? VirtualItemType::Rotate : VirtualItemType::Coins;
    reward.count = static_cast<int>(amount);
    return reward;
}

BonusRewards readBonusRewards(const std::string& body) {
    BonusRewards rewards;
    const nlohmann::json doc = zorvan::parseJson(body);
    // For a non-object, end() is just a filler; the next line tests is_object() again before it
    // looks at the iterator.
    const auto payload = doc.is_object() ? doc.find("payload") : doc.end();
    if (!doc.is_object() || payload == doc.end() || !payload->is_object())
        return rewards;
    const auto status = payload->find("status");
    if (status == payload->end() || !status->is_number() || status->get<double>() != 0.0) {
        rewards.kind = BonusRewards::Kind::kClaimed;
        return rewards;
    }
    const auto list = payload->find("rewards");
    if (list == payload->end())
        return rewards;
    rewards.kind = BonusRewards::Kind::kRewards;
    // Stored with whatever JSON type it has, so the callback must check the shape itself.
    rewards.rewards = *list;
    return rewards;
}
