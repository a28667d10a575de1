/*
 * Checks how the account store loads, binds, signs out and synchronises the player's account. The
 * tests write an account as MessagePack into the writable directory, call loadData on the shared
 * store and look at the fields, the log and the settings. The server tests add a loopback server
 * and a guest account; there a request finishes only while the test keeps stepping the engine, so
 * they loop until an answer or a log line appears. What was saved is read back from the file,
 * apart from the store's own copy.
 */
#include "online/AccountStore.h"

#include "engine/platform/FileUtils.h"
#include "framework/platform/storage/Settings.h"
#include "game/classic/StateManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using json = nlohmann::json;

class AccountStoreTest : public testing_support::EngineTest {
protected:
    // Replaces the account file only. The store goes on with the account it holds until loadData
    // is called.
    void writeAccountFile(const json& doc) {
        auto bytes = json::to_msgpack(doc);
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()),
                                                                 (writableDir() / "guid").string()));
    }
};

TEST_F(AccountStoreTest, WithoutAnAccountTheTokenIsEmptyAndTheIdZero) {
    EXPECT_EQ(AccountStore::shared()->getToken(), "");
    EXPECT_EQ(AccountStore::shared()->getAccountId(), 0);
}

TEST_F(AccountStoreTest, NumbersOutOfTheirFieldsRangeLeaveTheFieldWithALog) {
    // 3.05e9 would fit into 64 bits but not into the int of id, whose limit is 2147483647. The
    // other two numbers are too large in size for any built-in integer.
    writeAccountFile({{"id", 3.05e9}, {"token", "tk"}, {"type", -1e300}, {"ts", 1e300}});
    AccountStore::shared()->loadData();
    const AccountInfo& account = AccountStore::shared()->getAccount();
    EXPECT_EQ(account.id, 0);
    EXPECT_EQ(account.type, 0);
    EXPECT_EQ(account.ts, 0);
    EXPECT_EQ(account.token, "tk") << "the other keys are still read";
    EXPECT_TRUE(logs().contains("[AccountStore] \"id\" in the account file is out of range"));
    EXPECT_TRUE(logs().contains("[AccountStore] \"ts\" in the account file is out of range"));

    // Both values are still in range: id is the largest int, and ts lies beyond 32 bits but is
    // kept in 64.
    writeAccountFile({{"id", 2147483647}, {"ts", 4102444800.0}});
    AccountStore::shared()->loadData();
    EXPECT_EQ(AccountStore::shared()->getAccount().id, 2147483647);
    EXPECT_EQ(AccountStore::shared()->getAccount().ts, 4102444800);
}

TEST_F(AccountStoreTest, TheAccountFileIsReadKeyByKey) {
    // The fraction of the id is cut off, giving 77 and not 78. The number under name is skipped,
    // and the keys beside it are still read.
    writeAccountFile({{"id", 77.9},
                      {"token", "tk"},
                      {"name", 5},
                      {"avatar", "https://a.invalid/p.png"},
                      {"type", 1},
                      {"ts", 1700000000}});
    AccountStore::shared()->loadData();
    const AccountInfo& account = AccountStore::shared()->getAccount();
    EXPECT_EQ(account.id, 77);
    EXPECT_EQ(account.token, "tk");
    EXPECT_EQ(account.name, "") << "a value of the wrong kind leaves the field alone";
    EXPECT_EQ(account.type, 1);
    EXPECT_EQ(account.ts, 1700000000);
}

TEST_F(AccountStoreTest, OnlyABoundServerAccountIsNoGuest) {
    EXPECT_TRUE(AccountStore::shared()->isGuest()) << "no account at all";
    struct Case {
        json account;
        bool guest;
    };
    // A bound type is not enough by itself: the last account has type 1 but id 0, and counts as a
    // guest.
    const Case cases[] = {
        {{{"id", 5}, {"token", "tk"}, {"type", 0}}, true},
        {{{"id", 5}, {"token", "tk"}, {"type", 1}}, false},
        {{{"id", 5}, {"token", "tk"}, {"type", 3}}, false},
        {{{"id", 0}, {"type", 1}}, true},
    };
    for (const Case& c : cases) {
        writeAccountFile(c.account);
        AccountStore::shared()->loadData();
        EXPECT_EQ(AccountStore::shared()->isGuest(), c.guest) << c.account.dump();
    }
}

TEST_F(AccountStoreTest, AnUnreadableFileLeavesAGuest) {
    // The first letter reads as a small integer and 0xc1 is a byte MessagePack never assigns, so
    // the file cannot give an account object.
    ASSERT_TRUE(engine::FileUtils::shared()->writeStringToFile("not msgpack \xc1", (writableDir() / "guid").string()));
    AccountStore::shared()->loadData();
    EXPECT_EQ(AccountStore::shared()->getAccountId(), 0);
}

TEST_F(AccountStoreTest, SignOutOfAFacebookAccountSignsOutOfFacebookAndWipesTheData) {
    testing_support::JavaSideRecorder java;
    java.handle("com/vornix/fenwa/Fenwa", "signOutFacebook", "()V");
    writeAccountFile({{"id", 5}, {"token", "tk"}, {"type", 1}});
    AccountStore::shared()->loadData();
    // A setting outside the account file; its return to 0 shows that signing out wipes more than
    // the account.
    Settings::set(Settings::kFinishCount, 9);

    AccountStore::shared()->signOut();
    EXPECT_EQ(java.callsOf("signOutFacebook").size(), 1u);
    EXPECT_EQ(AccountStore::shared()->getToken(), "");
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 0);
    AccountStore::shared()->loadData();
    EXPECT_EQ(AccountStore::shared()->getAccountId(), 0) << "the blank account was saved";
}

class AccountStoreServerTest : public AccountStoreTest {
protected:
    // The server is a member, so it exists before this runs and can give its address. The account
    // loaded last is a guest, type 0, which the binds then try to change.
    void SetUp() override {
        AccountStoreTest::SetUp();
        useGameServer(server.baseUrl());
        writeAccountFile({{"id", 5}, {"token", "guest-token"}, {"name", "Guest"}, {"type", 0}});
        AccountStore::shared()->loadData();
    }
    // Steps until the log holds `count` lines with `text`.
    bool stepUntilLogged(const std::string& text, std::size_t count) {
        // At most 3000 rounds with a sleep of 2 ms, so a reply that does not come ends the wait
        // after about 6 seconds or a little more. The sleep gives the exchange with the server
        // real time to happen.
        for (int i = 0; i < 3000 && logs().count(text) < count; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Equal, not at least: a line logged more often than expected fails as well.
        return logs().count(text) == count;
    }
    // Shows what reached the file, not what the store holds. The last argument turns exceptions
    // off, so bytes that do not parse give a discarded value instead.
    json savedAccount() {
        return json::from_msgpack(testing_support::readFileBytes(writableDir() / "guid"), true, false);
    }

    testing_support::LoopbackServer server;
};

TEST_F(AccountStoreServerTest, ABindThatParsesMakesTheAccountSocialAndSavesIt) {
    // The reply names an id other than the account's 5, so taking it over would show in the checks
    // below.
    server.on("POST", "/api/user/bindFacebook", testing_support::LoopbackServer::Reply::with(200, R"({"id": 99})"));
    AccountStore::shared()->onFacebookRsp("uid", "access", "Ann", "https://x.invalid/a.png");
    for (int i = 0; i < 3000 && AccountStore::shared()->getAccount().type == 0; ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const AccountInfo& account = AccountStore::shared()->getAccount();
    EXPECT_EQ(account.type, AccountStore::kFacebookAccount);
    EXPECT_EQ(account.ts, static_cast<std::int64_t>(kStartWallTime));
    EXPECT_EQ(account.id, 5) << "the reply's content is not read";
    EXPECT_EQ(account.name, "Guest");
    EXPECT_EQ(savedAccount()["type"], AccountStore::kFacebookAccount);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // All values of the header are compared, so a token sent twice would fail too.
    EXPECT_EQ(requests[0].header("X-PKQ-SESSION-TOKEN"), std::vector<std::string>{"guest-token"})
        << "names the account to bind";
}

TEST_F(AccountStoreServerTest, AFailedOrUnreadableBindIsAFailedSignIn) {
    server.on("POST", "/api/user/bindFacebook", testing_support::LoopbackServer::Reply::with(200, "not json"));
    server.on("POST", "/api/user/bindGoogle", testing_support::LoopbackServer::Reply::with(500, "{}"));
    AccountStore::shared()->onFacebookRsp("uid", "access", "Ann", "");
    ASSERT_TRUE(stepUntilLogged("sign-in failed", 1));
    EXPECT_TRUE(logs().contains("Got wrong rsp from server"));
    AccountStore::shared()->onGoogleRsp("", "id-token", "", "");
    // The log keeps the line of the first failure, so the second wait asks for two.
    ASSERT_TRUE(stepUntilLogged("sign-in failed", 2));
    EXPECT_EQ(AccountStore::shared()->getAccount().type, 0);
    // Neither failure may reach the file: the saved account is still a guest.
    EXPECT_EQ(savedAccount()["type"], 0);
}

TEST_F(AccountStoreServerTest, TheCloudSaveGoesOutForABoundAccountOnly) {
    server.on("POST", "/api/accountData/force", testing_support::LoopbackServer::Reply::with(200, "ignored"));
    std::vector<bool> answers;
    AccountStore::shared()->uploadDataToServer([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false}) << "a guest hears false at once";
    // An empty callback has to be accepted on the refused path too.
    AccountStore::shared()->uploadDataToServer({});

    writeAccountFile({{"id", 5}, {"token", "bound-token"}, {"name", "Ann"}, {"type", 3}});
    AccountStore::shared()->loadData();
    StateManager::shared()->setBestOfAllTime(321);
    StateManager::shared()->updateDateRecords(200);
    AccountStore::shared()->uploadDataToServer([&answers](bool ok) { answers.push_back(ok); });
    // The guest's false is already in the list, so the loop waits for the second answer.
    for (int i = 0; i < 3000 && answers.size() < 2; ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The body of the reply is not JSON, and the upload still reports true.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u) << "nothing went out for the guest";
    const json body = json::parse(requests[0].body);
    EXPECT_EQ(body["data"]["allBest"], 321);
    EXPECT_EQ(body["data"]["record"], StateManager::shared()->getSavedDataByJson());
}

// The cloud copy merged into the local best scores, for each shape of body a server may send.
TEST_F(AccountStoreServerTest, TheCloudCopyMergesItsBestScoreAndABadBodyIsLogged) {
    struct Row {
        const char* body;
        int best;  // the all-time best after the merge, over a local 500
        bool logged;
    };
    // The row without records gives both a new best and a log line: the best of 4200 is merged
    // although the records are missing. In the last two rows there is no best to read, so the
    // local 500 stays.
    const Row rows[] = {
        {R"({"data": {"allBest": 4200, "record": {}}})", 4200, false},
        {R"({"data": {"allBest": 300, "record": {}}})", 500, false},           // a lower cloud best keeps the local one
        {R"({"data": {"allBest": 1e300, "record": {}}})", 2147483647, false},  // held at the records' limit
        {R"({"data": {"allBest": -1e300, "record": {}}})", 500, false},
        {R"({"data": {"allBest": 4200}})", 4200, true},  // no records
        {R"({"data": []})", 500, true},
        {"not json", 500, true},
    };
    writeAccountFile({{"id", 5}, {"token", "bound-token"}, {"name", "Ann"}, {"type", 1}});
    AccountStore::shared()->loadData();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        // Without the reset the 4200 of the first row would still be the best when the second row
        // expects 500.
        StateManager::resetForTest();
        StateManager::shared()->setBestOfAllTime(500);
        server.on("GET", "/api/accountData", testing_support::LoopbackServer::Reply::with(200, row.body));
        // The log runs on from row to row, so each row compares with the count it started from.
        const std::size_t badBefore = logs().count("bad rsp from server");
        std::vector<bool> answers;
        AccountStore::shared()->syncDataFromServer([&answers](bool ok) { answers.push_back(ok); });
        for (int i = 0; i < 3000 && answers.empty(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(answers, std::vector<bool>{true}) << "the request's success is passed on";
        EXPECT_EQ(StateManager::shared()->getBestOfAllTime(), row.best);
        EXPECT_EQ(logs().count("bad rsp from server") > badBefore, row.logged);
    }
}

}  // namespace
