/*
 * Takes a bonus token from link to reward. redeemToken turns away used tokens and asks the server
 * about the rest; onReward reads the answer, shows the gift and only then calls consumeToken,
 * which records the token and reports it. The set of used tokens in memory and the file behind it
 * are what stop a second payout on this device.
 */
#include "app/RedeemStore.h"

#include "app/BonusReplies.h"
#include "app/BonusTokens.h"
#include "app/ConfirmDialog.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/ui/text/Localization.h"
#include "meta/GiftPopup.h"

#include <vector>

namespace {

std::string tokenFile() {
    return engine::FileUtils::shared()->getWritablePath() + RedeemStore::kFileName;
}

void showMessage(const char* key) {
    zorvan::show<ConfirmDialog>(zorvan::L_STR(key));
}

}  // namespace

RedeemStore* RedeemStore::shared() {
    return engine::Singleton<RedeemStore>::get();
}

RedeemStore::RedeemStore() {
    loadConsumedTokens();
}

void RedeemStore::loadConsumedTokens() {
    readBonusTokenFile(tokenFile(), [this](const std::string& token) { m_consumedTokens.insert(token); });
}

bool RedeemStore::isTokenConsumed(const std::string& token) {
    // An empty set may mean that the earlier read failed, so the file is tried again before the
    // token is taken as unused.
    if (m_consumedTokens.empty())
        loadConsumedTokens();
    return m_consumedTokens.count(token) > 0;
}

void RedeemStore::saveConsumedToken(const std::string& token) {
    m_consumedTokens.insert(token);
    // The file is written from the whole set, so its order is arbitrary and each token appears
    // once.
    writeBonusTokenFile(tokenFile(), std::vector<std::string>(m_consumedTokens.begin(), m_consumedTokens.end()));
}

void RedeemStore::consumeToken(const std::string& token) {
    const std::optional<std::string> path = bonusConsumePath(token);
    if (!path)
        return;
    // Recorded locally before the request, so the token stays used on this device even if the
    // server cannot be reached.
    saveConsumedToken(token);
    zorvan::NetworkUtils::POST(*path, std::string(),
                               [](bool, const std::string& body) { engine::log("consume rsp: %s", body.c_str()); });
}

void RedeemStore::redeemToken(const std::string& token) {
    if (token.empty())
        return;
    if (isTokenConsumed(token)) {
        showMessage("You have already claimed the reward.");
        return;
    }
    const std::optional<std::string> path = bonusConsumePath(token);
    if (!path)
        return;
    // The answer arrives later, so the callback keeps its own copy of the token and reaches the
    // store through shared().
    zorvan::NetworkUtils::GET(*path, [token](bool ok, const std::string& body) {
        if (ok)
            RedeemStore::shared()->onReward(token, body);
    });
}

void RedeemStore::onReward(const std::string& token, const std::string& body) {
    const BonusReward reward = readBonusReward(body);
    // Every kind but kReward ends here without consuming the token, so the link can be tried
    // again.
    switch (reward.kind) {
        case BonusReward::Kind::kExpired:
            showMessage("The reward is expired.");
            return;
        case BonusReward::Kind::kUpgrade:
            // Not consumed: the same link pays once the app knows the kind.
            showMessage("Please upgrade to the latest version.");
            return;
        case BonusReward::Kind::kMalformed:
            engine::log("failed to parse rsp: %s", body.c_str());
            return;
        case BonusReward::Kind::kReward:
            break;
    }
    // A second answer for a token that paid meanwhile (two links before the first answer) pays nothing.
    if (isTokenConsumed(token)) {
        showMessage("You have already claimed the reward.");
        return;
    }
    // Without a scene to show the reward on, the token stays unused so the link still pays later.
    if (!zorvan::show<GiftPopup>(std::vector<RewardItem>{RewardItem{reward.type, reward.count, -1}}))
        return;
    // Reached only once the popup is up; consuming earlier could use up the token without showing
    // the player a reward.
    consumeToken(token);
}
