#pragma once

#include <string>

namespace zorvan {

/// Keeps the push token, the analytics id, the time zone and the language in step with the game
/// server. All state lives in preferences, so a wipe of the player's data starts it over. Main thread.
class UserInfoTracker {
public:
    static constexpr const char* kFirebasePushTokenKey = "userInfoFirebasePushToken";
    static constexpr const char* kAppDeviceTokenKey = "userInfoAppDeviceToken";
    static constexpr const char* kTimezoneKey = "userInfoTimezone";
    static constexpr const char* kDirtyKey = "userInfoDirty";
    static constexpr const char* kFirebaseIdUploadedKey = "userInfofirIdUploaded";

    UserInfoTracker() = delete;

    /// A push token from the Java side: stored and uploaded unless it is already known and in step.
    static void onReceivedFirebaseToken(const std::string& token);
    /// Marks the player's information as changed and uploads it (after a sign-in, a language change).
    static void onUserInfoChanged();
    /// The analytics id is known: uploads unless an upload with an id already succeeded.
    static void OnFirebaseAnalyticsIdFetched();

private:
    static void applyTokenRule(const char* key, const std::string& token);
    static void upload();
};

}  // namespace zorvan
