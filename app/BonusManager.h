#pragma once

#include "engine/base/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <set>
#include <string>

/// The older bonus-link service with several rewards per token ("bonus/consume/<token>/multiple"), kept in
/// the file "fw_bns". Nothing in the game calls it. Main thread.
class BonusManager {
public:
    static constexpr const char* kFileName = "fw_bns";
    /// Told (true, the reply's "rewards") when the token pays, or (false, the empty text) when it does not or
    /// was used already; its true consumes the token.
    using RewardsCallback = std::function<bool(bool available, const nlohmann::json& rewards)>;

    /// The service, created on first use; it reads its file then.
    static BonusManager* shared();

    /// Asks the server what the token pays, unless it was consumed already (then the hook and the callback
    /// hear it at once). A failed request calls nothing back.
    void redeemToken(const std::string& token, const RewardsCallback& callback);
    /// Adds the token to the file (in sorted order) and tells the server, whose answer is not read.
    void consumeToken(const std::string& token);
    [[nodiscard]] bool isTokenConsumed(const std::string& token) const;
    /// Runs the claimed-already hook when one is set.
    void showBonusClaimedDialog();
    [[nodiscard]] std::string getDataFile() const;
    void loadConsumedTokens();
    void saveConsumedTokens();

    /// Nothing sets it in the game; empty by default.
    std::function<void()> bonusClaimedHook;

private:
    friend class engine::Singleton<BonusManager>;
    BonusManager();

    std::set<std::string> m_consumedTokens;
};
