/*
 * Tests how the tracker decides to upload facts about the user and when it regards them as sent. A
 * dirty flag in Settings carries that decision: a new push token, a changed time zone or an
 * analytics id not yet uploaded raises it, and only an accepted reply lowers it. The first group
 * runs without an account, so nothing is sent and the stored flags can be read directly. The
 * second adds an account, answers from the Java side and a loopback server to follow the upload
 * itself.
 */
#include "services/UserInfoTracker.h"

#include "engine/platform/HttpClient.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "online/AccountStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using zorvan::UserInfoTracker;

class UserInfoTrackerTest : public testing_support::EngineTest {};

TEST_F(UserInfoTrackerTest, APushTokenIsKeptAndMarkedForUploadEvenBeforeSignIn) {
    UserInfoTracker::onReceivedFirebaseToken("push-1");
    EXPECT_EQ(Settings::getString(UserInfoTracker::kFirebasePushTokenKey), "push-1");
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false));
    // The time zone is stored only with an upload, so an empty one shows that none took place.
    EXPECT_EQ(Settings::getString(UserInfoTracker::kTimezoneKey), "") << "nothing is sent without an account";
}

TEST_F(UserInfoTrackerTest, AKnownTokenInStepChangesNothing) {
    Settings::set(UserInfoTracker::kFirebasePushTokenKey, std::string("push-1"));
    Settings::set(UserInfoTracker::kDirtyKey, false);
    Settings::set(UserInfoTracker::kTimezoneKey, std::string(""));  // the Java side answers no time zone here
    UserInfoTracker::onReceivedFirebaseToken("push-1");
    // The default is the opposite of the expected value here and in similar checks, so a key that
    // was never stored would fail the test.
    EXPECT_FALSE(Settings::getBool(UserInfoTracker::kDirtyKey, true));

    // The stored zone now differs from the empty one reported by the Java side. That alone marks
    // the user as changed, although the token is the same.
    Settings::set(UserInfoTracker::kTimezoneKey, std::string("Europe/Berlin"));
    UserInfoTracker::onReceivedFirebaseToken("push-1");
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false)) << "a changed time zone sends again";
}

TEST_F(UserInfoTrackerTest, AnalyticsIdIsIgnoredOnceItWasUploaded) {
    Settings::set(UserInfoTracker::kDirtyKey, false);
    // The uploaded flag alone decides: while it is set the id is ignored, and once it is cleared
    // the same call raises the dirty flag.
    Settings::set(UserInfoTracker::kFirebaseIdUploadedKey, true);
    UserInfoTracker::OnFirebaseAnalyticsIdFetched();
    EXPECT_FALSE(Settings::getBool(UserInfoTracker::kDirtyKey, true));
    Settings::set(UserInfoTracker::kFirebaseIdUploadedKey, false);
    UserInfoTracker::OnFirebaseAnalyticsIdFetched();
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false));
}

// A player with a server account, a push token and the Java side's facts, and the game server on loopback.
class UserInfoTrackerServerTest : public UserInfoTrackerTest {
protected:
    void SetUp() override {
        UserInfoTrackerTest::SetUp();
        useGameServer(server.baseUrl());
        const auto account = nlohmann::json::to_msgpack(nlohmann::json{{"id", 5}, {"token", "session-5"}});
        // The account has to be in its file before loadData, which is what signs the player in for
        // the tracker.
        testing_support::writeTextFile(writableDir() / "guid", std::string(account.begin(), account.end()));
        AccountStore::shared()->loadData();
        answerText("getTimeZone", "Europe/Berlin");
        answerText("getFirebaseAnalyticsID", "analytics-7");
        Settings::set(UserInfoTracker::kFirebasePushTokenKey, std::string("push-1"));
        // Starting from clean makes a raised flag the work of the call under test.
        Settings::set(UserInfoTracker::kDirtyKey, false);
    }
    // Sets the answer of a Java method that takes nothing and returns a string, as its signature
    // says.
    void answerText(const std::string& method, const std::string& text) {
        testing_support::JavaAnswer answer;
        answer.text = text;
        java.handle(fenwa::kBridgeClass, method, "()Ljava/lang/String;", answer);
    }
    // Steps until the server has had `count` requests and every reply was delivered.
    bool stepUntilAnswered(std::size_t count) {
        // Arrival at the server is not enough, as the flags change only when the reply is
        // delivered, so both conditions must hold. The limit of 3000 rounds with 2 ms of sleep
        // gives a slow reply at least 6 s before the wait is given up.
        for (int i = 0; i < 3000; ++i) {
            if (server.requests().size() >= count && engine::HttpClient::shared()->getPendingCount() == 0)
                break;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The loop ends at `count` or more requests, but the result demands exactly that number,
        // so an upload sent twice fails the test.
        return server.requests().size() == count && engine::HttpClient::shared()->getPendingCount() == 0;
    }

    testing_support::JavaSideRecorder java;
    testing_support::LoopbackServer server;
};

TEST_F(UserInfoTrackerServerTest, ChangedUserInfoIsUploadedAndCountsAsSentOnceAccepted) {
    server.on("POST", "/api/user/extInfo", testing_support::LoopbackServer::Reply::with(200, "{}"));
    UserInfoTracker::onUserInfoChanged();
    // Read before any frame is stepped, so the reply cannot have been handled yet.
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false)) << "changed until the server has it";
    ASSERT_TRUE(stepUntilAnswered(1));
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/user/extInfo");
    // The header comes back as a list, and comparing with one element also rules out that it was
    // sent twice.
    EXPECT_EQ(request.header("X-PKQ-SESSION-TOKEN"), std::vector<std::string>{"session-5"});
    // Both sides are compared as parsed JSON, so key order and spacing do not matter. The Apple
    // token is sent as an empty text and is not left out.
    EXPECT_EQ(nlohmann::json::parse(request.body), (nlohmann::json{{"apple_push_token", ""},
                                                                   {"firebase_push_token", "push-1"},
                                                                   {"firebase_id", "analytics-7"},
                                                                   {"timezone", "Europe/Berlin"},
                                                                   {"language", "en"}}));
    EXPECT_FALSE(Settings::getBool(UserInfoTracker::kDirtyKey, true));
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kFirebaseIdUploadedKey, false));
    // The zone sent is stored, so that a later call can notice a change against it.
    EXPECT_EQ(Settings::getString(UserInfoTracker::kTimezoneKey), "Europe/Berlin");
}

TEST_F(UserInfoTrackerServerTest, ARefusedUploadStaysChangedForTheNextTrigger) {
    server.on("POST", "/api/user/extInfo", testing_support::LoopbackServer::Reply::with(500, "{}"));
    UserInfoTracker::onUserInfoChanged();
    ASSERT_TRUE(stepUntilAnswered(1));
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false));
    // This flag must stay unset after a refusal, or the analytics trigger below would be ignored
    // and nothing would be sent again.
    EXPECT_FALSE(Settings::getBool(UserInfoTracker::kFirebaseIdUploadedKey, false));
    UserInfoTracker::OnFirebaseAnalyticsIdFetched();
    // The server still answers 500, so only the arrival of a second request is checked and not its
    // success.
    EXPECT_TRUE(stepUntilAnswered(2)) << "the next trigger sends again";
}

}  // namespace
