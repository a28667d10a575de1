#pragma once

#include "engine/platform/JavaBridge.h"

#include <cstdint>
#include <string>

/// The payload of the engine event "ImagePickerEvent"; valid only during the dispatch.
struct ImagePickedRecord {
    std::string path;
    std::int32_t status = 0;  // 0 picked, 2 no permission
};

inline constexpr const char* kImagePickerEvent = "ImagePickerEvent";
/// Its payload is one std::int32_t status, valid only during the dispatch.
inline constexpr const char* kImageSaveEvent = "ImageSaveEvent";

/// The native methods the Java side calls, under their exported names. They run on the main thread, turn
/// Java strings into UTF-8 (a null string reads as empty) and hand over to the game's managers. No
/// exception leaves any of them: a failure is logged and the zero value returned.
extern "C" {

// "com/vornix/fenwa/Fenwa"
void Java_com_vornix_fenwa_Fenwa_onFacebookSignInRsp(const engine::JavaString& uid,
                                                     const engine::JavaString& accessToken,
                                                     const engine::JavaString& name, const engine::JavaString& avatar);
void Java_com_vornix_fenwa_Fenwa_onGoogleSignInRsp(const engine::JavaString& first, const engine::JavaString& idToken,
                                                   const engine::JavaString& third, const engine::JavaString& fourth);
void Java_com_vornix_fenwa_Fenwa_onFacebookAvatarRsp(const engine::JavaString& url);
/// Dispatches "ImagePickerEvent" synchronously: every listener has run when this returns.
void Java_com_vornix_fenwa_Fenwa_onImagePicked(const engine::JavaString& path, std::int32_t status);
/// Dispatches "ImageSaveEvent" synchronously.
void Java_com_vornix_fenwa_Fenwa_onImageSaved(std::int32_t status);
void Java_com_vornix_fenwa_Fenwa_openUrl(const engine::JavaString& url);
void Java_com_vornix_fenwa_Fenwa_onFirebaseRemoteConfigFetched();
void Java_com_vornix_fenwa_Fenwa_trackFirebaseToken(const engine::JavaString& token);
void Java_com_vornix_fenwa_Fenwa_trackFirebaseAnalyticsId();
void Java_com_vornix_fenwa_Fenwa_reportAppsFlyerConversionData(const engine::JavaString& data);
void Java_com_vornix_fenwa_Fenwa_setAdjustDeeplink(const engine::JavaString& link);
void Java_com_vornix_fenwa_Fenwa_initThinkingUserProperties();
void Java_com_vornix_fenwa_Fenwa_reportPKEvent(const engine::JavaString& name);
/// Parameters that are not JSON are logged and the event dropped.
void Java_com_vornix_fenwa_Fenwa_reportPKEventWithParams(const engine::JavaString& name,
                                                         const engine::JavaString& params);
bool Java_com_vornix_fenwa_Fenwa_isMusicOn();
engine::JavaString Java_com_vornix_fenwa_Fenwa_getUserToken();
std::int32_t Java_com_vornix_fenwa_Fenwa_getUserId();
/// Null, not an empty text, for a name without a token.
engine::JavaString Java_com_vornix_fenwa_Fenwa_getAdjustEventToken(const engine::JavaString& eventName);
/// The privacy-policy address of the app's settings.
engine::JavaString Java_com_vornix_fenwa_Fenwa_getPrivacyUrl();
bool Java_com_vornix_fenwa_Fenwa_shouldReportFacebook();
/// True at most once per key, and only while the game was used on no more than `days` days.
bool Java_com_vornix_fenwa_Fenwa_shouldReportAdRevenueWithinNDays(const engine::JavaString& key, std::int32_t days);

// "com/vornix/ad/AdProvider"
bool Java_com_vornix_ad_AdProvider_isRewardAd(std::int32_t placement);
void Java_com_vornix_ad_AdProvider_onRewardAdStarted();
void Java_com_vornix_ad_AdProvider_onRewardAdShowing();
void Java_com_vornix_ad_AdProvider_onRewardAdCompleted();
void Java_com_vornix_ad_AdProvider_onRewardAdClosed();
void Java_com_vornix_ad_AdProvider_onRewardAdFailed();
void Java_com_vornix_ad_AdProvider_onInterstitialShowing();
void Java_com_vornix_ad_AdProvider_onInterstitialClosed();
void Java_com_vornix_ad_AdProvider_onBannerDisplayed();

// "com/vornix/ad/FenwaAds"
bool Java_com_vornix_ad_FenwaAds_isAdEnabled();
bool Java_com_vornix_ad_FenwaAds_isBannerAdEnabled();
bool Java_com_vornix_ad_FenwaAds_isLoadInterstitialAdEnabled();
std::int32_t Java_com_vornix_ad_FenwaAds_getInstalledDays();
std::int32_t Java_com_vornix_ad_FenwaAds_getUserLoginDays();

}  // extern "C"
