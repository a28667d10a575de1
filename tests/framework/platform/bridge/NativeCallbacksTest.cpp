/*
 * Calls the exported Java_com_vornix_* functions directly, with JavaString for text and
 * std::nullopt for a Java null, and checks what they answer or which native object they drive. The
 * answers come from shared state such as Settings, the account store and the ad manager, so a test
 * first puts that state in place and then calls. Calls that report something are checked at the
 * far end: the event queue, a registered listener or handler, the log, or the requests that arrive
 * at a loopback server. The sign-in test needs that server and so has a fixture of its own.
 */
#include "framework/platform/bridge/NativeCallbacks.h"

#include "app/DeeplinkHelper.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "framework/platform/storage/Settings.h"
#include "online/AccountStore.h"
#include "services/AdManager.h"
#include "services/PKStats.h"
#include "services/Stats.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/LoopbackServer.h"

#include <nlohmann/json.hpp>

#include <map>

namespace {

using json = nlohmann::json;
using engine::JavaString;
using testing_support::LoopbackServer;

class NativeCallbacksTest : public testing_support::EngineTest {};

TEST_F(NativeCallbacksTest, ValueQuestionsOnAFreshInstall) {
    EXPECT_TRUE(Java_com_vornix_fenwa_Fenwa_isMusicOn());
    // Signed out, the token is an empty text and not null, unlike the attribution token further
    // down, which is null when there is none.
    EXPECT_EQ(Java_com_vornix_fenwa_Fenwa_getUserToken(), JavaString(""));
    EXPECT_EQ(Java_com_vornix_fenwa_Fenwa_getUserId(), 0);
    EXPECT_FALSE(Java_com_vornix_fenwa_Fenwa_shouldReportFacebook());
    // The switch is turned off after it has already been read once, so the second answer also
    // shows that the setting is looked up again and not remembered from the first call.
    Settings::set(Settings::kMusicOn, false);
    EXPECT_FALSE(Java_com_vornix_fenwa_Fenwa_isMusicOn());
}

TEST_F(NativeCallbacksTest, TheAccountAnswersTokenAndId) {
    // The account is kept as a MessagePack map in the file "guid" in the writable directory.
    auto bytes = json::to_msgpack(json{{"id", 41}, {"token", "session-tk"}});
    ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()),
                                                             (writableDir() / "guid").string()));
    // Has to follow the write: the store may already hold an empty account, and loadData() makes
    // it read the file again.
    AccountStore::shared()->loadData();
    EXPECT_EQ(Java_com_vornix_fenwa_Fenwa_getUserToken(), JavaString("session-tk"));
    EXPECT_EQ(Java_com_vornix_fenwa_Fenwa_getUserId(), 41);
}

TEST_F(NativeCallbacksTest, AttributionTokenIsNullForAnUnknownName) {
    // The expected token is taken from getAdjustKey(), so the test holds as long as both agree and
    // need not change when a token does.
    EXPECT_EQ(Java_com_vornix_fenwa_Fenwa_getAdjustEventToken(JavaString("Game_done")),
              JavaString(getAdjustKey("Game_done")));
    EXPECT_EQ(Java_com_vornix_fenwa_Fenwa_getAdjustEventToken(JavaString("Db_error")), std::nullopt);
    EXPECT_EQ(Java_com_vornix_fenwa_Fenwa_getAdjustEventToken(std::nullopt), std::nullopt);
}

TEST_F(NativeCallbacksTest, RevenueReportIsAnsweredOncePerKeyWithinTheDays) {
    // Day 3 against a limit of 3 still counts, so the limit is inclusive; day 4 further down is
    // the first one outside it.
    Settings::set(Settings::kActiveDayCount, 3);
    EXPECT_TRUE(Java_com_vornix_fenwa_Fenwa_shouldReportAdRevenueWithinNDays(JavaString("rev_3d"), 3));
    // The first true used up "rev_3d", so the same question is now refused although the day still
    // fits.
    EXPECT_FALSE(Java_com_vornix_fenwa_Fenwa_shouldReportAdRevenueWithinNDays(JavaString("rev_3d"), 3));
    // Keys are used up separately: "rev_7d" is still free, and day 3 lies within 7.
    EXPECT_TRUE(Java_com_vornix_fenwa_Fenwa_shouldReportAdRevenueWithinNDays(JavaString("rev_7d"), 7));

    Settings::set(Settings::kActiveDayCount, 4);
    // A key not asked for before, so the refusal can come from the day count alone (4 is more than
    // 3).
    EXPECT_FALSE(Java_com_vornix_fenwa_Fenwa_shouldReportAdRevenueWithinNDays(JavaString("rev_other"), 3));
    // The used-up mark is a boolean setting stored under the key itself.
    EXPECT_FALSE(Settings::getBool("rev_other", false)) << "nothing is written past the days";
}

// Five reports go in and two come out: broken JSON and null parameters drop the whole event and
// leave its name in the log, and "Shop_show" is not queued either.
TEST_F(NativeCallbacksTest, OwnServerRelaysQueueEventsAndDropBadJson) {
    Java_com_vornix_fenwa_Fenwa_reportPKEvent(JavaString("Game_java"));
    Java_com_vornix_fenwa_Fenwa_reportPKEventWithParams(JavaString("Game_params"), JavaString(R"({"a":1})"));
    Java_com_vornix_fenwa_Fenwa_reportPKEventWithParams(JavaString("Game_bad"), JavaString("{not json"));
    Java_com_vornix_fenwa_Fenwa_reportPKEventWithParams(JavaString("Game_null"), std::nullopt);
    Java_com_vornix_fenwa_Fenwa_reportPKEvent(JavaString("Shop_show"));
    const auto queued = zorvan::PKStats::queuedEvents();
    // Stops here on a wrong count, because the lines below index into the queue.
    ASSERT_EQ(queued.size(), 2u);
    // The comparison is exact, so an event without parameters must have no "params" entry at all,
    // not an empty one.
    EXPECT_EQ(queued[0], (json{{"eventType", "Game_java"}}));
    EXPECT_EQ(queued[1], (json{{"eventType", "Game_params"}, {"params", {{"a", 1}}}}));
    EXPECT_TRUE(logs().contains("Game_bad"));
    EXPECT_TRUE(logs().contains("Game_null"));
}

TEST_F(NativeCallbacksTest, AttributedDeepLinkIsStored) {
    // The address is stored as it came, query included; nothing is cut off or decoded.
    Java_com_vornix_fenwa_Fenwa_setAdjustDeeplink(JavaString("https://x.invalid/ads_postpone?banner_days=2"));
    EXPECT_EQ(Settings::getString("adjust_deeplink"), "https://x.invalid/ads_postpone?banner_days=2");
}

TEST_F(NativeCallbacksTest, OpenedLinksGoToTheDeepLinkDispatcher) {
    struct Handler : IntentHandler {
        std::vector<std::string> seen;
        bool handleIntent(const std::string& url) override {
            seen.push_back(url);
            return true;
        }
    } handler;
    IntentDispatcher::addHandler(&handler);
    Java_com_vornix_fenwa_Fenwa_openUrl(JavaString("https://x.invalid/b/TOKEN"));
    IntentDispatcher::processCachedUrl();
    // Sent after processCachedUrl() with no second call to it: from then on a link reaches the
    // handler straight from openUrl().
    Java_com_vornix_fenwa_Fenwa_openUrl(JavaString("https://x.invalid/openMarket"));
    EXPECT_EQ(handler.seen, (std::vector<std::string>{"https://x.invalid/b/TOKEN", "https://x.invalid/openMarket"}));
}

// The server outlives the fixture's shut-down of the HTTP client, so no kept-alive connection holds it up.
class NativeCallbacksServerTest : public NativeCallbacksTest {
protected:
    // A member is destroyed only after TearDown() has run, which gives the order described above.
    LoopbackServer server;
};

TEST_F(NativeCallbacksServerTest, SignInAnswersReachTheAccountStoreArgumentByArgument) {
    server.on("POST", "/api/user/bindFacebook", LoopbackServer::Reply::with(200, "{}"));
    server.on("POST", "/api/user/bindGoogle", LoopbackServer::Reply::with(200, "{}"));
    // Must come before the sign-in calls, since they send to whatever game server is set.
    useGameServer(server.baseUrl());

    // The four texts come in the order user id, access token, name, picture.
    Java_com_vornix_fenwa_Fenwa_onFacebookSignInRsp(JavaString("fb-uid"), JavaString("fb-access-token"),
                                                    JavaString("Ann"), JavaString("https://x.invalid/ann.png"));
    // Only the second is read: the ID token.
    Java_com_vornix_fenwa_Fenwa_onGoogleSignInRsp(JavaString("g-first"), JavaString("g-id-token"),
                                                  JavaString("g-third"), JavaString("g-fourth"));
    ASSERT_TRUE(server.waitForRequests(2));
    // Keyed by path because the two requests are independent and may arrive in either order.
    std::map<std::string, json> bodies;
    for (const auto& request : server.requests()) bodies[request.path] = json::parse(request.body);
    EXPECT_EQ(bodies["/api/user/bindFacebook"], (json{{"uid", "fb-uid"},
                                                      {"name", "Ann"},
                                                      {"avatar", "https://x.invalid/ann.png"},
                                                      {"accessToken", "fb-access-token"}}));
    EXPECT_EQ(bodies["/api/user/bindGoogle"], (json{{"idToken", "g-id-token"}}));

    // An empty user id, access token or ID token is a failed sign-in that asks the server nothing.
    Java_com_vornix_fenwa_Fenwa_onFacebookSignInRsp(JavaString(""), JavaString("tk"), JavaString("n"), std::nullopt);
    // A null text counts as empty here, so a missing access token fails just as the empty user id
    // above does.
    Java_com_vornix_fenwa_Fenwa_onFacebookSignInRsp(JavaString("uid"), std::nullopt, JavaString("n"), std::nullopt);
    Java_com_vornix_fenwa_Fenwa_onGoogleSignInRsp(JavaString("a"), std::nullopt, JavaString("c"), JavaString("d"));
    // One log line for each of the three refused calls.
    EXPECT_EQ(logs().count("sign-in failed"), 3u);
    // The avatar answer is not a sign-in: it adds no failure line and, as the last check shows, no
    // request.
    Java_com_vornix_fenwa_Fenwa_onFacebookAvatarRsp(JavaString("https://x.invalid/p.png"));
    EXPECT_EQ(logs().count("sign-in failed"), 3u);
    // Lets time pass so that a request sent by mistake could still arrive; the count must stay at
    // the 2 from above.
    advance(0.5f);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(NativeCallbacksTest, AdProgressReachesTheAdManager) {
    testing_support::JavaSideRecorder java;
    // The descriptor stands for a method that takes an int and a String and returns nothing.
    java.handle("com/vornix/ad/FenwaAds", "showAd", "(ILjava/lang/String;)V");
    struct Listener : zorvan::exp::AdListener {
        std::vector<std::string> heard;
        void onRewardReceived(int p) override { heard.push_back("received " + std::to_string(p)); }
        void onRewardFailed(int p) override { heard.push_back("failed " + std::to_string(p)); }
    } listener;
    AdManager::shared()->addAdListener(&listener);
    // The ad callbacks carry no placement, so the 12 and the 9 the listener hears can only be
    // those given to showRewarded().
    AdManager::shared()->showRewarded(12);
    Java_com_vornix_ad_AdProvider_onRewardAdStarted();
    Java_com_vornix_ad_AdProvider_onRewardAdShowing();
    Java_com_vornix_ad_AdProvider_onRewardAdCompleted();
    // Started, showing, completed and closed together yield a single "received 12"; closing after
    // completion adds no failure.
    Java_com_vornix_ad_AdProvider_onRewardAdClosed();
    AdManager::shared()->showRewarded(9);
    Java_com_vornix_ad_AdProvider_onRewardAdFailed();
    // Interstitial and banner progress must leave the reward listener silent, so these three calls
    // add nothing to the list.
    Java_com_vornix_ad_AdProvider_onInterstitialShowing();
    Java_com_vornix_ad_AdProvider_onInterstitialClosed();
    Java_com_vornix_ad_AdProvider_onBannerDisplayed();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"received 12", "failed 9"}));
    // The listener lives on this function's stack and is registered by address, so it has to be
    // taken out before the function ends.
    AdManager::shared()->removeAdListener(&listener);
}

TEST_F(NativeCallbacksTest, RewardedPlacementsAreThoseAboveFive) {
    // 5 and 6 sit on either side of the border; a negative placement is not rewarded either.
    EXPECT_FALSE(Java_com_vornix_ad_AdProvider_isRewardAd(5));
    EXPECT_TRUE(Java_com_vornix_ad_AdProvider_isRewardAd(6));
    EXPECT_FALSE(Java_com_vornix_ad_AdProvider_isRewardAd(-1));
}

TEST_F(NativeCallbacksTest, AdsQuestionsAnswerFromTheAdManager) {
    EXPECT_TRUE(Java_com_vornix_ad_FenwaAds_isAdEnabled());
    EXPECT_FALSE(Java_com_vornix_ad_FenwaAds_isBannerAdEnabled()) << "no finished game yet";
    EXPECT_EQ(Java_com_vornix_ad_FenwaAds_getInstalledDays(), 0);
    Settings::set(Settings::kLoginDays, 5);
    EXPECT_EQ(Java_com_vornix_ad_FenwaAds_getUserLoginDays(), 5);
    // No remote configuration at all: "first_interstitial" reads 0, so loading is allowed.
    EXPECT_TRUE(Java_com_vornix_ad_FenwaAds_isLoadInterstitialAdEnabled());
}

TEST_F(NativeCallbacksTest, PrivacyAddressComesFromTheSettings) {
    useAppSettings(json{{"privacy_url", "https://legal.example.invalid/privacy-v3.html"}}.dump());
    EXPECT_EQ(Java_com_vornix_fenwa_Fenwa_getPrivacyUrl(), JavaString("https://legal.example.invalid/privacy-v3.html"));
}

TEST_F(NativeCallbacksTest, PickedAndSavedPicturesReachListenersDuringTheCall) {
    std::string pickedPath;
    // Starts at -1 because 0 is a real status, so an event that never arrived cannot pass for one
    // with status 0.
    int pickedStatus = -1;
    int savedStatus = -1;
    auto* dispatcher = director()->getEventDispatcher();
    // The event carries a pointer to an ImagePickedRecord. The listener copies the fields out
    // during the dispatch and keeps no pointer to it.
    dispatcher->addCustomEventListener(kImagePickerEvent, [&](engine::EventCustom* event) {
        const auto* record = static_cast<const ImagePickedRecord*>(event->getUserData());
        pickedPath = record->path;
        pickedStatus = record->status;
    });
    // This event carries a bare int32, not a record, so each listener's cast has to match the name
    // it is registered under.
    dispatcher->addCustomEventListener(kImageSaveEvent, [&](engine::EventCustom* event) {
        savedStatus = *static_cast<const std::int32_t*>(event->getUserData());
    });

    Java_com_vornix_fenwa_Fenwa_onImagePicked(JavaString("/tmp/pick.png"), 0);
    EXPECT_EQ(pickedPath, "/tmp/pick.png");  // synchronous: no step needed
    EXPECT_EQ(pickedStatus, 0);
    Java_com_vornix_fenwa_Fenwa_onImagePicked(JavaString(), 2);  // a null path reads as empty
    EXPECT_EQ(pickedPath, "");
    EXPECT_EQ(pickedStatus, 2);
    Java_com_vornix_fenwa_Fenwa_onImageSaved(1);
    EXPECT_EQ(savedStatus, 1);

    dispatcher->removeCustomEventListeners(kImagePickerEvent);
    // With the listener gone, pickedPath keeps the empty text from the null pick; "/tmp/other.png"
    // must not show up in it.
    Java_com_vornix_fenwa_Fenwa_onImagePicked(JavaString("/tmp/other.png"), 0);
    EXPECT_EQ(pickedPath, "");
}

}  // namespace
