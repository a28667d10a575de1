/*
 * Sends a score to the game server; the callback hears false before submitScore returns when there
 * is no nickname, otherwise it runs from the reply handler.
 */
#include "online/LeaderboardManager.h"

#include "engine/base/Log.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/platform/storage/Settings.h"
#include "online/AccountStore.h"

#include <nlohmann/json.hpp>

LeaderboardManager* LeaderboardManager::shared() {
    return engine::Singleton<LeaderboardManager>::get();
}

void LeaderboardManager::submitScore(int score, const std::function<void(bool)>& callback) {
    if (!AccountStore::shared()->hasName()) {
        if (callback)
            callback(false);
        engine::log("User doesn't have a name");
        return;
    }
    // The callback is captured by copy, since the caller's reference may be gone when the reply
    // arrives.
    zorvan::NetworkUtils::POST("user/ranking", nlohmann::json{{"score", score}},
                               [callback](bool ok, const std::string& body) {
                                   engine::log("submitScore => %s", body.c_str());
                                   // Written on failure too; a call without a nickname leaves the
                                   // stored value alone.
                                   Settings::set(Settings::kLastUploadRecordsSuccess, ok);
                                   if (callback)
                                       callback(ok);
                               });
}
