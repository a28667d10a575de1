/*
 * Redeems bonus tokens with the server and remembers the consumed ones in a set that is mirrored
 * to a file. The constructor fills the set; redeemToken answers from it without a request when it
 * can, and otherwise lets the callback's return value decide whether consumeToken records the
 * token.
 */
#include "app/BonusManager.h"

#include "app/BonusReplies.h"
#include "app/BonusTokens.h"
#include "engine/platform/FileUtils.h"
#include "framework/platform/net/NetworkUtils.h"

#include <nlohmann/json.hpp>

#include <vector>

BonusManager* BonusManager::shared() {
    return engine::Singleton<BonusManager>::get();
}

BonusManager::BonusManager() {
    loadConsumedTokens();
}

std::string BonusManager::getDataFile() const {
    return engine::FileUtils::shared()->getWritablePath() + kFileName;
}

void BonusManager::loadConsumedTokens() {
    // Adds to the set without clearing it, so another call merges the file into what is in memory.
    readBonusTokenFile(getDataFile(), [this](const std::string& token) { m_consumedTokens.insert(token); });
}

void BonusManager::saveConsumedTokens() {
    writeBonusTokenFile(getDataFile(), std::vector<std::string>(m_consumedTokens.begin(), m_consumedTokens.end()));
}

bool BonusManager::isTokenConsumed(const std::string& token) const {
    return m_consumedTokens.count(token) > 0;
}

void BonusManager::showBonusClaimedDialog() {
    if (bonusClaimedHook)
        bonusClaimedHook();
}

void BonusManager::redeemToken(const std::string& token, const RewardsCallback& callback) {
    if (token.empty())
        return;
    if (isTokenConsumed(token)) {
        showBonusClaimedDialog();
        if (callback)
            callback(false, nlohmann::json(""));
        return;
    }
    const std::optional<std::string> path = bonusConsumePath(token, "/multiple");
    if (!path)
        return;
    // Token and callback are captured by value, since the reply may come after the caller's
    // references are gone.
    zorvan::NetworkUtils::GET(*path, [token, callback](bool ok, const std::string& body) {
        if (!ok)
            return;
        const BonusRewards reply = readBonusRewards(body);
        if (reply.kind == BonusRewards::Kind::kUnreadable)
            return;
        if (reply.kind == BonusRewards::Kind::kRewards) {
            // Consumed after the callback has accepted the rewards: with no callback, or a false
            // from it, the token stays redeemable.
            if (callback && callback(true, reply.rewards))
                BonusManager::shared()->consumeToken(token);
            return;
        }
        BonusManager::shared()->showBonusClaimedDialog();
        if (callback)
            callback(false, nlohmann::json(""));
    });
}

void BonusManager::consumeToken(const std::string& token) {
    const std::optional<std::string> path = bonusConsumePath(token);
    if (!path)
        return;
    // Recorded and saved before the request goes out, so the token counts as consumed here
    // whatever the server answers.
    m_consumedTokens.insert(token);
    saveConsumedTokens();
    zorvan::NetworkUtils::POST(*path, std::string(), [](bool, const std::string&) {});
}
