/*
 * Redeems tokens through the bonus manager against a loopback server and checks what it requests,
 * calls back and stores. A new token leads to a GET for its rewards and then to the caller's
 * callback; when that returns true for a status of 0, a POST follows and the token is kept as used
 * in the file. The tests register the replies first, redeem, and wait for the requests before they
 * check.
 */
#include "app/BonusManager.h"

#include "app/BonusTokens.h"
#include "engine/platform/FileUtils.h"
#include "tests/app/AppTestFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;
using Reply = testing_support::LoopbackServer::Reply;

TEST(BonusTokensTest, ATokenReachesTheServerAsOneEncodedSegmentOrNotAtAll) {
    // The slash in "x/y" becomes %2F, so a token cannot add a path segment, and a percent sign is
    // itself encoded as %25. A lone "." or ".." is refused because URLs give these segments a
    // meaning of their own and encoding leaves dots as they are. 256 letters pass and 257 do not.
    const std::pair<std::string, std::optional<std::string>> rows[] = {
        {"TOKEN", "bonus/consume/TOKEN"},
        {"a-b_c.d~e9", "bonus/consume/a-b_c.d~e9"},
        {"x/y", "bonus/consume/x%2Fy"},
        {"abc?x=1", "bonus/consume/abc%3Fx%3D1"},
        {"a b#%\n", "bonus/consume/a%20b%23%25%0A"},
        {"\xc3\xa9", "bonus/consume/%C3%A9"},
        {std::string(256, 'a'), "bonus/consume/" + std::string(256, 'a')},
        {std::string(257, 'a'), std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
    };
    for (const auto& [token, path] : rows) EXPECT_EQ(bonusConsumePath(token), path) << token;
    // The suffix is appended as it stands, so its slash does start a new segment.
    EXPECT_EQ(bonusConsumePath("T", "/multiple"), "bonus/consume/T/multiple");
}

class BonusManagerTest : public app_test::AppDialogTest {
protected:
    void SetUp() override {
        AppDialogTest::SetUp();
        useGameServer(server.baseUrl());
    }
    json file() {
        // Strict parsing rejects trailing bytes, and with exceptions off an unreadable file gives
        // a discarded value instead of a throw.
        return json::from_msgpack(testing_support::readFileBytes(writableDir() / BonusManager::kFileName), true, false);
    }
    /// Steps until the server has seen `count` requests, then until their answers are back.
    void waitFor(std::size_t count) {
        // The count is the total since the test began, not the number of new requests. A timeout
        // ends only this helper, and the test goes on with its own checks.
        ASSERT_TRUE(stepUntil([&] { return server.requests().size() >= count; }));
        settle();
    }
    testing_support::LoopbackServer server;
};

TEST_F(BonusManagerTest, TheCallersAnswerDecidesWhetherTheTokenIsUsedUp) {
    server.on("GET", "/api/bonus/consume/B/multiple",
              Reply::with(200, R"({"payload": {"status": 0, "rewards": [{"type": "COIN", "count": 5}]}})"));
    server.on("GET", "/api/bonus/consume/A/multiple", Reply::with(200, R"({"payload": {"status": 0, "rewards": []}})"));
    server.on("POST", "/api/bonus/consume/B", Reply::with(200));
    server.on("POST", "/api/bonus/consume/A", Reply::with(200));
    json seen;
    BonusManager::shared()->redeemToken("B", [&seen](bool available, const json& rewards) {
        seen = {available, rewards};
        return true;
    });
    // Two requests: the GET for the rewards, then the POST that follows because the callback
    // returned true.
    waitFor(2);
    EXPECT_EQ(seen, json::parse(R"([true, [{"type": "COIN", "count": 5}]])"));
    EXPECT_TRUE(BonusManager::shared()->isTokenConsumed("B"));
    // Redeemed after B on purpose of the check below: in order of arrival the file would list B
    // first.
    BonusManager::shared()->redeemToken("A", [](bool, const json&) { return true; });
    waitFor(4);
    EXPECT_EQ(file(), json::parse(R"({"tokens": ["A", "B"]})"));  // sorted

    server.on("GET", "/api/bonus/consume/C/multiple", Reply::with(200, R"({"payload": {"status": 0, "rewards": []}})"));
    BonusManager::shared()->redeemToken("C", [](bool, const json&) { return false; });
    // The total rises from 4 to 5 by the GET alone, and the settling time in waitFor() would let a
    // wrongly sent POST show up.
    waitFor(5);
    EXPECT_FALSE(BonusManager::shared()->isTokenConsumed("C"));
    EXPECT_EQ(server.requests().size(), 5u);  // no POST for C

    int claimedHook = 0;
    BonusManager::shared()->bonusClaimedHook = [&claimedHook] { ++claimedHook; };
    json again;
    BonusManager::shared()->redeemToken("B", [&again](bool available, const json& rewards) {
        again = {available, rewards};
        return true;
    });
    // Checked without waiting: for a used token the callback has already run, with available
    // false, when redeemToken() returns.
    EXPECT_EQ(again, json::parse(R"([false, ""])"));
    EXPECT_EQ(claimedHook, 1);
    EXPECT_EQ(server.requests().size(), 5u);  // none for a used token
}

TEST_F(BonusManagerTest, ANonZeroStatusIsClaimedAlreadyAndAFailedRequestCallsNothingBack) {
    server.on("GET", "/api/bonus/consume/S/multiple", Reply::with(200, R"({"payload": {"status": 3}})"));
    server.on("GET", "/api/bonus/consume/F/multiple", Reply::with(500));
    int calls = 0;
    json last;
    const auto callback = [&](bool available, const json& rewards) {
        ++calls;
        last = {available, rewards};
        return true;
    };
    BonusManager::shared()->redeemToken("S", callback);
    waitFor(1);
    EXPECT_EQ(last, json::parse(R"([false, ""])"));
    BonusManager::shared()->redeemToken("F", callback);
    waitFor(2);
    // Only S was called back. F's reply of 500 has had time to arrive, so a second call would be
    // counted here.
    EXPECT_EQ(calls, 1);
    // The callback returned true for S as well, so a true answer alone does not use up a token;
    // the status must also be 0.
    EXPECT_FALSE(BonusManager::shared()->isTokenConsumed("S"));
}

TEST_F(BonusManagerTest, TheFileIsReadAtCreation) {
    // The inner braces make an array of two strings and the outer ones an object, the same shape
    // that redeeming writes.
    const auto bytes = json::to_msgpack(json{{"tokens", {"Q", "P"}}});
    ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()),
                                                             BonusManager::shared()->getDataFile()));
    // Loaded by hand because shared() was already called for the path above, before the file was
    // written.
    BonusManager::shared()->loadConsumedTokens();
    EXPECT_TRUE(BonusManager::shared()->isTokenConsumed("P"));
    EXPECT_TRUE(BonusManager::shared()->isTokenConsumed("Q"));
    EXPECT_EQ(BonusManager::shared()->getDataFile(), (writableDir() / "fw_bns").string());
}

}  // namespace
