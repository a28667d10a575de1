/*
 * Receives the calls Java makes into the game and routes them to the account store, ad manager,
 * statistics, settings or the engine's event dispatcher. Work that can throw runs inside guarded,
 * which logs the failure and supplies a fallback; functions with a constant or purely arithmetic
 * answer do without it. Java strings pass through text on the way in, so managers see plain
 * std::string values. Picture results take another path: they go out as engine events whose
 * payload lives on the stack of the callback, so listeners must copy what they want to keep.
 */
#include "framework/platform/bridge/NativeCallbacks.h"

#include "app/DeeplinkHelper.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "framework/core/ServiceAddresses.h"
#include "framework/platform/storage/Settings.h"
#include "online/AccountStore.h"
#include "services/AdManager.h"
#include "services/FenwaSettings.h"
#include "services/PKStats.h"
#include "services/Stats.h"
#include "services/UserInfoTracker.h"

#include <exception>

namespace {

// A null and an empty Java string become the same value here; code behind it cannot tell them
// apart.
std::string text(const engine::JavaString& value) {
    return value.value_or(std::string());
}

/// Runs a callback body; an exception is logged under the callback's name and `fallback` returned,
/// because nothing may unwind into the Java side.
template <class R, class F>
R guarded(const char* name, R fallback, F&& body) {
    try {
        // The result is converted to R, the type of the fallback. Callers therefore spell out that
        // type, as in std::int32_t{0}, so both paths return the same thing.
        return body();
    } catch (const std::exception& error) {
        // The name comes from __func__ evaluated in the exported function, outside the lambda, so
        // the log shows the callback and not the lambda's own call operator.
        engine::log("[Fenwa] %s failed: %s", name, error.what());
    } catch (...) {
        // Catches thrown values not derived from std::exception, which carry no message to print.
        engine::log("[Fenwa] %s failed", name);
    }
    return fallback;
}

// Version for bodies without a result. It wraps the body in one that returns 0, so both forms
// share a single set of catch blocks; the dummy value is dropped.
template <class F>
void guarded(const char* name, F&& body) {
    guarded(name, 0, [&] {
        body();
        return 0;
    });
}

// The payload crosses as an untyped pointer, so sender and listeners must agree on its type by
// event name: ImagePickedRecord for kImagePickerEvent, std::int32_t for kImageSaveEvent.
void dispatch(const char* event, void* payload) {
    engine::Director::shared()->getEventDispatcher()->dispatchCustomEvent(event, payload);
}

}  // namespace

extern "C" {

void Java_com_vornix_fenwa_Fenwa_onFacebookSignInRsp(const engine::JavaString& uid,
                                                     const engine::JavaString& accessToken,
                                                     const engine::JavaString& name, const engine::JavaString& avatar) {
    // The strings are converted inside the body, so an exception from the conversion is caught as
    // well.
    guarded(__func__,
            [&] { AccountStore::shared()->onFacebookRsp(text(uid), text(accessToken), text(name), text(avatar)); });
}

void Java_com_vornix_fenwa_Fenwa_onGoogleSignInRsp(const engine::JavaString& first, const engine::JavaString& idToken,
                                                   const engine::JavaString& third, const engine::JavaString& fourth) {
    guarded(__func__,
            [&] { AccountStore::shared()->onGoogleRsp(text(first), text(idToken), text(third), text(fourth)); });
}

void Java_com_vornix_fenwa_Fenwa_onFacebookAvatarRsp(const engine::JavaString& url) {
    guarded(__func__, [&] { AccountStore::shared()->onFacebookAvatarRsp(text(url)); });
}

void Java_com_vornix_fenwa_Fenwa_onImagePicked(const engine::JavaString& path, std::int32_t status) {
    guarded(__func__, [&] {
        // A local record is enough because the dispatch is synchronous. Making the dispatch
        // deferred would leave listeners with a dangling pointer.
        ImagePickedRecord record{text(path), status};
        dispatch(kImagePickerEvent, &record);
    });
}

void Java_com_vornix_fenwa_Fenwa_onImageSaved(std::int32_t status) {
    // Passes the address of the parameter itself, which is gone once this function returns.
    guarded(__func__, [&] { dispatch(kImageSaveEvent, &status); });
}

void Java_com_vornix_fenwa_Fenwa_openUrl(const engine::JavaString& url) {
    // The result of open is dropped on purpose by the cast, so Java never learns whether the link
    // was handled.
    guarded(__func__, [&] { (void)DeeplinkHelper::open(text(url)); });
}

void Java_com_vornix_fenwa_Fenwa_onFirebaseRemoteConfigFetched() {
    guarded(__func__, [] { AdManager::shared()->onFirebaseRemoteConfigFetched(); });
}

void Java_com_vornix_fenwa_Fenwa_trackFirebaseToken(const engine::JavaString& token) {
    guarded(__func__, [&] { zorvan::UserInfoTracker::onReceivedFirebaseToken(text(token)); });
}

void Java_com_vornix_fenwa_Fenwa_trackFirebaseAnalyticsId() {
    guarded(__func__, [] { zorvan::UserInfoTracker::OnFirebaseAnalyticsIdFetched(); });
}

void Java_com_vornix_fenwa_Fenwa_reportAppsFlyerConversionData(const engine::JavaString& data) {
    guarded(__func__, [&] { zorvan::PKStats::reportAppsFlyerConversionData(text(data)); });
}

void Java_com_vornix_fenwa_Fenwa_setAdjustDeeplink(const engine::JavaString& link) {
    guarded(__func__, [&] { zorvan::FenwaSettings::setAdjustDeeplink(text(link)); });
}

void Java_com_vornix_fenwa_Fenwa_initThinkingUserProperties() {}

void Java_com_vornix_fenwa_Fenwa_reportPKEvent(const engine::JavaString& name) {
    guarded(__func__, [&] { zorvan::PKStats::onEvent(text(name)); });
}

void Java_com_vornix_fenwa_Fenwa_reportPKEventWithParams(const engine::JavaString& name,
                                                         const engine::JavaString& params) {
    // Both texts are passed on as they are; parsing the parameters is left to PKStats.
    guarded(__func__, [&] { zorvan::PKStats::onEvent(text(name), text(params)); });
}

bool Java_com_vornix_fenwa_Fenwa_isMusicOn() {
    // The first true is the answer after a failure, the second the default handed to the settings;
    // either way music counts as on.
    return guarded(__func__, true, [] { return Settings::isMusicOn(true); });
}

engine::JavaString Java_com_vornix_fenwa_Fenwa_getUserToken() {
    // A failure gives an empty text, not null, so Java receives a string object in both cases.
    return guarded(__func__, engine::JavaString(std::string()),
                   [] { return engine::JavaString(AccountStore::shared()->getToken()); });
}

std::int32_t Java_com_vornix_fenwa_Fenwa_getUserId() {
    return guarded(__func__, std::int32_t{0},
                   [] { return static_cast<std::int32_t>(AccountStore::shared()->getAccountId()); });
}

engine::JavaString Java_com_vornix_fenwa_Fenwa_getAdjustEventToken(const engine::JavaString& eventName) {
    return guarded(__func__, engine::JavaString(), [&] {
        const char* token = getAdjustKey(text(eventName).c_str());
        // The pointer is tested first because building a string from a null pointer is undefined
        // behaviour. An unknown name gives the null string, the same as the fallback after an
        // exception.
        return token ? engine::JavaString(token) : engine::JavaString();
    });
}

engine::JavaString Java_com_vornix_fenwa_Fenwa_getPrivacyUrl() {
    return guarded(__func__, engine::JavaString(std::string()),
                   [] { return engine::JavaString(zorvan::kPrivacyUrl.str()); });
}

bool Java_com_vornix_fenwa_Fenwa_shouldReportFacebook() {
    return false;
}

// Two tests, then a mark. With an active-day count of 3, days = 3 passes and days = 2 is refused.
// The first accepted call for a key stores true under it, and later calls for that key return
// false.
bool Java_com_vornix_fenwa_Fenwa_shouldReportAdRevenueWithinNDays(const engine::JavaString& key, std::int32_t days) {
    return guarded(__func__, false, [&] {
        // Tested before the key is looked at, so a refusal for too many days leaves the key
        // unmarked. A missing count reads as 0.
        if (days < Settings::getInt(Settings::kActiveDayCount, 0))
            return false;
        const std::string name = text(key);
        // The key from Java is used directly as the name of a stored setting, so it must not
        // coincide with the name of another one.
        if (Settings::getBool(name.c_str(), false))
            return false;
        // Marked before the answer goes back: the permission is spent even if Java then reports
        // nothing.
        Settings::set(name.c_str(), true);
        return true;
    });
}

bool Java_com_vornix_ad_AdProvider_isRewardAd(std::int32_t placement) {
    // The limit is exclusive: placement 5 gives false and 6 gives true. New placements must be
    // numbered with this split in mind.
    return placement > 5;
}

void Java_com_vornix_ad_AdProvider_onRewardAdStarted() {
    guarded(__func__, [] { AdManager::shared()->onRewardAdStarted(); });
}
void Java_com_vornix_ad_AdProvider_onRewardAdShowing() {
    guarded(__func__, [] { AdManager::shared()->onRewardAdShowing(); });
}
void Java_com_vornix_ad_AdProvider_onRewardAdCompleted() {
    // Completion and closing reach the manager as separate calls, so one must not be taken to
    // imply the other.
    guarded(__func__, [] { AdManager::shared()->onRewardAdCompleted(); });
}
void Java_com_vornix_ad_AdProvider_onRewardAdClosed() {
    guarded(__func__, [] { AdManager::shared()->onRewardAdClosed(); });
}
void Java_com_vornix_ad_AdProvider_onRewardAdFailed() {
    guarded(__func__, [] { AdManager::shared()->onRewardAdFailed(); });
}
void Java_com_vornix_ad_AdProvider_onInterstitialShowing() {
    guarded(__func__, [] { AdManager::shared()->onInterstitialShowing(); });
}
void Java_com_vornix_ad_AdProvider_onInterstitialClosed() {
    guarded(__func__, [] { AdManager::shared()->onInterstitialClosed(); });
}
void Java_com_vornix_ad_AdProvider_onBannerDisplayed() {
    guarded(__func__, [] { AdManager::shared()->onBannerDisplayed(); });
}

bool Java_com_vornix_ad_FenwaAds_isAdEnabled() {
    // After an exception the answer is false, so a failure reads as ads being off; the two queries
    // below do the same.
    return guarded(__func__, false, [] { return AdManager::shared()->isEnabled(); });
}
bool Java_com_vornix_ad_FenwaAds_isBannerAdEnabled() {
    return guarded(__func__, false, [] { return AdManager::shared()->isBannerEnabled(); });
}
bool Java_com_vornix_ad_FenwaAds_isLoadInterstitialAdEnabled() {
    return guarded(__func__, false, [] { return AdManager::shared()->isLoadInterstitialAdEnabled(); });
}
std::int32_t Java_com_vornix_ad_FenwaAds_getInstalledDays() {
    // Called on the class, without the shared manager that the neighbouring queries go through. A
    // failure reads as day 0.
    return guarded(__func__, std::int32_t{0}, [] { return static_cast<std::int32_t>(AdManager::getInstalledDays()); });
}
std::int32_t Java_com_vornix_ad_FenwaAds_getUserLoginDays() {
    return guarded(__func__, std::int32_t{0},
                   [] { return static_cast<std::int32_t>(AdManager::shared()->getUserLoginDays()); });
}

}  // extern "C"
