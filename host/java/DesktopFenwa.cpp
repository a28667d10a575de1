/*
 * Answers the Java calls of the game's bridge and ads classes on the desktop. install reads the
 * remote configuration file and then registers one handler per class, method and signature with
 * JavaBridge. A handler returns a value at once, logs the call, or queues a reply with later,
 * which the director's scheduler delivers through a Java_ callback. Handlers that need the
 * configuration, the banner flag, the vibration count or the reward outcome capture this object,
 * so it must live as long as they stay registered.
 */
#include "host/java/DesktopFenwa.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/ZipReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "framework/platform/bridge/NativeCallbacks.h"

#include <filesystem>

namespace host {
namespace {

using engine::JavaBridge;
using engine::JavaString;
using engine::JavaValue;
using Args = std::vector<JavaValue>;

constexpr const char* kBridge = "com/vornix/fenwa/Fenwa";
constexpr const char* kAds = "com/vornix/ad/FenwaAds";
// The JNI descriptor of a Java string, spliced into the signatures below: "(" + S + ")I" takes one
// string and returns an int.
constexpr const char* S = "Ljava/lang/String;";

// A missing argument, an argument of another type and a null string all read as empty, so the
// handlers need no checks of their own.
std::string text(const Args& args, std::size_t index) {
    if (index >= args.size())
        return {};
    const auto* value = std::get_if<JavaString>(&args[index]);
    return value && *value ? **value : std::string();
}

// Only a 32-bit integer is accepted: a missing argument or one of another type, a 64-bit integer
// included, reads as 0.
std::int32_t integer(const Args& args, std::size_t index) {
    if (index >= args.size())
        return 0;
    const auto* value = std::get_if<std::int32_t>(&args[index]);
    return value ? *value : 0;
}

// The signature is part of the registration, which is how overloads such as the two forms of
// vibrateWaveform each get an entry.
void answer(const char* cls, const char* method, const std::string& signature, JavaBridge::Handler handler) {
    JavaBridge::registerStaticMethod(cls, method, signature, std::move(handler));
}

// The supplier runs on each call and not at registration, so a value such as the time zone is the
// current one.
void answerText(const char* method, std::function<std::string()> value) {
    answer(kBridge, method, std::string("()") + S, [value](const Args&) -> JavaValue { return JavaString(value()); });
}

// Logs the first argument only, and only when it is a string: for scheduleNotification, whose
// first argument is an int, the text is empty. The handler keeps the `method` pointer and no copy
// of the characters, so callers must pass string literals.
void logOnly(const char* cls, const char* method, const std::string& signature) {
    answer(cls, method, signature, [method](const Args& args) -> JavaValue {
        engine::log("[DesktopJava] %s %s", method, text(args, 0).c_str());
        return std::monostate{};
    });
}

/// "assets/<archive>" inside the desktop asset directory; nothing for a path that climbs out of it.
std::optional<std::string> assetArchivePath(const std::string& path) {
    const std::string prefix = "assets/";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (path.rfind(prefix, 0) != 0)
        return std::nullopt;
    const std::filesystem::path relative(path.substr(prefix.size()));
    // "assets/" alone leaves an empty path, and "assets//x" leaves "/x", which is absolute on
    // POSIX systems; both are refused.
    if (relative.empty() || relative.is_absolute())
        return std::nullopt;
    // Whole path components are compared, so "assets/a/../b" is refused while a name such as
    // "a..b" passes.
    for (const auto& part : relative) {
        if (part == "..")
            return std::nullopt;
    }
    // With the root "data", "assets/a/b.zip" becomes "data/a/b.zip": the "assets/" prefix is
    // replaced, not kept. An empty root gets no slash, as that would turn the result into an
    // absolute path.
    std::string root = engine::FileUtils::shared()->getAssetRoot();
    if (!root.empty() && root.back() != '/')
        root += '/';
    return root + relative.string();
}

}  // namespace

DesktopFenwa* DesktopFenwa::shared() {
    return engine::Singleton<DesktopFenwa>::get();
}

// The result of loadFile is not needed: without a usable file the current values stay. A second
// call registers everything again and merges the file over the values held by then, without going
// back to the defaults first.
void DesktopFenwa::install() {
    m_remoteConfig.loadFile(engine::FileUtils::shared()->getWritablePath() + DesktopRemoteConfig::kFileName);
    installDeviceFacts();
    installPagesAndFiles();
    installSignInAndAnalytics();
    installAds();
}

// Runs `answer` once, `delay` seconds from now, from the scheduler and not from inside the Java
// call, so the caller has returned before its reply comes. Replies that wait at the same time,
// such as the start and end of an ad, are given different keys.
void DesktopFenwa::later(const std::string& key, float delay, std::function<void()> answer) {
    engine::Director::shared()->getScheduler()->schedule([answer = std::move(answer)](float) { answer(); }, this, 0.0f,
                                                         0, delay, false, key);
}

void DesktopFenwa::installDeviceFacts() {
    answerText("getNetworkStatus", [] { return std::string("wifi"); });
    answerText("getPackage", [] { return std::string(kPackage); });
    answerText("getModel", [] { return std::string("Desktop"); });
    answerText("getOsVersion", [] { return std::string("desktop"); });
    answerText("getVersion", [] { return std::string(kVersion); });
    answerText("getBuild", [] { return std::string(kBuild); });
    answerText("getCountry", [] { return std::string("US"); });
    answerText("getTimeZone", [] {
        std::string zone = engine::Clock::shared()->timeZone();
        // An empty zone is replaced, so the caller gets a zone name in either case.
        return zone.empty() ? std::string("UTC") : zone;
    });
    answerText("getChannel", [] { return std::string("desktop"); });
    answerText("getFirebaseAnalyticsID", [] { return std::string("desktop-analytics-id"); });
    answerText("getAdjustId", [] { return std::string("desktop-adjust-id"); });
    answerText("getGoogleAdId", [] { return std::string("00000000-0000-0000-0000-000000000000"); });
    answerText("getThinkingDistinctId", [] { return std::string("desktop-distinct-id"); });
    // JavaValue is a variant that keeps the type it is given, so the C++ type must fit the
    // signature: float for F, std::int32_t for I, std::int64_t for J.
    answer(kBridge, "getScaledTouchSlop", "()F", [](const Args&) -> JavaValue { return 8.0f; });
    answer(kBridge, "getLongPressTimeOut", "()I", [](const Args&) -> JavaValue { return std::int32_t{500}; });
    answer(kBridge, "getFreeDiskSpaceInBytes", "()J", [](const Args&) -> JavaValue {
        std::error_code error;
        // The error_code overload does not throw when the query fails; the answer is then 0 bytes.
        auto space = std::filesystem::space(engine::FileUtils::shared()->getWritablePath(), error);
        return static_cast<std::int64_t>(error ? 0 : space.available);
    });

    // The key is looked up when the call comes, so values set through remoteConfig() after install
    // are seen. The same key can be asked for as an int or as text, and DesktopRemoteConfig
    // converts it.
    answer(kBridge, "getIntConfig", std::string("(") + S + ")I", [this](const Args& args) -> JavaValue {
        return static_cast<std::int32_t>(m_remoteConfig.getInt(text(args, 0)));
    });
    answer(kBridge, "getStringConfig", std::string("(") + S + ")" + S,
           [this](const Args& args) -> JavaValue { return JavaString(m_remoteConfig.getString(text(args, 0))); });
    logOnly(kBridge, "showFirebaseInstallationToken", "()V");
    logOnly(kBridge, "showFirebaseRemoteConfigs", "()V");
}

void DesktopFenwa::installPagesAndFiles() {
    const std::string s = S;
    // Links are only logged: the desktop stand-in never hands outside text to a browser or a shell.
    logOnly(kBridge, "openLink", "(" + s + ")V");
    for (const char* method : {"openSetting", "openNotificationSetting", "rateInApp", "rateApp"}) {
        logOnly(kBridge, method, "()V");
    }
    logOnly(kBridge, "openFbPage", "(" + s + s + ")V");
    logOnly(kBridge, "openFbGroup", "(" + s + s + ")V");
    logOnly(kBridge, "openInstagram", "(" + s + ")V");
    answer(kBridge, "isAppInstalled", "(" + s + ")Z", [](const Args&) -> JavaValue { return false; });
    answer(kBridge, "copyAssetToCache", "(" + s + s + ")Z", [](const Args&) -> JavaValue { return false; });

    // A desktop has no picture gallery: the picker answers as a phone without the permission.
    answer(kBridge, "pickImage", "()V", [this](const Args&) -> JavaValue {
        later("desktop_pick_image", kAnswerDelay,
              [] { Java_com_vornix_fenwa_Fenwa_onImagePicked(JavaString(std::string()), 2); });
        return std::monostate{};
    });
    // The three arguments are ignored and no file is written; the caller only gets the status 2
    // after kAnswerDelay.
    answer(kBridge, "saveImageToGallery", "(" + s + s + s + ")V", [this](const Args&) -> JavaValue {
        later("desktop_save_image", kAnswerDelay, [] { Java_com_vornix_fenwa_Fenwa_onImageSaved(2); });
        return std::monostate{};
    });
    // A refused path, an archive that does not open and a missing entry all give the same default
    // array, so the caller cannot tell them apart. The archive is opened again on each call.
    answer(kBridge, "readZipEntry", "(" + s + s + ")[B", [](const Args& args) -> JavaValue {
        auto archive = assetArchivePath(text(args, 0));
        if (!archive)
            return engine::JavaByteArray();
        auto reader = engine::ZipReader::open(*archive);
        if (!reader || !reader->fileExists(text(args, 1)))
            return engine::JavaByteArray();
        return engine::JavaByteArray(reader->getFileData(text(args, 1)).bytes());
    });

    // One handler serves all the vibration methods. It ignores the arguments, so a call adds
    // exactly one to m_vibrations, however long its pattern is.
    auto vibration = [this](const Args&) -> JavaValue {
        ++m_vibrations;
        return std::monostate{};
    };
    answer(kBridge, "vibrate", "()V", vibration);
    answer(kBridge, "vibrateOneShot", "(JI)V", vibration);
    answer(kBridge, "vibrateWaveform", "([JI)V", vibration);
    answer(kBridge, "vibrateWaveform", "([J[II)V", vibration);
    answer(kBridge, "vibratePredefined", "(I)V", vibration);
    answer(kBridge, "performHapticFeedback", "()V", vibration);

    logOnly(kBridge, "requestNotificationPermission", "()V");
    answer(kBridge, "isNotificationRejected", "()Z", [](const Args&) -> JavaValue { return false; });
    logOnly(kBridge, "scheduleNotification", "(II" + s + s + "Z)V");
    logOnly(kBridge, "cancelNotification", "(I)V");
}

void DesktopFenwa::installSignInAndAnalytics() {
    const std::string s = S;
    answer(kBridge, "signInFacebook", "()V", [this](const Args&) -> JavaValue {
        later("desktop_sign_in", kAnswerDelay, [] {
            Java_com_vornix_fenwa_Fenwa_onFacebookSignInRsp(JavaString("desktop-facebook-user"),
                                                            JavaString("desktop-facebook-token"),
                                                            JavaString("Desktop Player"), JavaString(std::string()));
        });
        return std::monostate{};
    });
    answer(kBridge, "signInGoogle", "()V", [this](const Args&) -> JavaValue {
        later("desktop_sign_in", kAnswerDelay, [] {
            Java_com_vornix_fenwa_Fenwa_onGoogleSignInRsp(JavaString("desktop-google-user"),
                                                          JavaString("desktop-google-id-token"),
                                                          JavaString("Desktop Player"), JavaString(std::string()));
        });
        return std::monostate{};
    });
    logOnly(kBridge, "signOutFacebook", "()V");
    logOnly(kBridge, "signOutGoogle", "()V");
    // The reply carries an empty text, so the caller still hears back although no avatar is
    // loaded.
    answer(kBridge, "loadFacebookAvatar", "()V", [this](const Args&) -> JavaValue {
        later("desktop_avatar", kAnswerDelay,
              [] { Java_com_vornix_fenwa_Fenwa_onFacebookAvatarRsp(JavaString(std::string())); });
        return std::monostate{};
    });
    logOnly(kBridge, "share", "(I" + s + s + s + s + ")V");

    // Both event methods exist with one string and with two, and each form needs its own
    // registration.
    for (const char* method : {"onFirebaseEvent", "onThinkingEvent"}) {
        logOnly(kBridge, method, "(" + s + ")V");
        logOnly(kBridge, method, "(" + s + s + ")V");
    }
    logOnly(kBridge, "setFirebaseUserProperty", "(" + s + s + ")V");
    logOnly(kBridge, "onAdjustEvent", "(" + s + s + ")V");
    logOnly(kBridge, "onAdjustEvent", "(" + s + s + "D" + s + ")V");
    logOnly(kBridge, "showThinkingDeviceId", "()V");
}

// Plays the callbacks of an ad on timers. An interstitial reports showing after 0.5 s and closed
// after 0.5 + 1.0 = 1.5 s. A rewarded ad uses the same two times, with callbacks chosen by
// m_rewardOutcome.
void DesktopFenwa::showAd(int placement, const std::string& name) {
    engine::log("[DesktopJava] showAd %d %s", placement, name.c_str());
    if (!Java_com_vornix_ad_AdProvider_isRewardAd(placement)) {
        later("desktop_ad_start", kAdStartDelay, [] { Java_com_vornix_ad_AdProvider_onInterstitialShowing(); });
        later("desktop_ad_end", kAdStartDelay + kAdRunTime,
              [] { Java_com_vornix_ad_AdProvider_onInterstitialClosed(); });
        return;
    }
    // A failing video gets this one callback; neither a start nor a close follows it.
    if (m_rewardOutcome == RewardOutcome::Fail) {
        later("desktop_ad_start", kAdStartDelay, [] { Java_com_vornix_ad_AdProvider_onRewardAdFailed(); });
        return;
    }
    later("desktop_ad_start", kAdStartDelay, [] {
        // Started and showing are sent in the same step, in this order.
        Java_com_vornix_ad_AdProvider_onRewardAdStarted();
        Java_com_vornix_ad_AdProvider_onRewardAdShowing();
    });
    // The outcome is copied when the ad is requested, so a setRewardOutcome call during the ad
    // affects the next one and not this one.
    const bool complete = m_rewardOutcome == RewardOutcome::Complete;
    later("desktop_ad_end", kAdStartDelay + kAdRunTime, [complete] {
        // Completed is sent before closed. For CloseEarly closed comes alone, which is how the two
        // endings differ for the caller.
        if (complete)
            Java_com_vornix_ad_AdProvider_onRewardAdCompleted();
        Java_com_vornix_ad_AdProvider_onRewardAdClosed();
    });
}

void DesktopFenwa::installAds() {
    // Ready for every placement and whatever the reward outcome: with Fail, the failure shows only
    // after showAd.
    answer(kAds, "isAdReady", "(I)Z", [](const Args&) -> JavaValue { return true; });
    answer(kAds, "showAd", std::string("(I") + S + ")V", [this](const Args& args) -> JavaValue {
        showAd(integer(args, 0), text(args, 1));
        return std::monostate{};
    });
    logOnly(kAds, "startLoadInterstitial", "()V");
    answer(kAds, "showBannerAd", "()V", [this](const Args&) -> JavaValue {
        // Only the change from hidden to shown is reported; showing a banner that is already up
        // sends no callback. The flag is set at once, so isBannerShown is true 0.3 s before the
        // displayed callback arrives.
        const bool wasShown = m_bannerShown;
        m_bannerShown = true;
        if (!wasShown)
            later("desktop_banner", kAnswerDelay, [] { Java_com_vornix_ad_AdProvider_onBannerDisplayed(); });
        return std::monostate{};
    });
    answer(kAds, "hideBannerAd", "()V", [this](const Args&) -> JavaValue {
        // Clearing the flag lets the next showBannerAd report the banner again.
        m_bannerShown = false;
        return std::monostate{};
    });
    answer(kAds, "getBannerHeight", "()I", [](const Args&) -> JavaValue { return std::int32_t{kBannerHeightPixels}; });
    logOnly(kAds, "setGameLevel", "(I)V");
    answer(kAds, "isSubjectToGDPR", "()Z", [](const Args&) -> JavaValue { return false; });
    logOnly(kAds, "showGdprDialog", "(Z)V");
    logOnly(kAds, "enableShowGdpr", "()V");
    answer(kAds, "getAdLTV", "()D", [](const Args&) -> JavaValue { return 0.0; });
    answer(kAds, "getAdTop30Count", "()I", [](const Args&) -> JavaValue { return std::int32_t{0}; });
    answer(kAds, "isAdSdkInited", "()Z", [](const Args&) -> JavaValue { return true; });
    logOnly(kAds, "reportCpeEvents", std::string("(") + S + "I)V");
    logOnly(kAds, "showAdDebugUI", "()V");
}

}  // namespace host
