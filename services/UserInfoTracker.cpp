/*
 * Sends the push tokens, the analytics id, the time zone and the language to the game server as
 * one body. A trigger with something to send sets a dirty flag in the preferences and calls
 * upload(), which decides whether a request can go out at all. Only a successful reply clears the
 * flag.
 */
#include "services/UserInfoTracker.h"

#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/Localization.h"
#include "online/AccountStore.h"

#include <nlohmann/json.hpp>

namespace zorvan {

void UserInfoTracker::onReceivedFirebaseToken(const std::string& token) {
    applyTokenRule(kFirebasePushTokenKey, token);
}

void UserInfoTracker::applyTokenRule(const char* key, const std::string& token) {
    const bool zoneChanged = Settings::getString(kTimezoneKey) != fenwa::getTimeZone();
    // An unset flag reads as dirty, so a token equal to the stored one still goes out until one
    // upload has succeeded.
    if (Settings::getString(key) == token && !Settings::getBool(kDirtyKey, true) && !zoneChanged)
        return;
    Settings::set(key, token);
    Settings::set(kDirtyKey, true);
    upload();
}

void UserInfoTracker::onUserInfoChanged() {
    Settings::set(kDirtyKey, true);
    upload();
}

void UserInfoTracker::OnFirebaseAnalyticsIdFetched() {
    if (Settings::getBool(kFirebaseIdUploadedKey, false))
        return;
    Settings::set(kDirtyKey, true);
    upload();
}

void UserInfoTracker::upload() {
    const std::string pushToken = Settings::getString(kFirebasePushTokenKey);
    const std::string appleToken = Settings::getString(kAppDeviceTokenKey);
    // One push token of either kind is enough, but an account token is needed too. Leaving here
    // keeps the dirty flag for the next trigger.
    if ((pushToken.empty() && appleToken.empty()) || AccountStore::shared()->getToken().empty())
        return;
    Settings::set(kTimezoneKey, fenwa::getTimeZone());
    // Fixed at sending time: an id that arrives while the request is under way was not in this
    // body and must not count as uploaded.
    const bool withAnalyticsId = !fenwa::getFirebaseAnalyticsID().empty();
    const nlohmann::json body = {{"apple_push_token", appleToken},
                                 {"firebase_push_token", pushToken},
                                 {"firebase_id", fenwa::getFirebaseAnalyticsID()},
                                 {"timezone", fenwa::getTimeZone()},
                                 {"language", getLanguageCode()}};
    // Until the server has accepted it the information stays marked as changed, so the next trigger tries again.
    NetworkUtils::POST("user/extInfo", body, [withAnalyticsId](bool ok, const std::string&) {
        if (!ok)
            return;
        Settings::set(kDirtyKey, false);
        if (withAnalyticsId)
            Settings::set(kFirebaseIdUploadedKey, true);
    });
}

}  // namespace zorvan
