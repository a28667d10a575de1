/*
 * Checks that a score goes to the server only for an account with a name, and that the outcome of
 * the last submission is stored in the settings. Each test step writes an account, loads it into
 * the shared store and submits through the manager, then steps the engine until the reply has been
 * logged. The loopback server records the requests, which shows what was sent.
 */
#include "online/LeaderboardManager.h"

#include "engine/platform/FileUtils.h"
#include "framework/platform/storage/Settings.h"
#include "online/AccountStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using json = nlohmann::json;

class LeaderboardManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useGameServer(server.baseUrl());
    }
    void writeAccountFile(const json& doc) {
        auto bytes = json::to_msgpack(doc);
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()),
                                                                 (writableDir() / "guid").string()));
    }
    bool stepUntilLogged(const std::string& text, std::size_t count) {
        // Gives up after 3000 rounds of at least 2 ms each, about 6 seconds. The final comparison
        // is exact, so surplus lines fail too.
        for (int i = 0; i < 3000 && logs().count(text) < count; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return logs().count(text) == count;
    }

    testing_support::LoopbackServer server;
};

TEST_F(LeaderboardManagerTest, AScoreIsSubmittedOnlyUnderANicknameAndTheOutcomeIsKept) {
    server.on("POST", "/api/user/ranking", testing_support::LoopbackServer::Reply::with(500, "{}"));
    writeAccountFile({{"id", 5}, {"token", "guest-token"}, {"name", ""}, {"type", 0}});
    AccountStore::shared()->loadData();
    std::vector<bool> answers;
    LeaderboardManager::shared()->submitScore(40, [&answers](bool ok) { answers.push_back(ok); });
    // The refusal is reported before submitScore returns, as no step lies between the call and
    // this check.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(logs().contains("User doesn't have a name"));

    writeAccountFile({{"id", 5}, {"token", "guest-token"}, {"name", "Guest"}, {"type", 0}});
    AccountStore::shared()->loadData();
    // Starts from true, so the false checked below must have been written by the failed
    // submission. The default passed there is true as well and cannot stand in for it.
    Settings::set(Settings::kLastUploadRecordsSuccess, true);
    LeaderboardManager::shared()->submitScore(40, [&answers](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(stepUntilLogged("submitScore => {}", 1));
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(Settings::getBool(Settings::kLastUploadRecordsSuccess, true)) << "a failed submission is kept";
    server.on("POST", "/api/user/ranking", testing_support::LoopbackServer::Reply::with(200, "{}"));
    // The answer goes nowhere this time; the log line and the setting show the outcome instead.
    LeaderboardManager::shared()->submitScore(41, {});
    ASSERT_TRUE(stepUntilLogged("submitScore => {}", 2));
    EXPECT_TRUE(Settings::getBool(Settings::kLastUploadRecordsSuccess, false));
    const auto requests = server.requests();
    // Three submissions but two requests: the one without a name sent nothing.
    ASSERT_EQ(requests.size(), 2u);
    // The whole body is compared, so a field beside the score would fail.
    EXPECT_EQ(json::parse(requests[0].body), json({{"score", 40}}));
    EXPECT_EQ(json::parse(requests[1].body), json({{"score", 41}}));
}

}  // namespace
