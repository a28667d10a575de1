#pragma once

#include "engine/base/Data.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The operations on the Java side. Each Java-calling operation calls exactly one static method of
/// the bridge class (or the ads class) on the calling thread, the main thread; when the method is
/// missing the engine logs the failed lookup and the operation yields its zero value (empty text, 0,
/// false, 0.0, an empty buffer). Text crosses as UTF-8. Nothing here throws or keeps state, the
/// display cut-out cache aside.
namespace fenwa {

/// The social platforms the account store passes. Only Facebook and Google sign in on this platform.
enum kSocialPlatform : std::int32_t {
    kSocialFacebook = 1,
    kSocialApple = 50,
    kSocialGoogle = 51,
};

/// Kind of a user property for a second analytics service; accepted and unused.
enum TaProperty : std::int32_t {
    kTaSet = 0,
};

inline constexpr const char* kBridgeClass = "com/vornix/fenwa/Fenwa";
inline constexpr const char* kAdsClass = "com/vornix/ad/FenwaAds";
inline constexpr const char* kOfflineStatus = "offline";

// Device and app facts.
std::string getNetworkStatus();
/// True only for the exact status word "offline"; an empty answer (no Java side) is not offline.
bool isOffline(const std::string& status);
std::string getPackage();
std::string getModel();
std::string getOsVersion();
std::string getVersion();
std::string getBuild();
std::string getCountry();
std::string getTimeZone();
std::string getChannel();
std::string getFirebaseAnalyticsID();
std::string getAdjustId();
std::string getGoogleAdId();
float getScaledTouchSlop();
int getLongPressTimeOut();
std::int64_t getFreeDiskSpaceInBytes();
/// Safe insets in design units, in the order bottom, left, right, top. The Java side is asked once per
/// process; without an answer this is four zeros for good.
std::array<float, 4> getDisplayCutout();

// Remote configuration: every read goes to the Java side, nothing is cached here.
int getIntConfig(const std::string& key);
std::string getStringConfig(const std::string& key);
void showFirebaseInstallationToken();
void showFirebaseRemoteConfigs();

// Operations that answer at once on this platform and call no Java method.
bool isAttRequired();
bool isAdTrackingDenied();
bool isAdTrackingGlobalDenied();
bool shouldRequestAdTrackingAuthorization();
/// Each calls `done` at once when it is set.
void requestAdTrackingAuthorization(const std::function<void()>& done);
void requestAttAuthorization(const std::function<void()>& done);
void requestNotificationAuthorization(const std::function<void()>& done);
void openAppTrackingSettings();
void openGlobalAdTracking();
void requestAdTrackingLater();
void initializeAd();
void setDarkMode(bool dark);
void grantGdprConsent();
void revokeGdprConsent();

// Links and pages.
void openLink(const std::string& url);
/// Opens "market://details?id=" + getPackage() through openLink.
void openMarket();
void openSetting();
void openNotificationSetting();
void openFbPage(const std::string& first, const std::string& second);
void openFbGroup(const std::string& first, const std::string& second);
void openInstagram(const std::string& name);
void rateInApp();
void rateApp();
bool isAppInstalled(const std::string& package);

// Pictures and files. Answers to pickImage / saveImageToGallery arrive as native callbacks.
void pickImage();
void saveImageToGallery(const std::string& first, const std::string& second, const std::string& third);
bool copyAssetToCache(const std::string& first, const std::string& second);
/// The bytes of an entry of a zip inside the app package; empty when Java has no answer.
engine::Data readZipEntry(const std::string& zipPath, const std::string& entry);

// Haptics. Callers check the preference "vibrate" first.
void vibrate();
void vibrateOneShot(long milliseconds, int amplitude);
void vibrateWaveform(const std::vector<long>& timings, int repeat);
void vibrateWaveform(const std::vector<long>& timings, const std::vector<int>& amplitudes, int repeat);
void vibratePredefined(int effect);
void performHapticFeedback();

// Notifications.
void requestAndroidNotificationPermission();
bool isNotificationRejected();
/// Calls `done(!isNotificationRejected())` when `done` is set; otherwise asks nothing.
void getNotificationState(const std::function<void(bool)>& done);
void scheduleNotification(int id, int delaySeconds, const std::string& title, const std::string& body, bool flag);
void cancelNotification(int id);

// Sign-in and sharing. The sign-in answers arrive as native callbacks.
/// Facebook and Google only; any other platform calls nothing.
void signIn(kSocialPlatform platform);
void signOut(kSocialPlatform platform);
bool isSignInSupported(kSocialPlatform platform);
void loadFacebookAvatar();
void share(kSocialPlatform platform, const std::string& a, const std::string& b, const std::string& c,
           const std::string& d);

// Analytics and attribution. JSON goes as compact text: UTF-8 unescaped, invalid UTF-8 dropped.
void onFirebaseEvent(const std::string& name);
/// A null `params` travels as the text "null".
void onFirebaseEvent(const std::string& name, const nlohmann::json& params);
void setFirebaseUserProperty(const std::string& name, const std::string& value);
/// A null `params` travels as an empty text.
void onAdjustEvent(const std::string& token, const nlohmann::json& params);
void onAdjustEvent(const std::string& token, const std::string& currency, double amount, const nlohmann::json& params);
void onThinkingEvent(const std::string& name);
void onThinkingEvent(const std::string& name, const nlohmann::json& params);
std::string getThinkingDistinctId();
void showThinkingDeviceId();
/// The compact text the analytics operations send for `params`.
std::string dumpParams(const nlohmann::json& params);

// Ads, on the ads class.
bool isAdReady(int placement);
void showAd(int placement, const std::string& name);
void startLoadInterstitial();
void showBanner();
void hideBanner();
/// The banner's height in design units (pixels divided by the GL view's Y scale).
float getBannerHeight();
void setGameLevelForAd(int finishedGames);
bool isSubjectToGDPR();
void showGdprDialog(bool show);
void enableShowGdpr();
double getAdLTV();
int getAdTop30Count();
bool isAdSdkInited();
void reportCpeEvents(const std::string& name, int value);
void showAdDebugUI();

}  // namespace fenwa
