// Sign-in, sharing and the analytics relays.
#include "framework/platform/bridge/Fenwa.h"

#include "engine/platform/JavaBridge.h"

#include <nlohmann/json.hpp>

namespace fenwa {

namespace {
using Java = engine::JavaBridge;
}  // namespace

// An indent of -1 puts everything on one line without padding: an object with level 3 becomes
// {"level":3}. A null value becomes the four letters null, which is why dumpOrEmpty exists beside
// it.
std::string dumpParams(const nlohmann::json& params) {
    // Compact, UTF-8 unescaped; invalid UTF-8 is dropped instead of throwing.
    return params.dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore);
}

namespace {

// Only a JSON null turns into an empty text. An empty object is not null and still goes out as
// "{}".
std::string dumpOrEmpty(const nlohmann::json& params) {
    return params.is_null() ? std::string() : dumpParams(params);
}

}  // namespace

// For a platform other than these two no Java call is made, so no sign-in answer follows either; a
// caller must not wait for one.
void signIn(kSocialPlatform platform) {
    if (platform == kSocialGoogle) {
        Java::callStatic<void>(kBridgeClass, "signInGoogle");
    } else if (platform == kSocialFacebook) {
        Java::callStatic<void>(kBridgeClass, "signInFacebook");
    }
}

// Mirrors signIn: the platform picks a separate Java method, and other values do nothing.
void signOut(kSocialPlatform platform) {
    if (platform == kSocialGoogle) {
        Java::callStatic<void>(kBridgeClass, "signOutGoogle");
    } else if (platform == kSocialFacebook) {
        Java::callStatic<void>(kBridgeClass, "signOutFacebook");
    }
}

bool isSignInSupported(kSocialPlatform platform) {
    return platform == kSocialFacebook;
}

void loadFacebookAvatar() {
    Java::callStatic<void>(kBridgeClass, "loadFacebookAvatar");
}

void share(kSocialPlatform platform, const std::string& a, const std::string& b, const std::string& c,
           const std::string& d) {
    // The enum crosses as a plain 32-bit number, so its values (1, 50, 51) are part of the
    // agreement with Java and must not be renumbered. Unlike signIn, no platform is filtered out
    // here.
    Java::callStatic<void>(kBridgeClass, "share", static_cast<std::int32_t>(platform), a, b, c, d);
}

// Calls Java with the name alone. That differs from passing null parameters to the overload below,
// which sends a second argument.
void onFirebaseEvent(const std::string& name) {
    Java::callStatic<void>(kBridgeClass, "onFirebaseEvent", name);
}

void onFirebaseEvent(const std::string& name, const nlohmann::json& params) {
    Java::callStatic<void>(kBridgeClass, "onFirebaseEvent", name, dumpParams(params));
}

void setFirebaseUserProperty(const std::string& name, const std::string& value) {
    Java::callStatic<void>(kBridgeClass, "setFirebaseUserProperty", name, value);
}

void onAdjustEvent(const std::string& token, const nlohmann::json& params) {
    // Uses dumpOrEmpty where the Firebase and Thinking relays use dumpParams, so absent parameters
    // reach Java as "" here and as "null" there.
    Java::callStatic<void>(kBridgeClass, "onAdjustEvent", token, dumpOrEmpty(params));
}

// Same Java name as the shorter overload, told apart by its arguments: currency and amount stand
// between the token and the parameters.
void onAdjustEvent(const std::string& token, const std::string& currency, double amount, const nlohmann::json& params) {
    Java::callStatic<void>(kBridgeClass, "onAdjustEvent", token, currency, amount, dumpOrEmpty(params));
}

void onThinkingEvent(const std::string& name) {
    Java::callStatic<void>(kBridgeClass, "onThinkingEvent", name);
}

void onThinkingEvent(const std::string& name, const nlohmann::json& params) {
    Java::callStatic<void>(kBridgeClass, "onThinkingEvent", name, dumpParams(params));
}

std::string getThinkingDistinctId() {
    return Java::callStatic<std::string>(kBridgeClass, "getThinkingDistinctId");
}
void showThinkingDeviceId() {
    Java::callStatic<void>(kBridgeClass, "showThinkingDeviceId");
}

}  // namespace fenwa
