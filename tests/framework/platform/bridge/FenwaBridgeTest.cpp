/*
 * Checks the C++ side of the bridge to Java: which class, method and signature the fenwa functions
 * call, with which arguments, and what they return with and without an answer. One table of
 * operations drives the main test, where fmt turns results into text so that functions of
 * different return types share one loop. The other tests cover functions that must stay off the
 * Java side, JSON parameters, and decisions made from an answer. A second fixture sets a view
 * scale, because cutout and banner sizes arrive in pixels and leave in design units.
 */
#include "framework/platform/bridge/Fenwa.h"

#include "engine/platform/JavaBridge.h"
#include "engine/scene/GLView.h"

#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>

namespace {

using testing_support::JavaAnswer;
using testing_support::JavaCall;
using testing_support::JavaSideRecorder;

// JNI's spelling of a String type. The semicolon belongs to it, so several can be joined without a
// separator. Class names below use slashes for the same reason: that is how JNI writes them.
constexpr const char* S = "Ljava/lang/String;";
constexpr const char* kBridge = "com/vornix/fenwa/Fenwa";
constexpr const char* kAds = "com/vornix/ad/FenwaAds";

// Builds a JNI method signature; args holds the parameter types run together. With s as the String
// type, sig(s + s, "V") describes a method that takes two Strings and returns nothing.
std::string sig(const std::string& args, const std::string& result) {
    std::string out = "(" + args + ")" + result;
    return out;
}

// The fmt overloads write a result in the form used by the zero and answered columns. Text gets
// outer quotes, so an empty text can be told from a void call, which shows as a dash. Quotes
// inside the text are not escaped, and the args column follows the same rule.
std::string fmt(const std::string& text) {
    return "\"" + text + "\"";
}
std::string fmt(bool value) {
    return value ? "true" : "false";
}
std::string fmt(int value) {
    return std::to_string(value);
}
std::string fmt(std::int64_t value) {
    return std::to_string(value);
}
// %g drops trailing zeros, so 1.5 prints as 1.5 and a zero prints as a plain 0, the same as an
// integer zero in the table.
std::string fmt(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}
std::string fmt(float value) {
    return fmt(static_cast<double>(value));
}
// Bytes are listed as decimal numbers: 7, 8 and 9 become [7,8,9], and data without bytes becomes
// [].
std::string fmt(const engine::Data& data) {
    std::string out = "[";
    for (std::size_t i = 0; i < data.getSize(); ++i) out += (i ? "," : "") + std::to_string(data.getBytes()[i]);
    return out + "]";
}

using Invoke = std::function<std::string()>;

// Wraps a function so that it runs only when the test invokes it, not while the table is built.
// The return type of f picks the fmt overload at compile time, so a function that starts returning
// another type may also change its expected text.
template <class F>
Invoke result(F f) {
    return [f] { return fmt(f()); };
}

// The counterpart of result for functions that return nothing. The dash gives the loop something
// to compare, so void functions need no branch of their own.
Invoke nothing(std::function<void()> f) {
    return [f] {
        f();
        return std::string("-");
    };
}

// One row of the table. The test registers className, method and signature as the Java side and
// afterwards compares the recorded call with the same three, so a row describes both the setup and
// the expectation. The name is only the label shown when a check fails, which is why overloads
// carry a suffix such as /2.
struct OperationCase {
    const char* name;
    Invoke invoke;
    const char* className;
    const char* method;
    // Java methods may share a name, as the two forms of vibrateWaveform do, so the signature is
    // needed to pick the right one.
    std::string signature;
    // Arguments in the order Java receives them, written as the recorder reports them: text with
    // quotes, numbers plain, arrays in brackets.
    std::vector<std::string> args;
    std::string zero;      // the result with no Java method
    std::string answered;  // the result when Java gives the standard answer
};

// One answer serves every row because each return type has its own field. The values are distinct
// and not zero, so a function that read the wrong field, or fell back to its zero value, would not
// match the answered column.
JavaAnswer standardAnswer() {
    JavaAnswer answer;
    answer.z = true;
    answer.i = 42;
    // This is 2 to the 40th, so an answer squeezed through 32 bits would come out wrong.
    answer.j = 1099511627776;
    answer.f = 1.5f;
    answer.d = 2.5;
    answer.text = "answer";
    answer.ints = std::vector<std::int32_t>{1, 2, 3, 4};
    answer.bytes = std::vector<unsigned char>{7, 8, 9};
    return answer;
}

// Builds the table anew on each call. Rows with a common shape go through the two lambdas below,
// and the others are written out in full. A new bridge function that makes a single Java call
// belongs here, with its zero value and its result for standardAnswer.
std::vector<OperationCase> operationCases() {
    using json = nlohmann::json;
    const std::string s = S;
    // For getters that take no arguments and return text from the main bridge class. f is a plain
    // function pointer, so a function with parameters cannot be passed here and needs a row with a
    // lambda.
    auto text = [](const char* n, std::string (*f)(), const char* m) {
        return OperationCase{n, result(f), kBridge, m, "()Ljava/lang/String;", {}, "\"\"", "\"answer\""};
    };
    // For calls without arguments or result. The Java method name doubles as the row's label, so
    // this suits functions named alike on both sides; showBanner, which calls showBannerAd, is
    // written out instead.
    auto voidCall = [](const char* cls, const char* m, std::function<void()> f) {
        return OperationCase{m, nothing(std::move(f)), cls, m, "()V", {}, "-", "-"};
    };
    return {
        text("getNetworkStatus", fenwa::getNetworkStatus, "getNetworkStatus"),
        text("getPackage", fenwa::getPackage, "getPackage"),
        text("getModel", fenwa::getModel, "getModel"),
        text("getOsVersion", fenwa::getOsVersion, "getOsVersion"),
        text("getVersion", fenwa::getVersion, "getVersion"),
        text("getBuild", fenwa::getBuild, "getBuild"),
        text("getCountry", fenwa::getCountry, "getCountry"),
        text("getTimeZone", fenwa::getTimeZone, "getTimeZone"),
        text("getChannel", fenwa::getChannel, "getChannel"),
        text("getFirebaseAnalyticsID", fenwa::getFirebaseAnalyticsID, "getFirebaseAnalyticsID"),
        text("getAdjustId", fenwa::getAdjustId, "getAdjustId"),
        text("getGoogleAdId", fenwa::getGoogleAdId, "getGoogleAdId"),
        text("getThinkingDistinctId", fenwa::getThinkingDistinctId, "getThinkingDistinctId"),
        {"getScaledTouchSlop", result(fenwa::getScaledTouchSlop), kBridge, "getScaledTouchSlop", "()F", {}, "0", "1.5"},
        {"getLongPressTimeOut",
         result(fenwa::getLongPressTimeOut),
         kBridge,
         "getLongPressTimeOut",
         "()I",
         {},
         "0",
         "42"},
        {"getFreeDiskSpaceInBytes",
         result(fenwa::getFreeDiskSpaceInBytes),
         kBridge,
         "getFreeDiskSpaceInBytes",
         "()J",
         {},
         "0",
         "1099511627776"},
        {"getIntConfig",
         result([] { return fenwa::getIntConfig("revive_control"); }),
         kBridge,
         "getIntConfig",
         sig(s, "I"),
         {"\"revive_control\""},
         "0",
         "42"},
        {"getStringConfig",
         result([] { return fenwa::getStringConfig("rate_interval"); }),
         kBridge,
         "getStringConfig",
         sig(s, s),
         {"\"rate_interval\""},
         "\"\"",
         "\"answer\""},
        voidCall(kBridge, "showFirebaseInstallationToken", fenwa::showFirebaseInstallationToken),
        voidCall(kBridge, "showFirebaseRemoteConfigs", fenwa::showFirebaseRemoteConfigs),

        {"openLink",
         nothing([] { fenwa::openLink("https://example.invalid/p"); }),
         kBridge,
         "openLink",
         sig(s, "V"),
         {"\"https://example.invalid/p\""},
         "-",
         "-"},
        voidCall(kBridge, "openSetting", fenwa::openSetting),
        voidCall(kBridge, "openNotificationSetting", fenwa::openNotificationSetting),
        {"openFbPage",
         nothing([] { fenwa::openFbPage("a", "b"); }),
         kBridge,
         "openFbPage",
         sig(s + s, "V"),
         {"\"a\"", "\"b\""},
         "-",
         "-"},
        {"openFbGroup",
         nothing([] { fenwa::openFbGroup("a", "b"); }),
         kBridge,
         "openFbGroup",
         sig(s + s, "V"),
         {"\"a\"", "\"b\""},
         "-",
         "-"},
        {"openInstagram",
         nothing([] { fenwa::openInstagram("c"); }),
         kBridge,
         "openInstagram",
         sig(s, "V"),
         {"\"c\""},
         "-",
         "-"},
        voidCall(kBridge, "rateInApp", fenwa::rateInApp),
        voidCall(kBridge, "rateApp", fenwa::rateApp),
        {"isAppInstalled",
         result([] { return fenwa::isAppInstalled("com.x"); }),
         kBridge,
         "isAppInstalled",
         sig(s, "Z"),
         {"\"com.x\""},
         "false",
         "true"},
        voidCall(kBridge, "pickImage", fenwa::pickImage),
        {"saveImageToGallery",
         nothing([] { fenwa::saveImageToGallery("a", "b", "c"); }),
         kBridge,
         "saveImageToGallery",
         sig(s + s + s, "V"),
         {"\"a\"", "\"b\"", "\"c\""},
         "-",
         "-"},
        {"copyAssetToCache",
         result([] { return fenwa::copyAssetToCache("a", "b"); }),
         kBridge,
         "copyAssetToCache",
         sig(s + s, "Z"),
         {"\"a\"", "\"b\""},
         "false",
         "true"},
        {"readZipEntry",
         result([] { return fenwa::readZipEntry("assets/p.zip", "e.json"); }),
         kBridge,
         "readZipEntry",
         "(Ljava/lang/String;Ljava/lang/String;)[B",
         {"\"assets/p.zip\"", "\"e.json\""},
         "[]",
         "[7,8,9]"},
        voidCall(kBridge, "vibrate", fenwa::vibrate),
        {"vibrateOneShot",
         nothing([] { fenwa::vibrateOneShot(5000000000L, 128); }),
         kBridge,
         "vibrateOneShot",
         "(JI)V",
         {"5000000000", "128"},
         "-",
         "-"},
        {"vibrateWaveform/2",
         nothing([] {
             // The third duration is 2 to the 32nd, which would turn into 0 if the elements were
             // narrowed to 32 bits on the way into the Java long array.
             fenwa::vibrateWaveform({10, 20, 4294967296L}, -1);
         }),
         kBridge,
         "vibrateWaveform",
         "([JI)V",
         {"[10,20,4294967296]", "-1"},
         "-",
         "-"},
        {"vibrateWaveform/3",
         nothing([] {
             // The additional list selects the overload whose signature has an int array between
             // the long array and the final int. Both lists have two entries here.
             fenwa::vibrateWaveform({10, 20}, {255, 0}, 1);
         }),
         kBridge,
         "vibrateWaveform",
         "([J[II)V",
         {"[10,20]", "[255,0]", "1"},
         "-",
         "-"},
        {"vibratePredefined",
         nothing([] { fenwa::vibratePredefined(2); }),
         kBridge,
         "vibratePredefined",
         "(I)V",
         {"2"},
         "-",
         "-"},
        voidCall(kBridge, "performHapticFeedback", fenwa::performHapticFeedback),
        {"requestAndroidNotificationPermission",
         nothing(fenwa::requestAndroidNotificationPermission),
         kBridge,
         "requestNotificationPermission",
         "()V",
         {},
         "-",
         "-"},
        {"isNotificationRejected",
         result(fenwa::isNotificationRejected),
         kBridge,
         "isNotificationRejected",
         "()Z",
         {},
         "false",
         "true"},
        {"scheduleNotification",
         nothing([] { fenwa::scheduleNotification(1, 3600, "T", "B", true); }),
         kBridge,
         "scheduleNotification",
         "(IILjava/lang/String;Ljava/lang/String;Z)V",
         {"1", "3600", "\"T\"", "\"B\"", "true"},
         "-",
         "-"},
        {"cancelNotification",
         nothing([] { fenwa::cancelNotification(4); }),
         kBridge,
         "cancelNotification",
         "(I)V",
         {"4"},
         "-",
         "-"},

        {"signIn(1)",
         nothing([] { fenwa::signIn(fenwa::kSocialFacebook); }),
         kBridge,
         "signInFacebook",
         "()V",
         {},
         "-",
         "-"},
        {"signIn(51)",
         nothing([] { fenwa::signIn(fenwa::kSocialGoogle); }),
         kBridge,
         "signInGoogle",
         "()V",
         {},
         "-",
         "-"},
        {"signOut(1)",
         nothing([] { fenwa::signOut(fenwa::kSocialFacebook); }),
         kBridge,
         "signOutFacebook",
         "()V",
         {},
         "-",
         "-"},
        {"signOut(51)",
         nothing([] { fenwa::signOut(fenwa::kSocialGoogle); }),
         kBridge,
         "signOutGoogle",
         "()V",
         {},
         "-",
         "-"},
        voidCall(kBridge, "loadFacebookAvatar", fenwa::loadFacebookAvatar),
        {"share",
         nothing([] { fenwa::share(fenwa::kSocialGoogle, "a", "b", "c", "d"); }),
         kBridge,
         "share",
         "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"51", "\"a\"", "\"b\"", "\"c\"", "\"d\""},
         "-",
         "-"},
        {"onFirebaseEvent/1",
         nothing([] { fenwa::onFirebaseEvent("Game_done"); }),
         kBridge,
         "onFirebaseEvent",
         sig(s, "V"),
         {"\"Game_done\""},
         "-",
         "-"},
        {"onFirebaseEvent/2",
         nothing([] {
             // The JSON object crosses as one String argument. The recorder adds only the outer
             // quotes, which is why the expected text has unescaped quotes inside.
             fenwa::onFirebaseEvent("Game_done", json{{"score", 12}});
         }),
         kBridge,
         "onFirebaseEvent",
         sig(s + s, "V"),
         {"\"Game_done\"", "\"{\"score\":12}\""},
         "-",
         "-"},
        {"setFirebaseUserProperty",
         nothing([] { fenwa::setFirebaseUserProperty("max_lv", "7"); }),
         kBridge,
         "setFirebaseUserProperty",
         sig(s + s, "V"),
         {"\"max_lv\"", "\"7\""},
         "-",
         "-"},
        {"onAdjustEvent/2",
         nothing([] {
             fenwa::onAdjustEvent("abc123", json{{"k", "v"}});
         }),
         kBridge,
         "onAdjustEvent",
         sig(s + s, "V"),
         {"\"abc123\"", "\"{\"k\":\"v\"}\""},
         "-",
         "-"},
        {"onAdjustEvent/4",
         nothing([] { fenwa::onAdjustEvent("abc123", "USD", 0.25, json()); }),
         kBridge,
         "onAdjustEvent",
         "(Ljava/lang/String;Ljava/lang/String;DLjava/lang/String;)V",
         {"\"abc123\"", "\"USD\"", "0.25", "\"\""},
         "-",
         "-"},
        {"onThinkingEvent/1",
         nothing([] { fenwa::onThinkingEvent("t"); }),
         kBridge,
         "onThinkingEvent",
         sig(s, "V"),
         {"\"t\""},
         "-",
         "-"},
        {"onThinkingEvent/2",
         nothing([] {
             // Parameters need not be an object: an array is turned into text in the same way.
             fenwa::onThinkingEvent("t", json::array({1, 2}));
         }),
         kBridge,
         "onThinkingEvent",
         sig(s + s, "V"),
         {"\"t\"", "\"[1,2]\""},
         "-",
         "-"},
        voidCall(kBridge, "showThinkingDeviceId", fenwa::showThinkingDeviceId),

        {"isAdReady", result([] { return fenwa::isAdReady(9); }), kAds, "isAdReady", "(I)Z", {"9"}, "false", "true"},
        {"showAd",
         nothing([] { fenwa::showAd(9, "revive"); }),
         kAds,
         "showAd",
         "(ILjava/lang/String;)V",
         {"9", "\"revive\""},
         "-",
         "-"},
        voidCall(kAds, "startLoadInterstitial", fenwa::startLoadInterstitial),
        {"showBanner", nothing(fenwa::showBanner), kAds, "showBannerAd", "()V", {}, "-", "-"},
        {"hideBanner", nothing(fenwa::hideBanner), kAds, "hideBannerAd", "()V", {}, "-", "-"},
        {"getBannerHeight", result(fenwa::getBannerHeight), kAds, "getBannerHeight", "()I", {}, "0", "42"},
        {"setGameLevelForAd",
         nothing([] { fenwa::setGameLevelForAd(12); }),
         kAds,
         "setGameLevel",
         "(I)V",
         {"12"},
         "-",
         "-"},
        {"isSubjectToGDPR", result(fenwa::isSubjectToGDPR), kAds, "isSubjectToGDPR", "()Z", {}, "false", "true"},
        {"showGdprDialog",
         nothing([] { fenwa::showGdprDialog(true); }),
         kAds,
         "showGdprDialog",
         "(Z)V",
         {"true"},
         "-",
         "-"},
        voidCall(kAds, "enableShowGdpr", fenwa::enableShowGdpr),
        {"getAdLTV", result(fenwa::getAdLTV), kAds, "getAdLTV", "()D", {}, "0", "2.5"},
        {"getAdTop30Count", result(fenwa::getAdTop30Count), kAds, "getAdTop30Count", "()I", {}, "0", "42"},
        {"isAdSdkInited", result(fenwa::isAdSdkInited), kAds, "isAdSdkInited", "()Z", {}, "false", "true"},
        {"reportCpeEvents",
         nothing([] { fenwa::reportCpeEvents("cpe", 3); }),
         kAds,
         "reportCpeEvents",
         "(Ljava/lang/String;I)V",
         {"\"cpe\"", "3"},
         "-",
         "-"},
        voidCall(kAds, "showAdDebugUI", fenwa::showAdDebugUI),
    };
}

class FenwaBridgeTest : public testing_support::EngineTest {};

// Runs each row twice, and the order matters. The first run has no such Java method registered and
// must give the zero value and a log entry; only then does the recorder supply the method, and the
// second run must pass its answer through. For getLongPressTimeOut that means 0 first and 42
// afterwards.
TEST_F(FenwaBridgeTest, EveryOperationCallsItsOneMethodAndGivesTheZeroValueWhenItIsMissing) {
    for (const OperationCase& c : operationCases()) {
        SCOPED_TRACE(c.name);
        // Without this, a message left by an earlier row would satisfy the check for this one.
        logs().clear();
        EXPECT_EQ(c.invoke(), c.zero);
        EXPECT_TRUE(logs().contains("Failed to find")) << "a missing method is logged";

        // Made inside the loop, so the count of one call below covers this row alone.
        JavaSideRecorder java;
        java.handle(c.className, c.method, c.signature, standardAnswer());
        EXPECT_EQ(c.invoke(), c.answered);
        // Has to stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(java.calls().size(), 1u);
        const JavaCall& call = java.calls().front();
        EXPECT_EQ(call.className, c.className);
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.signature);
        EXPECT_EQ(call.args, c.args);
    }
}

TEST_F(FenwaBridgeTest, LocalOperationsAnswerWithoutTheJavaSide) {
    // Recording has to be on before the first call, or the empty list at the end would prove
    // nothing.
    engine::JavaBridge::setRecording(true);
    int done = 0;
    // Counts finished requests. Three of the calls below pass it, and each has to run it once
    // before returning, so done ends at 3.
    auto count = [&done] { ++done; };
    EXPECT_FALSE(fenwa::isAttRequired());
    EXPECT_FALSE(fenwa::isAdTrackingDenied());
    EXPECT_FALSE(fenwa::isAdTrackingGlobalDenied());
    EXPECT_FALSE(fenwa::shouldRequestAdTrackingAuthorization());
    fenwa::requestAdTrackingAuthorization(count);
    fenwa::requestAttAuthorization(count);
    fenwa::requestNotificationAuthorization(count);
    // A null callback has to be accepted and simply not run.
    fenwa::requestAttAuthorization(nullptr);
    fenwa::openAppTrackingSettings();
    fenwa::openGlobalAdTracking();
    fenwa::requestAdTrackingLater();
    fenwa::initializeAd();
    fenwa::setDarkMode(true);
    fenwa::grantGdprConsent();
    fenwa::revokeGdprConsent();
    // This answer is separate from what signIn does: the table still expects signIn with
    // kSocialGoogle to reach signInGoogle.
    EXPECT_FALSE(fenwa::isSignInSupported(fenwa::kSocialGoogle));
    EXPECT_TRUE(fenwa::isSignInSupported(fenwa::kSocialFacebook));
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(engine::JavaBridge::recordedCalls().empty()) << "no Java method was looked up";
}

TEST_F(FenwaBridgeTest, OnlyTheExactWordOfflineIsOffline) {
    JavaSideRecorder java;
    // The near misses differ by case, by a trailing space or by an added letter, so a comparison
    // that ignored case, trimmed the text or looked only at the prefix would fail. Empty text,
    // which is also what a missing Java method gives, has to count as not offline.
    for (const char* status : {"offline", "Offline", "offline ", "", "wifi", "OFFLINE", "offlinex"}) {
        JavaAnswer answer;
        answer.text = status;
        // Registering the same method again replaces the previous answer, so a single recorder
        // serves all words.
        java.handle(kBridge, "getNetworkStatus", "()Ljava/lang/String;", answer);
        const std::string word = fenwa::getNetworkStatus();
        EXPECT_EQ(word, status) << "the word is passed on as it is";
        EXPECT_EQ(fenwa::isOffline(word), std::string(status) == "offline") << status;
    }
}

TEST_F(FenwaBridgeTest, AppleSignInCallsNothing) {
    JavaSideRecorder java;
    // The four methods are made available on purpose: a call sent to the wrong platform would then
    // be recorded and make the list below non-empty.
    for (const char* method : {"signInFacebook", "signInGoogle", "signOutFacebook", "signOutGoogle"}) {
        java.handle(kBridge, method, "()V");
    }
    fenwa::signIn(fenwa::kSocialApple);
    fenwa::signOut(fenwa::kSocialApple);
    // A number with no sign-in method behind it has to be ignored in the same way, not sent to
    // some default platform.
    fenwa::signIn(static_cast<fenwa::kSocialPlatform>(7));
    EXPECT_TRUE(java.calls().empty());
}

TEST_F(FenwaBridgeTest, JsonParametersTravelAsCompactUtf8Text) {
    using json = nlohmann::json;
    JavaSideRecorder java;
    java.handle(kBridge, "onFirebaseEvent", sig(std::string(S) + S, "V"));
    // The two forms of onAdjustEvent share a name and differ in signature, so each has to be
    // registered for its calls to be recorded.
    java.handle(kBridge, "onAdjustEvent", sig(std::string(S) + S, "V"));
    java.handle(kBridge, "onAdjustEvent", "(Ljava/lang/String;Ljava/lang/String;DLjava/lang/String;)V");

    fenwa::onFirebaseEvent("e", json());
    fenwa::onAdjustEvent("tok", json());
    fenwa::onAdjustEvent("tok", "USD", 1.0, json());
    // nlohmann keeps object keys sorted, so list comes before name in the expected text although
    // it is given second.
    json params = {{"name", "Zoë 漢字"}, {"list", {1, 2}}};
    fenwa::onFirebaseEvent("e", params);
    // The bytes 0xff and 0xfe cannot occur in UTF-8. By default nlohmann's dump() throws on them,
    // so the bridge has to choose another way of handling errors; the expected result drops both
    // bytes and keeps ok! along with the other members.
    params["bad"] = std::string("ok\xff\xfe!");
    fenwa::onFirebaseEvent("e", params);

    // The checks below pick calls by position, so they depend on the order of the five calls
    // above.
    ASSERT_EQ(java.calls().size(), 5u);
    EXPECT_EQ(java.calls()[0].args[1], "\"null\"") << "null parameters reach analytics as null";
    EXPECT_EQ(java.calls()[1].args[1], "\"\"") << "null parameters reach attribution as nothing";
    EXPECT_EQ(java.calls()[2].args[3], "\"\"");
    EXPECT_EQ(java.calls()[3].args[1], "\"{\"list\":[1,2],\"name\":\"Zoë 漢字\"}\"");
    EXPECT_EQ(java.calls()[4].args[1], "\"{\"bad\":\"ok!\",\"list\":[1,2],\"name\":\"Zoë 漢字\"}\"");
}

TEST_F(FenwaBridgeTest, OpenMarketOpensTheOwnStorePage) {
    JavaSideRecorder java;
    java.handle(kBridge, "openLink", sig(S, "V"));
    fenwa::openMarket();  // no getPackage on this Java side: empty package name
    JavaAnswer package;
    package.text = "com.vornix.game";
    // Added between the two calls: the second link has to contain the new name, so the package
    // name may not be kept from the first call.
    java.handle(kBridge, "getPackage", "()Ljava/lang/String;", package);
    fenwa::openMarket();
    auto links = java.callsOf("openLink");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].args, std::vector<std::string>{"\"market://details?id=\""});
    EXPECT_EQ(links[1].args, std::vector<std::string>{"\"market://details?id=com.vornix.game\""});
}

TEST_F(FenwaBridgeTest, NotificationStateAsksOnlyWhenSomeoneListens) {
    JavaSideRecorder java;
    JavaAnswer rejected;
    // Java reports whether notifications are rejected, while the callback gets whether they are
    // allowed, so true here has to arrive as false.
    rejected.z = true;
    java.handle(kBridge, "isNotificationRejected", "()Z", rejected);
    // With nobody to tell, the question is not even sent to Java.
    fenwa::getNotificationState(nullptr);
    EXPECT_TRUE(java.calls().empty());
    // Starts empty so that a callback that never ran can be told from one that delivered false.
    // The check follows directly, so the callback has to run before getNotificationState returns.
    std::optional<bool> allowed;
    fenwa::getNotificationState([&allowed](bool value) { allowed = value; });
    EXPECT_EQ(allowed, false);
    EXPECT_EQ(java.calls().size(), 1u);
}

TEST_F(FenwaBridgeTest, ReadZipEntryWithoutAnArrayIsEmpty) {
    JavaSideRecorder java;
    // The single recorded call below shows that the method was found, so the null data comes from
    // the absent array and not from a failed lookup.
    java.handle(kBridge, "readZipEntry", "(Ljava/lang/String;Ljava/lang/String;)[B");  // answers no array
    EXPECT_TRUE(fenwa::readZipEntry("assets/a.zip", "x").isNull());
    EXPECT_EQ(java.calls().size(), 1u);
}

}  // namespace

namespace {

// Base for tests of sizes that Java reports in pixels. useScale installs a view whose window is a
// chosen multiple of the design size, so the expected division is known exactly.
class FenwaScaleTest : public testing_support::EngineTest {
protected:
    // Both sides grow by the same factor, so ShowAll, which takes the smaller of the two ratios,
    // gives exactly that factor. A scale of 2 makes a window of 1500 by 2668 for the 750 by 1334
    // design. The view has to be set before the first size is read.
    void useScale(float scale) {
        engine::GLView* view = engine::GLView::create("tarnesk", engine::Size(750 * scale, 1334 * scale));
        view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
        ASSERT_FLOAT_EQ(director()->getScaleY(), scale);
    }
};

TEST_F(FenwaScaleTest, DisplayCutoutIsAskedOncePerProcessAndScaledToDesignUnits) {
    useScale(2.0f);
    int asked = 0;
    // Registered directly on the engine's support class, with a lambda that counts how often Java
    // is asked.
    engine::JavaBridge::registerStaticMethod(engine::JavaBridge::kEngineSupportClass, "getSafeInsets", "()[I",
                                             [&asked](const std::vector<engine::JavaValue>&) -> engine::JavaValue {
                                                 ++asked;
                                                 return engine::JavaIntArray(std::vector<std::int32_t>{40, 10, 20, 88});
                                             });
    // The insets 40, 10, 20 and 88 are halved by the scale of 2 and keep their order.
    const std::array<float, 4> expected{20.0f, 5.0f, 10.0f, 44.0f};
    EXPECT_EQ(fenwa::getDisplayCutout(), expected);
    EXPECT_EQ(fenwa::getDisplayCutout(), expected);
    // The second read has to come from the kept result. A change of insets or scale after the
    // first read is therefore not seen.
    EXPECT_EQ(asked, 1);
}

TEST_F(FenwaScaleTest, WithoutInsetsTheCutoutIsZeroForGood) {
    const std::array<float, 4> zeros{0.0f, 0.0f, 0.0f, 0.0f};
    // This read comes before the method exists, so zeros are what gets kept. The insets registered
    // next must not show up, which means a first read made too early fixes the result.
    EXPECT_EQ(fenwa::getDisplayCutout(), zeros);
    engine::JavaBridge::registerStaticMethod(engine::JavaBridge::kEngineSupportClass, "getSafeInsets", "()[I",
                                             [](const std::vector<engine::JavaValue>&) -> engine::JavaValue {
                                                 return engine::JavaIntArray(std::vector<std::int32_t>{1, 2, 3, 4});
                                             });
    EXPECT_EQ(fenwa::getDisplayCutout(), zeros) << "the missing answer is kept for the process";
}

TEST_F(FenwaScaleTest, AShortInsetArrayLeavesTheRestAtZero) {
    engine::JavaBridge::registerStaticMethod(engine::JavaBridge::kEngineSupportClass, "getSafeInsets", "()[I",
                                             [](const std::vector<engine::JavaValue>&) -> engine::JavaValue {
                                                 // Only the first of four values is given. The
                                                 // missing ones must become zero without reading past
                                                 // the end of the array, and with no scale set here
                                                 // the 30 is expected unchanged.
                                                 return engine::JavaIntArray(std::vector<std::int32_t>{30});
                                             });
    const std::array<float, 4> expected{30.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(fenwa::getDisplayCutout(), expected);
}

TEST_F(FenwaScaleTest, BannerHeightIsInDesignUnits) {
    useScale(2.0f);
    JavaSideRecorder java;
    JavaAnswer pixels;
    pixels.i = 100;
    java.handle(kAds, "getBannerHeight", "()I", pixels);
    // 100 pixels at a scale of 2 make 50 design units. In the operation table no scale is set, so
    // there the 42 from Java comes back as 42.
    EXPECT_FLOAT_EQ(fenwa::getBannerHeight(), 50.0f);
}

}  // namespace
