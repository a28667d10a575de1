/*
 * Exercises the ad manager from both ends: tests call its show methods and play the callbacks that
 * the Java side would send, then read what reached Java, the listeners and Settings. Rewarded
 * videos are tested for their outcome, interstitials and the banner for the rules that hold them
 * back, and remote values for experiments that must be joined or reported only once. Time comes
 * from the engine's clock, so intervals pass by advancing it. Most tests use a recorder in place
 * of Java, while the banner tests use the desktop side because they need to ask whether the banner
 * is visible.
 */
#include "services/AdManager.h"

#include "engine/base/Clock.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "host/java/DesktopFenwa.h"
#include "meta/CoinManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/RecordingAdListener.h"

namespace {

using testing_support::JavaAnswer;
using testing_support::JavaSideRecorder;
using testing_support::RecordingAdListener;

constexpr const char* kBridge = "com/vornix/fenwa/Fenwa";
constexpr const char* kAds = "com/vornix/ad/FenwaAds";

class AdManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each of these names is registered with one and with two text arguments, because the two
        // signatures are separate Java methods.
        for (const char* m : {"onFirebaseEvent", "onAdjustEvent", "setFirebaseUserProperty"}) {
            java.handle(kBridge, m, "(Ljava/lang/String;)V");
            java.handle(kBridge, m, "(Ljava/lang/String;Ljava/lang/String;)V");
        }
        java.handle(kAds, "showAd", "(ILjava/lang/String;)V");
        java.handle(kAds, "isAdReady", "(I)Z");
        AdManager::shared()->addAdListener(&listener);
    }

    // The stand-in answers the same text for every remote key.
    void remoteText(const std::string& value) {
        JavaAnswer answer;
        answer.text = value;
        java.handle(kBridge, "getStringConfig", "(Ljava/lang/String;)Ljava/lang/String;", answer);
    }

    // The names keep the quotes that the recorder puts round text arguments, so expected values
    // carry them too.
    std::vector<std::string> firebaseEvents() const {
        std::vector<std::string> names;
        for (const auto& call : java.callsOf("onFirebaseEvent")) names.push_back(call.args[0]);
        return names;
    }

    JavaSideRecorder java;
    RecordingAdListener listener;
};

// The reward needs both steps: completion is only remembered, and closing then delivers it.
// Closing without completion counts as failed, and so does an outright failure. The second and
// third videos also show that the completion of the first does not carry over.
TEST_F(AdManagerTest, TheRewardComesOnCloseAfterCompletion) {
    AdManager* ads = AdManager::shared();
    ads->showRewarded(9);
    EXPECT_EQ(java.callsOf("showAd")[0].args, (std::vector<std::string>{"9", "\"revive\""}));
    ads->onRewardAdStarted();
    ads->onRewardAdShowing();
    ads->onRewardAdCompleted();
    EXPECT_TRUE(listener.heard.empty()) << "completion alone grants nothing";
    ads->onRewardAdClosed();
    EXPECT_EQ(listener.heard, std::vector<std::string>{"received 9"});

    ads->showRewarded(10);
    ads->onRewardAdStarted();
    ads->onRewardAdClosed();
    ads->showRewarded(7);
    ads->onRewardAdFailed();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"received 9", "failed 10", "failed 7"}));
}

TEST_F(AdManagerTest, AdEventsStampTheTimeAndInterstitialsReachListenersAndAnalytics) {
    AdManager* ads = AdManager::shared();
    // Moving the clock first separates the new stamp from the time at which the test began.
    engine::Clock::shared()->advance(100);
    ads->onInterstitialShowing();
    EXPECT_EQ(ads->getLastAdTime(), engine::Clock::shared()->wallSeconds());
    ads->onInterstitialClosed();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"showing", "closed"}));
    // The closing callback has already run by now, so this also shows that it sends no analytics
    // event of its own.
    EXPECT_EQ(firebaseEvents(), std::vector<std::string>{"\"Ad_total_interstitial_show\""});
    ads->removeAdListener(&listener);
    ads->onInterstitialClosed();
    EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(AdManagerTest, PlacementNames) {
    EXPECT_EQ(AdManager::shared()->getUnitName(0), "game_enter");
    // Placement numbers without a name give an empty text and not an error.
    EXPECT_EQ(AdManager::shared()->getUnitName(26), "game_spin_rv");
    EXPECT_EQ(AdManager::shared()->getUnitName(6), "");
    EXPECT_EQ(AdManager::shared()->getUnitName(24), "");
}

TEST_F(AdManagerTest, InterstitialsWaitForTheFirstGamesAndThePlacementsInterval) {
    // The stand-in answers every remote integer with the same value: "first_interstitial" and the interval
    // keys alike.
    remoteText("");
    java.handle(kAds, "startLoadInterstitial", "()V");
    struct Case {
        int remote;    // "first_interstitial" and every interval, in seconds
        int finished;  // "finish_count"
        int placement;
        float since;  // seconds since the last ad
        bool shown;
    };
    // Two gates must both open: enough finished games, then enough time since the last ad. With 60
    // as the remote value, 59 games are refused at any time, 60 games are refused after 30 s and
    // let through after 61 s. Since both gates share the value, the rows with -1 and 0 open the
    // first one even for a player with no finished game.
    const Case cases[] = {
        {60, 59, 1, 100.0f, false},  // one game short of the first interstitial
        {60, 60, 1, 30.0f, false},   // 30 s after the last ad of any kind
        {60, 60, 1, 61.0f, true},   {60, 60, 0, 61.0f, true},
        {60, 60, 7, 0.0f, true},    // a placement without an interval key waits for nothing but the first games
        {-1, 0, 0, 500.0f, false},  // an interval below 0 switches the placement off
        {-1, 0, 7, 0.0f, true},     {0, 0, 0, 0.0f, true},  // 0: no interval
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remote << " " << c.finished << " " << c.placement << " " << c.since);
        JavaAnswer answer;
        answer.i = c.remote;
        // Registering the method again replaces the answer of the previous row.
        java.handle(kBridge, "getIntConfig", "(Ljava/lang/String;)I", answer);
        Settings::set(Settings::kFinishCount, c.finished);
        AdManager* ads = AdManager::shared();
        // The start of a rewarded video stamps the last ad time too, which gives each row a known
        // point from which to count its seconds.
        ads->onRewardAdStarted();  // the last ad time is now
        engine::Clock::shared()->advance(c.since);
        // Cleared after the preparations, so that the calls and log lines checked below belong to
        // showInterstitial alone.
        java.clear();
        logs().clear();
        ads->showInterstitial(c.placement);
        const auto shows = java.callsOf("showAd");
        // This has to be an ASSERT, because the first recorded call is read next and there would
        // be none if the ad was wrongly refused.
        ASSERT_EQ(shows.size(), c.shown ? 1u : 0u);
        if (c.shown)
            EXPECT_EQ(shows[0].args[0], std::to_string(c.placement));
        EXPECT_EQ(logs().contains("[BaseAdManager]: freq ctrl"), !c.shown);
    }
}

// Without a stored first launch the count is 0. Otherwise it is the full days gone by plus one: 10
// s give 0 + 1 = 1, and two days and 5 s give 2 + 1 = 3.
TEST_F(AdManagerTest, InstalledDaysCountTheFirstDayAsOne) {
    EXPECT_EQ(AdManager::getInstalledDays(), 0);
    const auto now = static_cast<int>(engine::Clock::shared()->wallSeconds());
    Settings::set(Settings::kFirstLaunchTime, now - 10);
    EXPECT_EQ(AdManager::getInstalledDays(), 1);
    Settings::set(Settings::kFirstLaunchTime, now - 2 * 86400 - 5);
    EXPECT_EQ(AdManager::getInstalledDays(), 3);
}

// Asking for the banner is what joins the experiment: the call stores a flag, sends one event and
// sets the user property to the remote text. With "2,5" on the third day after installing, one
// finished game is not enough for the banner and four are.
TEST_F(AdManagerTest, BannerExperimentJoinsOnceAndHoldsTheBannerBack) {
    AdManager* ads = AdManager::shared();
    EXPECT_FALSE(ads->isBannerEnabled()) << "no finished game yet";
    remoteText("2,5");
    Settings::set(Settings::kFirstLaunchTime, static_cast<int>(engine::Clock::shared()->wallSeconds()) - 2 * 86400);
    Settings::set(Settings::kFinishCount, 1);
    // This answer is false like the one above, but here the call also joins the experiment.
    EXPECT_FALSE(ads->isBannerEnabled());
    EXPECT_TRUE(Settings::getBool("abTest_banner", false));
    EXPECT_EQ(firebaseEvents(), std::vector<std::string>{"\"exp_banner_join\""});
    EXPECT_EQ(java.callsOf("setFirebaseUserProperty")[0].args, (std::vector<std::string>{"\"exp_banner\"", "\"2,5\""}));
    Settings::set(Settings::kFinishCount, 4);
    EXPECT_TRUE(ads->isBannerEnabled());
    // Still one event: the stored flag keeps the second question from joining again.
    EXPECT_EQ(firebaseEvents().size(), 1u);
}

TEST_F(AdManagerTest, BannerWithoutAnExperimentIsOnFromTheFirstGame) {
    // This pair means no experiment, so the player is not marked as joined and a single finished
    // game turns the banner on.
    remoteText("-1,-1");
    Settings::set(Settings::kFinishCount, 1);
    EXPECT_TRUE(AdManager::shared()->isBannerEnabled());
    EXPECT_FALSE(Settings::getBool("abTest_banner", false));
    EXPECT_TRUE(firebaseEvents().empty());
}

TEST_F(AdManagerTest, AdNetworkTestValueIsReportedOnceAndNeverWithAComma) {
    AdManager* ads = AdManager::shared();
    remoteText("g7");
    ads->onFirebaseRemoteConfigFetched();
    // The second fetch brings the same value, which is already stored as used, and must not send
    // the event again.
    ads->onFirebaseRemoteConfigFetched();
    EXPECT_EQ(firebaseEvents(), std::vector<std::string>{"\"vexlo_ad_g7_join\""});
    EXPECT_EQ(Settings::getString("exp_used_vexlo_ad_test"), "g7");
    // The new value differs from the stored one, so only the comma can be what keeps it from being
    // reported.
    remoteText("a,b");
    ads->onFirebaseRemoteConfigFetched();
    EXPECT_EQ(firebaseEvents().size(), 1u);
}

/// Remembers the rotators at the moment it hears of a reward.
struct RotatorsAtReward : zorvan::exp::AdListener {
    // One entry for each reward heard, so the length also shows that all three videos paid out.
    std::vector<int> rotators;
    void onRewardReceived(int) override {
        // The count is read inside the callback on purpose. Reading it after the video would give
        // the same number whether the rotator was paid before or after the listeners were told.
        rotators.push_back(CoinManager::shared()->getCount(VirtualItemType::Rotate));
    }
};

TEST_F(AdManagerTest, TheExtraRotationsVideoPaysItsRotatorBeforeTheListenersHear) {
    AdManager* ads = AdManager::shared();
    RotatorsAtReward first;
    ads->removeAdListener(&listener);
    ads->addAdListener(&first);
    // Placement 15 goes first and lifts the count from 2 to 3. The other two must then leave it at
    // 3, which shows that the extra rotator belongs to that placement alone.
    for (int placement : {15, 9, 14}) {
        ads->showRewarded(placement);
        ads->onRewardAdStarted();
        ads->onRewardAdCompleted();
        ads->onRewardAdClosed();
    }
    // The listener is a local object and has to be withdrawn before the test returns.
    ads->removeAdListener(&first);
    EXPECT_EQ(first.rotators, (std::vector<int>{3, 3, 3}));  // 2 at the start, one for placement 15 only
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), 3);
}

class AdManagerBannerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Installed in place of the recorder, since these tests ask for the resulting state of the
        // banner and not for the calls made.
        host::DesktopFenwa::shared()->install();
    }
    static bool shown() { return host::DesktopFenwa::shared()->isBannerShown(); }
};

TEST_F(AdManagerBannerTest, TheBannerShowsOnlyWhenItsRulesAllowAndHidingAlwaysHides) {
    AdManager* ads = AdManager::shared();
    ads->showBanner();  // no finished game yet: the rules keep it off
    EXPECT_FALSE(shown());
    EXPECT_FALSE(ads->isBannerShowing());
    // The free function is checked beside the manager's own method, as the two must agree.
    EXPECT_FALSE(isBannerShowing());

    Settings::set(Settings::kFinishCount, 1);
    ads->showBanner();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(isBannerShowing());
    ads->hideBanner();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(isBannerShowing());

    // With no finished game the rules forbid the banner again, and showing it directly bypasses
    // the manager. Hiding must work all the same, so it may depend neither on the rules nor on the
    // manager having shown the banner itself.
    Settings::set(Settings::kFinishCount, 0);
    fenwa::showBanner();  // shown behind the manager's back
    ads->hideBanner();
    EXPECT_FALSE(shown());
}

}  // namespace
