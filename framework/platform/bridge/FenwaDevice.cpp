// Device facts, remote configuration, and the operations that answer without the Java side.
#include "engine/base/Singleton.h"
#include "framework/platform/bridge/Fenwa.h"

#include "engine/platform/JavaBridge.h"
#include "engine/scene/Director.h"

#include <mutex>

namespace fenwa {
namespace {

using Java = engine::JavaBridge;

// Shared path of the text getters without arguments. The method name must match the Java one
// exactly; the compiler cannot check it, and a wrong name yields an empty text.
std::string bridgeText(const char* method) {
    return Java::callStatic<std::string>(kBridgeClass, method);
}

// Holds the one answer of the Java side for getDisplayCutout. The mutex guards both fields.
struct CutoutCache {
    std::mutex mutex;
    // Kept apart from insets because an absent array is also a valid outcome: without this flag,
    // "asked, no answer" would look like "not asked yet" and every call would go to Java again.
    bool fetched = false;
    // Raw pixels are stored, not design units, so a later change of the view's scale still gives
    // right results.
    engine::JavaIntArray insets;  // pixels: bottom, left, right, top
};

CutoutCache& cutoutCache() {
    return *engine::Singleton<CutoutCache>::get();
}

}  // namespace

std::string getNetworkStatus() {
    return bridgeText("getNetworkStatus");
}
bool isOffline(const std::string& status) {
    return status == kOfflineStatus;
}
std::string getPackage() {
    return bridgeText("getPackage");
}
std::string getModel() {
    return bridgeText("getModel");
}
std::string getOsVersion() {
    return bridgeText("getOsVersion");
}
std::string getVersion() {
    return bridgeText("getVersion");
}
std::string getBuild() {
    return bridgeText("getBuild");
}
std::string getCountry() {
    return bridgeText("getCountry");
}
std::string getTimeZone() {
    return bridgeText("getTimeZone");
}
std::string getChannel() {
    return bridgeText("getChannel");
}
std::string getFirebaseAnalyticsID() {
    return bridgeText("getFirebaseAnalyticsID");
}
std::string getAdjustId() {
    return bridgeText("getAdjustId");
}
std::string getGoogleAdId() {
    return bridgeText("getGoogleAdId");
}
float getScaledTouchSlop() {
    return Java::callStatic<float>(kBridgeClass, "getScaledTouchSlop");
}
int getLongPressTimeOut() {
    return Java::callStatic<int>(kBridgeClass, "getLongPressTimeOut");
}
// Read as 64 bits, since a byte count passes the 32-bit limit at 2 GiB.
std::int64_t getFreeDiskSpaceInBytes() {
    return Java::callStatic<std::int64_t>(kBridgeClass, "getFreeDiskSpaceInBytes");
}

// Fetches the pixel insets on the first call, copies them out of the cache, then converts them
// with the scales in force at this call. Only the pixels are cached; the conversion is repeated
// each time.
std::array<float, 4> getDisplayCutout() {
    CutoutCache& cache = cutoutCache();
    engine::JavaIntArray insets;
    {
        // The lock also covers the Java call, so a second caller arriving meanwhile waits for the
        // answer instead of asking again.
        std::lock_guard lock(cache.mutex);
        if (!cache.fetched) {
            // Set before the call, so the attempt counts whatever comes back and is not repeated.
            cache.fetched = true;
            cache.insets =
                Java::callStatic<engine::JavaIntArray>(engine::JavaBridge::kEngineSupportClass, "getSafeInsets");
        }
        // Copied while the lock is held, so the conversion below can work without it.
        insets = cache.insets;
    }
    std::array<float, 4> result{0.0f, 0.0f, 0.0f, 0.0f};
    // No array at all, as opposed to a short one, returns the four zeros before the director is
    // touched.
    if (!insets)
        return result;
    engine::Director* director = engine::Director::shared();
    const float scaleX = director->getScaleX();
    const float scaleY = director->getScaleY();
    // A shorter array than four values leaves the missing insets at zero.
    for (std::size_t i = 0; i < result.size() && i < insets->size(); ++i) {
        const float scale = i < 2 ? scaleX : scaleY;
        // A scale that is not positive gives 0 for that inset instead of a division by zero. With
        // a scale of 1.5, an inset of 90 pixels becomes 60.
        result[i] = scale > 0.0f ? static_cast<float>((*insets)[i]) / scale : 0.0f;
    }
    return result;
}

int getIntConfig(const std::string& key) {
    // A missing Java method gives 0, which the caller cannot tell from a configured 0.
    return Java::callStatic<int>(kBridgeClass, "getIntConfig", key);
}
std::string getStringConfig(const std::string& key) {
    return Java::callStatic<std::string>(kBridgeClass, "getStringConfig", key);
}
void showFirebaseInstallationToken() {
    Java::callStatic<void>(kBridgeClass, "showFirebaseInstallationToken");
}
void showFirebaseRemoteConfigs() {
    Java::callStatic<void>(kBridgeClass, "showFirebaseRemoteConfigs");
}

bool isAttRequired() {
    return false;
}
bool isAdTrackingDenied() {
    return false;
}
bool isAdTrackingGlobalDenied() {
    return false;
}
bool shouldRequestAdTrackingAuthorization() {
    return false;
}

// The callback runs inside this call, before it returns, so whatever it uses must be ready
// beforehand. The test is needed because calling an empty std::function throws.
void requestAdTrackingAuthorization(const std::function<void()>& done) {
    if (done)
        done();
}
void requestAttAuthorization(const std::function<void()>& done) {
    if (done)
        done();
}
// Asks the player for nothing and passes on no result; requestAndroidNotificationPermission is the
// operation that reaches Java for that.
void requestNotificationAuthorization(const std::function<void()>& done) {
    if (done)
        done();
}

// From here to revokeGdprConsent the bodies are empty: callers may use them without a platform
// check, and arguments such as the dark-mode flag are ignored.
void openAppTrackingSettings() {}
void openGlobalAdTracking() {}
void requestAdTrackingLater() {}
void initializeAd() {}
void setDarkMode(bool) {}
void grantGdprConsent() {}
void revokeGdprConsent() {}

}  // namespace fenwa
