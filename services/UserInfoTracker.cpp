#include "services/UserInfoTracker.h"

#include "engine/base/Log.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "online/AccountStore.h"

namespace zorvan {

void UserInfoTracker::onReceivedFirebaseToken(const std::string& token) {
    applyTokenRule(kFirebasePushTokenKey, token);
}

void UserInfoTracker::applyTokenRule(const char* key, const std::string& token) {
    const bool zoneChanged = Settings::getString(kTimezoneKey) != fenwa::getTimeZone();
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
    if ((pushToken.empty() && appleToken.empty()) || AccountStore::shared()->getToken().empty())
        return;
    Settings::set(kTimezoneKey, fenwa::getTimeZone());
    // The "user/extInfo" request goes out through the server client; until it is sent and accepted the
    // information stays marked as changed, so the next trigger tries again.
    engine::log("[UserInfoTracker] user info pending upload");
}

}  // namespace zorvan
