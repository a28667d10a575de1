#pragma once

#include "engine/base/Singleton.h"

#include <string>
#include <unordered_set>

/// Turns bonus tokens from links into rewards, once per token on this device: the server says what a token
/// is worth ("bonus/consume/<token>"), the gift popup shows it, and the token is kept in the file "redeem"
/// and reported used. Main thread.
class RedeemStore {
public:
    static constexpr const char* kFileName = "redeem";

    /// The store, created on first use; it reads its file then.
    static RedeemStore* shared();

    /// Redeems the token; the outcome is shown to the player (the reward, or why there is none). A refused
    /// token (see bonusConsumePath), or a request that fails, shows nothing and leaves the link usable.
    void redeemToken(const std::string& token);
    /// Reads the file again when no token is known, then tests the token.
    [[nodiscard]] bool isTokenConsumed(const std::string& token);
    /// Adds the file's tokens to the known ones; an unreadable file adds nothing.
    void loadConsumedTokens();
    /// Keeps the token as used, then tells the server (its answer is only logged).
    void consumeToken(const std::string& token);
    /// Adds the token and rewrites the file whole.
    void saveConsumedToken(const std::string& token);

private:
    friend class engine::Singleton<RedeemStore>;
    RedeemStore();

    void onReward(const std::string& token, const std::string& body);

    std::unordered_set<std::string> m_consumedTokens;
};
