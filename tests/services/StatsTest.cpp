/*
 * Follows one event from Stats::onEvent to its three destinations: Firebase analytics and Adjust
 * attribution, both through the Java side, and the own server's queue in PKStats. Each destination
 * gets its own version of the event. Analytics receives the name with all parameters merged,
 * attribution only a token from a fixed table and at times a revenue amount, and the queue only
 * names that pass its prefix filter. Common parameters are shared state that stays in force for
 * later events until it is cleared.
 */
#include "services/Stats.h"

#include "services/PKStats.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"

#include <nlohmann/json.hpp>

#include <set>

namespace {

using json = nlohmann::json;
using testing_support::JavaSideRecorder;

constexpr const char* kBridge = "com/vornix/fenwa/Fenwa";

class StatsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        java.handle(kBridge, "onFirebaseEvent", "(Ljava/lang/String;)V");
        java.handle(kBridge, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
        java.handle(kBridge, "onAdjustEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
        // The longer form carries revenue: token, currency, the amount as a double and a last
        // text. Ordinary events use the two-text form above.
        java.handle(kBridge, "onAdjustEvent", "(Ljava/lang/String;Ljava/lang/String;DLjava/lang/String;)V");
        java.handle(kBridge, "setFirebaseUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V");
    }

    // Puts a text in the form in which the recorder keeps arguments: quotes on the outside, with
    // quotes inside left unescaped.
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }

    JavaSideRecorder java;
};

TEST_F(StatsTest, AttributionTableHasDistinctSixCharacterTokens) {
    std::set<std::string> tokens;
    for (const char* name :
         {"Level_clear", "Level_clear_100", "Day_7_retention", "Game_done", "Game_finish_30",
          "Ad_total_interstitial_show", "Ad_tangram_coin_video_end", "Ad_revive_show", "Shop_try_now_click",
          "AdLTV_OneDay_Top60Percent", "Ad_Impression_Revenue", "total_ads_revenue_fb", "Total_Ads_Revenue_n"}) {
        const char* token = getAdjustKey(name);
        // The check for null must stop the test here, because building a std::string from a null
        // pointer is undefined.
        ASSERT_NE(token, nullptr) << name;
        EXPECT_EQ(std::string(token).size(), 6u);
        for (char c : std::string(token)) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        tokens.insert(token);
    }
    // Thirteen names went in, so a set of thirteen means that no two of them share a token.
    EXPECT_EQ(tokens.size(), 13u);
    // Names without a token and a null name both give null, which callers have to check for.
    EXPECT_EQ(getAdjustKey("Db_error"), nullptr);
    EXPECT_EQ(getAdjustKey("Total_ads_revenue_fb"), nullptr) << "names match exactly";
    EXPECT_EQ(getAdjustKey(nullptr), nullptr);
}

TEST_F(StatsTest, AnEventReachesAnalyticsTheOwnServerAndAttribution) {
    Stats::onEvent("Game_done");
    // Two Java calls, analytics before attribution. The own server's copy does not go through Java
    // and is looked up in the queue below.
    ASSERT_EQ(java.calls().size(), 2u);
    EXPECT_EQ(java.calls()[0].method, "onFirebaseEvent");
    EXPECT_EQ(java.calls()[0].args, std::vector<std::string>{"\"Game_done\""});
    EXPECT_EQ(java.calls()[1].method, "onAdjustEvent");
    EXPECT_EQ(java.calls()[1].args, (std::vector<std::string>{quoted(getAdjustKey("Game_done")), "\"\""}));
    ASSERT_EQ(zorvan::PKStats::queuedEvents().size(), 1u);
    // An event without parameters is queued without a "params" key, not with an empty one.
    EXPECT_EQ(zorvan::PKStats::queuedEvents()[0], (json{{"eventType", "Game_done"}}));
}

TEST_F(StatsTest, AnEventWithoutATokenNeverReachesAttribution) {
    // The analytics call is still made, so a missing token or a refused name affects only the
    // destination concerned.
    Stats::onEvent("Db_error", json{{"code", 1}});
    EXPECT_TRUE(java.callsOf("onAdjustEvent").empty());
    EXPECT_EQ(java.callsOf("onFirebaseEvent").size(), 1u);
    EXPECT_TRUE(zorvan::PKStats::queuedEvents().empty()) << "the own server's filter keeps it out";
}

// On a clash the common value replaces the event's own: exp_id arrives as 3 although the event
// said 9, while lv passes through untouched. The expected texts list keys alphabetically, since
// nlohmann::json keeps its objects sorted.
TEST_F(StatsTest, CommonParametersAreMergedAndWin) {
    Stats::addCommonParameters(json{{"exp_id", 3}, {"exp_group", "b"}});
    Stats::onEvent("Game_done");
    Stats::onEvent("Level_clear", json{{"exp_id", 9}, {"lv", 2}});

    auto firebase = java.callsOf("onFirebaseEvent");
    ASSERT_EQ(firebase.size(), 2u);
    EXPECT_EQ(firebase[0].args[1], quoted(R"({"exp_group":"b","exp_id":3})"));
    EXPECT_EQ(firebase[1].args[1], quoted(R"({"exp_group":"b","exp_id":3,"lv":2})"));
    auto adjust = java.callsOf("onAdjustEvent");
    ASSERT_EQ(adjust.size(), 2u);
    EXPECT_EQ(adjust[0].args[1], "\"\"") << "attribution never gets the common parameters";
    const auto queued = zorvan::PKStats::queuedEvents();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0]["params"], (json{{"exp_id", 3}, {"exp_group", "b"}}));

    // With nothing left to merge, the next event goes back to the form with a name and no
    // parameter argument.
    Stats::clearCommonParameters({"exp_id", "exp_group"});
    java.clear();
    Stats::onEvent("Game_done");
    EXPECT_EQ(java.callsOf("onFirebaseEvent")[0].args.size(), 1u);
}

// A usdPrice of 0.99 is repeated as value with the currency USD, but only in the analytics copy.
// The queued event must keep exactly what the caller passed.
TEST_F(StatsTest, UsdPriceAddsCurrencyForAnalyticsOnly) {
    Stats::onEvent("Game_buy", json{{"usdPrice", 0.99}});
    EXPECT_EQ(java.callsOf("onFirebaseEvent")[0].args[1], quoted(R"({"currency":"USD","usdPrice":0.99,"value":0.99})"));
    EXPECT_EQ(zorvan::PKStats::queuedEvents()[0]["params"], (json{{"usdPrice", 0.99}}));
}

// The currency decides the form. With it, the amount is sent as a number, and a value that is text
// becomes 0 instead of failing. Without it, the event falls back to the plain two-argument call,
// and its amount is left out.
TEST_F(StatsTest, RevenueReachesAttributionInItsOwnForm) {
    Stats::onEvent("Ad_Impression_Revenue", json{{"currency", "USD"}, {"value", 0.002}});
    Stats::onEvent("Ad_Impression_Revenue", json{{"value", 0.002}});
    Stats::onEvent("Ad_Impression_Revenue", json{{"currency", "USD"}, {"value", "x"}});
    auto adjust = java.callsOf("onAdjustEvent");
    ASSERT_EQ(adjust.size(), 3u);
    const std::string token = quoted(getAdjustKey("Ad_Impression_Revenue"));
    EXPECT_EQ(adjust[0].args, (std::vector<std::string>{token, "\"USD\"", "0.002", "\"\""}));
    EXPECT_EQ(adjust[1].args, (std::vector<std::string>{token, "\"\""}));
    EXPECT_EQ(adjust[2].args, (std::vector<std::string>{token, "\"USD\"", "0", "\"\""}));
}

// Properties reach Java as text whatever their type, so the number 7 arrives as "7".
TEST_F(StatsTest, UserPropertiesGoToAnalyticsAsText) {
    Stats::setUserProperty("lt_login_days", 7);
    Stats::setUserProperty("exp_banner", std::string("2,5"));
    auto calls = java.callsOf("setFirebaseUserProperty");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"\"lt_login_days\"", "\"7\""}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"\"exp_banner\"", "\"2,5\""}));
}

TEST_F(StatsTest, OwnServerFilterAcceptsItsPrefixesOnly) {
    // "Gameover" passes, so that prefix does not need an underscore after it. In the refused list,
    // "game_done" shows that case matters and "Level" that part of a prefix is not enough.
    for (const char* name : {"Game_done", "Gameover", "Notification_open", "Level_clear_10", "Revive_show"}) {
        EXPECT_TRUE(zorvan::PKStats::passesFilters(name)) << name;
    }
    for (const char* name : {"Ad_total_interstitial_show", "game_done", "Level", "Shop_show", ""}) {
        EXPECT_FALSE(zorvan::PKStats::passesFilters(name)) << name;
    }
}

}  // namespace
