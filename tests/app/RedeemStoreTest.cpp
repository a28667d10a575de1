/*
 * Runs the redemption of bonus tokens against a local server, from the link to the popup, the
 * token file and the requests sent. A token leads to a GET; an answer that pays stores the token,
 * shows a gift popup and is followed by a POST to the same path. A token already stored is
 * refused. Answers arrive while frames are stepped, so the tests wait on the server's request
 * count before they look at dialogs or files. The last tests cover how links are read and how they
 * wait until the game takes them.
 */
#include "app/RedeemStore.h"

#include "app/BonusReplies.h"
#include "app/ConfirmDialog.h"
#include "app/DeeplinkHelper.h"
#include "app/PushUpdateDialog.h"
#include "app/RemoteNotificationHandler.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "meta/CoinManager.h"
#include "meta/GiftPopup.h"
#include "tests/app/AppTestFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <set>

namespace {

using json = nlohmann::json;
using Reply = testing_support::LoopbackServer::Reply;

class RedeemStoreTest : public app_test::AppDialogTest {
protected:
    void SetUp() override {
        AppDialogTest::SetUp();
        useGameServer(server.baseUrl());
    }
    /// The messages of the confirmation dialogs on the scene, in order.
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (ConfirmDialog* dialog : dialogsOf<ConfirmDialog>()) {
            if (auto* label = zorvan::findChildById<engine::Label>(dialog->getContent(), "desc_label"))
                texts.push_back(label->getString());
        }
        return texts;
    }
    // Reads the file itself, not the store, so it proves what was written to disk. Parsing does
    // not throw on bad data, but at("tokens") then does, which fails the test.
    std::set<std::string> storedTokens() {
        const json doc =
            json::from_msgpack(testing_support::readFileBytes(writableDir() / RedeemStore::kFileName), true, false);
        return doc.at("tokens").get<std::set<std::string>>();
    }
    bool hasFile() { return std::filesystem::exists(writableDir() / RedeemStore::kFileName); }
    std::size_t requestsOf(const std::string& method) {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.method == method ? 1 : 0;
        return count;
    }
    /// Redeems and waits until the GET was answered (or the request failed).
    void redeem(const std::string& token) {
        // Counted before the call, so that a request arriving at once is still seen as new.
        const std::size_t before = server.requests().size();
        RedeemStore::shared()->redeemToken(token);
        stepUntil([&] { return server.requests().size() > before; });
        settle();
    }
    // googletest builds a new fixture for each test, so requests counted in one test do not reach
    // the next.
    testing_support::LoopbackServer server;
};

struct ReplyCase {
    const char* name;
    Reply reply;
    std::vector<RewardItem> popup;  // empty: no popup
    const char* message;            // nullptr: none
    // Whether the token ends up marked as used, which also decides if a POST is expected.
    bool consumed;
};

TEST_F(RedeemStoreTest, TheServersAnswerDecidesWhatThePlayerSeesAndWhetherTheTokenIsUsed) {
    // With status 0, a known type pays, an unknown one such as the lower-case "coin" asks for an
    // upgrade, and missing content or a count given as text is only logged. A reply with another
    // status, with none, or that is not JSON reads as expired, while a 500 shows the player
    // nothing. The token is used up only by the two replies that pay, so after the others it can
    // be tried again.
    const ReplyCase cases[] = {
        {"coins",
         Reply::with(200, R"({"status": 0, "content": {"type": "COIN", "count": 50}})"),
         {{VirtualItemType::Coins, 50, -1}},
         nullptr,
         true},
        {"rotators",
         Reply::with(200, R"({"status": 0, "content": {"type": "ROTATE", "count": 3}})"),
         {{VirtualItemType::Rotate, 3, -1}},
         nullptr,
         true},
        {"lower case",
         Reply::with(200, R"({"status": 0, "content": {"type": "coin", "count": 50}})"),
         {},
         "Please upgrade to the latest version.",
         false},
        {"status 1", Reply::with(200, R"({"status": 1})"), {}, "The reward is expired.", false},
        {"empty object", Reply::with(200, "{}"), {}, "The reward is expired.", false},
        {"not JSON", Reply::with(200, "<html>"), {}, "The reward is expired.", false},
        {"no content", Reply::with(200, R"({"status": 0})"), {}, nullptr, false},
        {"count as text",
         Reply::with(200, R"({"status": 0, "content": {"type": "COIN", "count": "50"}})"),
         {},
         nullptr,
         false},
        {"server error", Reply::with(500), {}, nullptr, false},
    };
    int index = 0;
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own token, T0, T1 and so on, because a token used by an earlier case
        // would be refused without a request.
        const std::string token = "T" + std::to_string(index++);
        server.on("GET", "/api/bonus/consume/" + token, c.reply);
        server.on("POST", "/api/bonus/consume/" + token, Reply::with(200, "ok"));
        // Taken before redeeming, since the POST may already have arrived when redeem() returns.
        const std::size_t posts = requestsOf("POST");
        redeem(token);
        std::vector<GiftPopup*> popups = dialogsOf<GiftPopup>();
        if (c.popup.empty()) {
            EXPECT_TRUE(popups.empty());
        } else {
            ASSERT_EQ(popups.size(), 1u);
            ASSERT_EQ(popups[0]->getItems().size(), 1u);
            EXPECT_EQ(popups[0]->getItems()[0].type, c.popup[0].type);
            EXPECT_EQ(popups[0]->getItems()[0].count, c.popup[0].count);
            EXPECT_EQ(popups[0]->getItems()[0].extra, -1);
            // The token is kept before the player claims.
            EXPECT_EQ(storedTokens().count(token), 1u);
        }
        EXPECT_EQ(messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(RedeemStore::shared()->isTokenConsumed(token), c.consumed);
        // For a paying reply the wait ends with the first POST. Otherwise it asks for two more,
        // which a correct run does not send, so it runs to its limit and gives a stray POST time
        // to show up in the count below.
        stepUntil([&] { return requestsOf("POST") > posts + (c.consumed ? 0 : 1); });
        EXPECT_EQ(requestsOf("POST"), posts + (c.consumed ? 1 : 0));
        if (c.consumed) {
            // The POST follows the GET, so it is the last request the server has seen.
            const auto post = server.requests().back();
            EXPECT_EQ(post.path, "/api/bonus/consume/" + token);
            EXPECT_EQ(post.body, "");
        }
        if (std::string(c.name) == "no content" || std::string(c.name) == "count as text")
            EXPECT_TRUE(logs().contains("failed to parse rsp: "));
        // Clears the scene, because the next case counts popups and messages from zero.
        for (auto* popup : popups) popup->removeFromParent();
        for (auto* dialog : dialogsOf<ConfirmDialog>()) dialog->removeFromParent();
    }
    EXPECT_TRUE(logs().contains("consume rsp: ok"));
}

TEST_F(RedeemStoreTest, AUsedTokenIsRefusedWithoutAskingAlsoByAStoreReadFromTheFile) {
    server.on("GET", "/api/bonus/consume/T",
              Reply::with(200, R"({"status": 0, "content": {"type": "COIN", "count": 50}})"));
    server.on("POST", "/api/bonus/consume/T", Reply::with(200));
    redeem("T");
    ASSERT_EQ(dialogsOf<GiftPopup>().size(), 1u);
    tap(button(dialogsOf<GiftPopup>()[0], "btn_claim"));
    advance(2.0f);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 50 + 50);  // the start amount and the prize

    // Taken after the two seconds above, so that the POST of the first redemption is already
    // included and a later request would break the final comparison.
    const std::size_t asked = server.requests().size();
    RedeemStore::shared()->redeemToken("T");
    EXPECT_EQ(messages(), std::vector<std::string>{"You have already claimed the reward."});
    for (auto* dialog : dialogsOf<ConfirmDialog>()) dialog->removeFromParent();

    // The next shared() builds a new store that can know the token only from the file, so the
    // second refusal shows that the token was saved.
    engine::Singleton<RedeemStore>::reset();  // as after a restart
    RedeemStore::shared()->redeemToken("T");
    EXPECT_EQ(messages(), std::vector<std::string>{"You have already claimed the reward."});
    settle();
    EXPECT_EQ(server.requests().size(), asked);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 100);
}

TEST_F(RedeemStoreTest, TwoLinksForOneTokenBeforeTheFirstAnswerPayOnce) {
    server.on("GET", "/api/bonus/consume/T",
              Reply::with(200, R"({"status": 0, "content": {"type": "COIN", "count": 50}})"));
    server.on("POST", "/api/bonus/consume/T", Reply::with(200));
    // No frame is stepped between the calls, so the second token is not yet known as used and both
    // send a GET. The token must therefore be checked again when an answer comes in: the first
    // answer pays, the second gets the message.
    RedeemStore::shared()->redeemToken("T");
    RedeemStore::shared()->redeemToken("T");
    stepUntil([&] { return requestsOf("GET") >= 2 && !dialogsOf<GiftPopup>().empty() && !messages().empty(); });
    settle();
    EXPECT_EQ(requestsOf("GET"), 2u);
    EXPECT_EQ(dialogsOf<GiftPopup>().size(), 1u);
    EXPECT_EQ(messages(), std::vector<std::string>{"You have already claimed the reward."});
    EXPECT_EQ(requestsOf("POST"), 1u);
}

TEST_F(RedeemStoreTest, AnAnswerWithoutASceneUsesNothingAndAnArrayFileIsAnEmptySet) {
    server.on("GET", "/api/bonus/consume/T",
              Reply::with(200, R"({"status": 0, "content": {"type": "COIN", "count": 50}})"));
    RedeemStore::shared()->redeemToken("T");
    // Popped while the GET is still under way, so the answer finds no scene for its popup. Nothing
    // is stored and no POST goes out, which leaves the token open for another try.
    director()->popScene();
    ASSERT_TRUE(stepUntil([&] { return requestsOf("GET") == 1; }));
    settle();
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(RedeemStore::shared()->isTokenConsumed("T"));
    EXPECT_FALSE(hasFile());
    EXPECT_EQ(requestsOf("POST"), 0u);

    // A bare array, not the object with a "tokens" entry that the store writes. Its "T" must not
    // count as a used token.
    const auto bytes = json::to_msgpack(json::array({"T"}));
    ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()),
                                                             (writableDir() / RedeemStore::kFileName).string()));
    // Makes the next shared() start from the file just written instead of the state already in
    // memory.
    engine::Singleton<RedeemStore>::reset();
    EXPECT_FALSE(RedeemStore::shared()->isTokenConsumed("T"));
}

struct LinkCase {
    std::string link;
    IntentLink::Action action;
    // The token after percent-decoding, as readIntentLink() returns it.
    std::string token;
    std::string path;  // the GET the redemption sends, "" for none
    // What DeeplinkHelper::open() returns once the game handles links: here true only for the
    // openMarket links, not for those with a token.
    bool taken;
};

TEST_F(RedeemStoreTest, LinksFollowTheGrammarAndTokensReachTheServerAsOneSegment) {
    const std::string longToken(257, 'a');
    // After the app's own scheme the whole rest is the token, so x/y stays together; in a web link
    // only the segment after b counts, so TOKEN/more gives TOKEN. The token is decoded and then
    // encoded again for the request: abc%3Fx%3D1 is read as abc?x=1 and sent escaped, so its ?
    // cannot start a query. The token of 257 bytes is still read from its link but is refused
    // before a request is made.
    const LinkCase cases[] = {
        {"pellwicksparvel://b/TOKEN", IntentLink::Action::kRedeem, "TOKEN", "/api/bonus/consume/TOKEN", false},
        {"pellwicksparvel://b/x/y", IntentLink::Action::kRedeem, "x/y", "/api/bonus/consume/x%2Fy", false},
        {"pellwicksparvel://b/abc%3Fx%3D1", IntentLink::Action::kRedeem, "abc?x=1", "/api/bonus/consume/abc%3Fx%3D1",
         false},
        {"pellwicksparvel://b/" + longToken, IntentLink::Action::kRedeem, longToken, "", false},
        {"pellwicksparvel://b/", IntentLink::Action::kNone, "", "", false},
        {"pellwicksparvel://b", IntentLink::Action::kNone, "", "", false},
        {"pellwicksparvel://c/TOKEN", IntentLink::Action::kNone, "", "", false},
        {"pellwicksparvel://openMarket", IntentLink::Action::kNone, "", "", false},
        {"https://any.example/openMarket", IntentLink::Action::kOpenMarket, "", "", true},
        {"https://any.example/openMarket/", IntentLink::Action::kOpenMarket, "", "", true},
        {"https://any.example/b/TOKEN", IntentLink::Action::kRedeem, "TOKEN", "/api/bonus/consume/TOKEN", false},
        {"https://any.example/b/TOKEN/more", IntentLink::Action::kRedeem, "TOKEN", "/api/bonus/consume/TOKEN", false},
        {"https://any.example/x/openMarket", IntentLink::Action::kNone, "", "", false},
        {"http://[::1", IntentLink::Action::kNone, "", "", false},
    };
    // From here on open() passes links straight to the game. Without this call they would wait,
    // and open() would return true for token links too, as the next test shows.
    IntentDispatcher::processCachedUrl();
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.link);
        const IntentLink link = readIntentLink(c.link);
        EXPECT_EQ(link.action, c.action);
        EXPECT_EQ(link.token, c.token);
        const std::size_t before = server.requests().size();
        EXPECT_EQ(DeeplinkHelper::open(c.link), c.taken);
        if (!c.path.empty()) {
            ASSERT_TRUE(stepUntil([&] { return server.requests().size() > before; }));
            // Compares the target, where the escapes must still be visible: %2F shows that x/y
            // went out as one segment.
            EXPECT_EQ(server.requests().back().target, c.path);
        } else {
            // Gives a request that should not exist time to arrive before the count is compared.
            settle();
            EXPECT_EQ(server.requests().size(), before);
        }
        EXPECT_EQ(dialogsOf<PushUpdateDialog>().size(), c.taken ? 1u : 0u);
        for (auto* dialog : dialogsOf<PushUpdateDialog>()) dialog->removeFromParent();
    }
    EXPECT_TRUE(logs().contains("[Bonus] refused a token of 257 bytes"));
}

TEST_F(RedeemStoreTest, WaitingLinksReachTheGamesHandlerOnceAndTheUpdateLinkCountsWithoutAScene) {
    server.on("GET", "/api/bonus/consume/SECOND", Reply::with(500));
    // Both links come before the game takes any, and there is room for one: SECOND replaces FIRST,
    // so a single GET goes out. The second processCachedUrl() finds nothing left to deliver.
    EXPECT_TRUE(DeeplinkHelper::open("https://any.example/b/FIRST"));
    EXPECT_TRUE(DeeplinkHelper::open("https://any.example/b/SECOND"));
    IntentDispatcher::processCachedUrl();
    ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 1; }));
    EXPECT_EQ(server.requests()[0].path, "/api/bonus/consume/SECOND");
    IntentDispatcher::processCachedUrl();
    settle();
    EXPECT_EQ(server.requests().size(), 1u);

    EXPECT_TRUE(DeeplinkHelper::open("https://any.example/openMarket"));
    EXPECT_EQ(dialogsOf<PushUpdateDialog>().size(), 1u);
    director()->popScene();
    step();
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    // The link is still reported as taken, although no scene is running to show the update dialog.
    EXPECT_TRUE(DeeplinkHelper::open("https://any.example/openMarket"));
}

TEST_F(RedeemStoreTest, AnEmptyLinkReplacesAWaitingOne) {
    EXPECT_TRUE(DeeplinkHelper::open("https://any.example/b/FIRST"));
    // Even an empty link takes the waiting place, so FIRST is gone and processing sends no
    // request.
    EXPECT_TRUE(DeeplinkHelper::open(""));
    IntentDispatcher::processCachedUrl();
    settle();
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
