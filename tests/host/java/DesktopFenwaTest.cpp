/*
 * Drives the free functions of the Java bridge and the ad manager against the desktop answers,
 * then checks what comes back. The fixture installs those answers before each test. Some calls are
 * answered at once, such as the configs and zip entries. Ads and sign-in answer only after
 * simulated time has passed, so those tests issue a request and then step or advance the clock.
 * The remote config tests write a file into the writable directory and install again, since the
 * install in the set-up ran before that file existed.
 */
#include "host/java/DesktopFenwa.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "framework/platform/bridge/Fenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "services/AdManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RecordingAdListener.h"

#include <zip.h>
#include <nlohmann/json.hpp>

namespace {

using testing_support::RecordingAdListener;

// Shared fixture: each test begins with the desktop answers already registered.
class DesktopFenwaTest : public testing_support::EngineTest {
protected:
    // The base set-up runs first and the answers are installed on top of it, since a reset of the
    // engine takes installed answers away.
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
    }

    // Returns void because a fatal assertion needs that. A failed write ends only this helper, not
    // the calling test, but the test is still marked as failed.
    static void writeFile(const std::filesystem::path& path, const std::string& content) {
        ASSERT_TRUE(engine::FileUtils::shared()->writeStringToFile(content, path.string()));
    }
};

// Calls the operations with placeholder arguments and drops their results, because only the lookup
// matters here: each recorded call must have found a handler with its exact method name and
// signature.
TEST_F(DesktopFenwaTest, AnswersEveryOperationOfTheBridgeAndTheAdsClass) {
    using json = nlohmann::json;
    // Recording has to be on before the first call, as the list read at the end is what the test
    // judges.
    engine::JavaBridge::setRecording(true);
    (void)fenwa::getNetworkStatus(), (void)fenwa::getPackage(), (void)fenwa::getModel(), (void)fenwa::getOsVersion();
    (void)fenwa::getVersion(), (void)fenwa::getBuild(), (void)fenwa::getCountry(), (void)fenwa::getTimeZone();
    (void)fenwa::getChannel(), (void)fenwa::getFirebaseAnalyticsID(), (void)fenwa::getAdjustId();
    (void)fenwa::getGoogleAdId(), (void)fenwa::getScaledTouchSlop(), (void)fenwa::getLongPressTimeOut();
    (void)fenwa::getFreeDiskSpaceInBytes(), (void)fenwa::getDisplayCutout(), (void)fenwa::getIntConfig("x");
    (void)fenwa::getStringConfig("x");
    fenwa::showFirebaseInstallationToken(), fenwa::showFirebaseRemoteConfigs();
    fenwa::openMarket(), fenwa::openSetting(), fenwa::openNotificationSetting(), fenwa::openFbPage("a", "b");
    fenwa::openFbGroup("a", "b"), fenwa::openInstagram("a"), fenwa::rateInApp(), fenwa::rateApp();
    (void)fenwa::isAppInstalled("p"), fenwa::pickImage(), fenwa::saveImageToGallery("a", "b", "c");
    (void)fenwa::copyAssetToCache("a", "b"), (void)fenwa::readZipEntry("assets/none.zip", "e");
    fenwa::vibrate(), fenwa::vibrateOneShot(1, 2), fenwa::vibrateWaveform({1}, 0), fenwa::vibrateWaveform({1}, {2}, 0);
    fenwa::vibratePredefined(1), fenwa::performHapticFeedback(), fenwa::requestAndroidNotificationPermission();
    fenwa::getNotificationState([](bool) {}), fenwa::scheduleNotification(1, 2, "t", "b", true);
    fenwa::cancelNotification(1), fenwa::signIn(fenwa::kSocialFacebook), fenwa::signIn(fenwa::kSocialGoogle);
    fenwa::signOut(fenwa::kSocialFacebook), fenwa::signOut(fenwa::kSocialGoogle), fenwa::loadFacebookAvatar();
    fenwa::share(fenwa::kSocialFacebook, "a", "b", "c", "d"), fenwa::onFirebaseEvent("e");
    fenwa::onFirebaseEvent("e", json()), fenwa::setFirebaseUserProperty("p", "v"), fenwa::onAdjustEvent("t", json());
    fenwa::onAdjustEvent("t", "USD", 1.0, json()), fenwa::onThinkingEvent("e"), fenwa::onThinkingEvent("e", json());
    (void)fenwa::getThinkingDistinctId(), fenwa::showThinkingDeviceId();
    (void)fenwa::isAdReady(1), fenwa::showAd(1, "game_done"), fenwa::startLoadInterstitial(), fenwa::showBanner();
    fenwa::hideBanner(), (void)fenwa::getBannerHeight(), fenwa::setGameLevelForAd(3), (void)fenwa::isSubjectToGDPR();
    fenwa::showGdprDialog(true), fenwa::enableShowGdpr(), (void)fenwa::getAdLTV(), (void)fenwa::getAdTop30Count();
    (void)fenwa::isAdSdkInited(), fenwa::reportCpeEvents("c", 1), fenwa::showAdDebugUI();

    const auto calls = engine::JavaBridge::recordedCalls();
    // The lower bound keeps the loop below from passing on an empty or nearly empty record.
    EXPECT_GE(calls.size(), 70u);
    // The method and signature are printed on failure, so a missing overload can be told from its
    // siblings.
    for (const auto& call : calls) EXPECT_TRUE(call.found) << call.method << " " << call.signature;
    EXPECT_FALSE(logs().contains("Failed to find"));
}

TEST_F(DesktopFenwaTest, DeviceFactsAreFixedAndOnline) {
    EXPECT_EQ(fenwa::getVersion(), host::DesktopFenwa::kVersion);
    EXPECT_EQ(fenwa::getPackage(), host::DesktopFenwa::kPackage);
    // The network status is a code, so it is judged through isOffline rather than compared with a
    // number.
    EXPECT_FALSE(fenwa::isOffline(fenwa::getNetworkStatus()));
    EXPECT_EQ(fenwa::getTimeZone(), "UTC");
}

TEST_F(DesktopFenwaTest, RemoteDefaultsSwitchTheFeaturesOn) {
    EXPECT_NE(fenwa::getIntConfig("enable_tutorial"), 0);
    EXPECT_GE(fenwa::getIntConfig("revive_control"), 1);
    EXPECT_EQ(fenwa::getIntConfig("daily_task_open"), 1);
    EXPECT_EQ(fenwa::getStringConfig("rate_interval"), "3,10,30");
    // A key with no default reads as 0 or as empty text, so callers can't tell an unknown key from
    // one set to that value.
    EXPECT_EQ(fenwa::getIntConfig("unknown_key"), 0);
    EXPECT_EQ(fenwa::getStringConfig("unknown_key"), "");
}

// The file holds two keys. Those two take the file's values, while a key it leaves out still
// answers with its default.
TEST_F(DesktopFenwaTest, TheRemoteConfigFileOverridesKeyByKey) {
    writeFile(writableDir() / host::DesktopRemoteConfig::kFileName, R"({"revive_control": 3, "follow_us": "1,2"})");
    // Installed a second time because the file was written after the set-up had already installed
    // the answers.
    host::DesktopJavaSide::shared()->install();
    EXPECT_EQ(fenwa::getIntConfig("revive_control"), 3);
    EXPECT_EQ(fenwa::getStringConfig("follow_us"), "1,2");
    EXPECT_EQ(fenwa::getIntConfig("enable_tutorial"), 1) << "other keys keep their defaults";
}

TEST_F(DesktopFenwaTest, ABrokenRemoteConfigFileKeepsTheDefaults) {
    // The text is a JSON array cut off before its end, so parsing fails. The defaults must survive
    // and the failure must leave a line in the log.
    writeFile(writableDir() / host::DesktopRemoteConfig::kFileName, "[1, 2");
    host::DesktopJavaSide::shared()->install();
    EXPECT_EQ(fenwa::getIntConfig("enable_tutorial"), 1);
    EXPECT_TRUE(logs().contains("[RemoteConfig]"));
}

// Numbers and numeric strings both convert to int. Values outside -2147483648 to 2147483647 stop
// at the nearer limit: 1e308 and "99999999999" give the maximum, -3000000000 the minimum. In-range
// values lose their fraction, so 12.9 gives 12, and text is read up to the first character that is
// not part of the number, so "-7x" gives -7.
TEST_F(DesktopFenwaTest, IntegerConfigsBeyondTheIntRangeSaturateWithALog) {
    writeFile(writableDir() / host::DesktopRemoteConfig::kFileName,
              R"({"a": 1e308, "b": -3000000000, "c": "99999999999", "d": 2147483647, "e": 12.9, "f": "-7x"})");
    host::DesktopJavaSide::shared()->install();
    EXPECT_EQ(fenwa::getIntConfig("a"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum can't be
    // spelled as one negated int literal.
    EXPECT_EQ(fenwa::getIntConfig("b"), -2147483647 - 1);
    EXPECT_EQ(fenwa::getIntConfig("c"), 2147483647);
    EXPECT_TRUE(logs().contains("[RemoteConfig] a is out of the integer range"));
    EXPECT_TRUE(logs().contains("[RemoteConfig] c is out of the integer range"));
    // The largest int is itself in range: it is returned unchanged and must not be logged as
    // saturated.
    EXPECT_FALSE(logs().contains("[RemoteConfig] d is out"));
    EXPECT_EQ(fenwa::getIntConfig("d"), 2147483647);
    EXPECT_EQ(fenwa::getIntConfig("e"), 12);
    EXPECT_EQ(fenwa::getIntConfig("f"), -7);
}

// Plays three rewarded requests with three outcomes. The listener's record is never cleared, so
// the last comparison checks the order of all the answers as well as their text.
TEST_F(DesktopFenwaTest, RewardedVideosStartCompleteAndCloseAfterADelay) {
    RecordingAdListener listener;
    AdManager::shared()->addAdListener(&listener);
    AdManager::shared()->showRewarded(9);
    // One frame alone must not bring an answer: the result arrives later, not from within the
    // request.
    step();
    EXPECT_TRUE(listener.heard.empty()) << "nothing happens inside the request";
    // Covers the wait before the start and the running time, plus 0.2 seconds so that rounding to
    // whole frames can't leave the end just out of reach.
    advance(host::DesktopFenwa::kAdStartDelay + host::DesktopFenwa::kAdRunTime + 0.2f);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"received 9"});

    // Each outcome is set before its request, and time is advanced until that request has been
    // answered before the next outcome replaces it.
    host::DesktopFenwa::shared()->setRewardOutcome(host::DesktopFenwa::RewardOutcome::CloseEarly);
    AdManager::shared()->showRewarded(10);
    advance(2.0f);
    host::DesktopFenwa::shared()->setRewardOutcome(host::DesktopFenwa::RewardOutcome::Fail);
    AdManager::shared()->showRewarded(7);
    advance(2.0f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"received 9", "failed 10", "failed 7"}));
    // The listener lives on this test's stack and was registered by address, so it must be removed
    // before the test returns.
    AdManager::shared()->removeAdListener(&listener);
}

TEST_F(DesktopFenwaTest, InterstitialsShowAndClose) {
    RecordingAdListener listener;
    AdManager::shared()->addAdListener(&listener);
    // The request goes straight to the bridge, not through the ad manager, yet the manager's
    // listener hears both events: the answers come back by way of the manager.
    fenwa::showAd(1, "game_done");
    advance(2.0f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"showing", "closed"}));
    AdManager::shared()->removeAdListener(&listener);
}

// The server is a member, so it exists before the set-up runs and outlives the tear-down.
class DesktopFenwaServerTest : public DesktopFenwaTest {
protected:
    testing_support::LoopbackServer server;
};

// Follows a sign-in all the way: the bridge request, the delayed answer, and the HTTP request that
// carries the answered user id and token to the game server.
TEST_F(DesktopFenwaServerTest, SignInAnswersThroughTheNativeCallback) {
    // The game must point at the loopback server before the sign-in, or the bind request would not
    // arrive there.
    useGameServer(server.baseUrl());
    fenwa::signIn(fenwa::kSocialFacebook);
    advance(0.1f);
    // After 0.1 seconds no request may have been sent; the further second is enough for the
    // answer.
    EXPECT_TRUE(server.requests().empty()) << "the answer comes later";
    advance(1.0f);
    // The account store binds what the answer carried.
    ASSERT_TRUE(server.waitForRequests(1));
    // Indexing is valid because the fatal wait above ends the test if no request came.
    const auto request = server.requests()[0];
    EXPECT_EQ(request.path, "/api/user/bindFacebook");
    const auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body["uid"], "desktop-facebook-user");
    EXPECT_EQ(body["accessToken"], "desktop-facebook-token");
}

// Builds a real archive with one entry, then reads it through the bridge by an asset path.
TEST_F(DesktopFenwaTest, ZipEntriesOfPackageArchivesAreServed) {
    // With the asset root moved to the writable directory, "assets/pack.zip" names the archive
    // created below.
    engine::FileUtils::shared()->setAssetRoot(writableDir().string());
    const std::string archive = (writableDir() / "pack.zip").string();
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // The source refers to this buffer without copying it, and libzip reads it only when the
    // archive is closed, so the bytes must live until then.
    static const char kContent[] = "entry bytes";
    // The size leaves out the terminating zero, so the entry holds exactly 11 bytes. The last
    // argument, 0, tells libzip not to free the buffer.
    zip_source_t* source = zip_source_buffer(zip, kContent, sizeof kContent - 1, 0);
    // Once the entry is added, the archive owns the source and it must not be freed here.
    ASSERT_GE(zip_file_add(zip, "dir/e.bin", source, ZIP_FL_OVERWRITE), 0);
    // Closing is what writes the archive to disk, so it must come before the reads.
    ASSERT_EQ(zip_close(zip), 0);

    EXPECT_EQ(fenwa::readZipEntry("assets/pack.zip", "dir/e.bin").toString(), "entry bytes");
    // A missing entry in an existing archive gives null data, not an error.
    EXPECT_TRUE(fenwa::readZipEntry("assets/pack.zip", "missing").isNull());
    EXPECT_TRUE(fenwa::readZipEntry("assets/../pack.zip", "dir/e.bin").isNull());
    // The absolute path names the same file that answered above, so the null result comes from the
    // form of the path, not from a missing archive.
    EXPECT_TRUE(fenwa::readZipEntry(archive, "dir/e.bin").isNull()) << "only package archives";
}

}  // namespace
