#pragma once

#include "meta/CoinManager.h"

#include <nlohmann/json.hpp>

#include <string>

// How the bonus-link stores read the server's answers. Outside input: every body gives one of the outcomes,
// never a throw.

/// The answer to GET "bonus/consume/<token>".
struct BonusReward {
    enum class Kind {
        kReward,     // the token pays `count` of `type`
        kExpired,    // no reward: a body that is not JSON, or "status" missing or not 0
        kUpgrade,    // a reward of a kind this version does not know
        kMalformed,  // JSON of another shape ("content" missing, "count" not a whole number, ...)
    };
    Kind kind = Kind::kMalformed;
    VirtualItemType type = VirtualItemType::Coins;
    int count = 0;
};
[[nodiscard]] BonusReward readBonusReward(const std::string& body);

/// The answer to GET "bonus/consume/<token>/multiple".
struct BonusRewards {
    enum class Kind {
        kRewards,     // "payload" says status 0: its "rewards" are offered
        kClaimed,     // "payload" has no status 0
        kUnreadable,  // no "payload" object, or no "rewards" beside status 0: nothing is told
    };
    Kind kind = Kind::kUnreadable;
    nlohmann::json rewards;
};
[[nodiscard]] BonusRewards readBonusRewards(const std::string& body);
