#include "framework/platform/services/QuantileManager.h"

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TaskPool.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RawHttpRecorder.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using json = nlohmann::json;
using testing_support::LoopbackServer;

class QuantileManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::shared()->setTimeZone("UTC");
        useGameServer(server.baseUrl());
    }
    void TearDown() override {
        engine::HttpClient::shutdownIfRunning();
        EngineTest::TearDown();
    }
    QuantileManager* manager() { return QuantileManager::shared(); }
    void useBuckets(const json& buckets) { manager()->setDefaultConfig(json{{"buckets", buckets}}); }
    template <class Done>
    bool stepUntil(Done done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    json savedFile() {
        engine::TaskPool::shared()->drainIO();
        return json::from_msgpack(testing_support::readFileBytes(writableDir() / "quantileData"), true, false);
    }

    LoopbackServer server;
};

const json kThreeBuckets =
    json::array({{{"mean", 100}, {"n", 10}}, {{"mean", 200}, {"n", 30}}, {{"mean", 300}, {"n", 60}}});

TEST_F(QuantileManagerTest, RankInterpolatesBetweenBuckets) {
    EXPECT_FLOAT_EQ(manager()->getMyRank(150), -1.0f);
    EXPECT_FLOAT_EQ(manager()->getLastRank(), 0.0f);  // untouched without buckets
    useBuckets(kThreeBuckets);
    const std::vector<std::pair<int, float>> cases = {
        {150, 0.25f},  {50, 0.05f},   {200, 0.4f},    {100, 0.1f}, {0, 0.0f},
        {299, 0.994f}, {300, 0.999f}, {5000, 0.999f}, {-50, 0.0f},
    };
    for (const auto& [score, rank] : cases) EXPECT_NEAR(manager()->getMyRank(score), rank, 1e-6f) << score;
}

TEST_F(QuantileManagerTest, ArithmeticSurvivesHugeCountsAndDegenerateBuckets) {
    useBuckets(json::array({{{"mean", 1000000}, {"n", 2000000000}}, {{"mean", 2000000}, {"n", 2000000000}}}));
    EXPECT_NEAR(manager()->getMyRank(1500000), 0.75f, 1e-6f);
    EXPECT_NEAR(manager()->getMyRank(500000), 0.25f, 1e-6f);

    QuantileManager* m = manager();
    m->setDefaultConfig(json::object());  // ignored: buckets are there already
    EXPECT_EQ(m->getBuckets().size(), 2u);
}

TEST_F(QuantileManagerTest, ZeroTotalAndZeroFirstMeanGiveNoDivisionByZero) {
    useBuckets(json::array({{{"mean", 0}, {"n", 0}}, {{"mean", 10}, {"n", 0}}}));
    EXPECT_FLOAT_EQ(manager()->getMyRank(5), 0.0f);
    EXPECT_FLOAT_EQ(manager()->getMyRank(-5), 0.0f);
    EXPECT_FLOAT_EQ(manager()->getMyRank(50), 0.999f);
}

TEST_F(QuantileManagerTest, FetchesOncePerLocalDayAndKeepsTheFile) {
    server.on("GET", "/api/user/quantile",
              LoopbackServer::Reply::with(200, json{{"result", {{"buckets", kThreeBuckets}}}}.dump()));
    std::vector<bool> results;
    manager()->loadQuantile([&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(stepUntil([&] { return results.size() == 1; }));
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(manager()->getBuckets().size(), 3u);
    EXPECT_EQ(manager()->getFetchTime(), engine::Clock::shared()->wallSeconds());
    EXPECT_TRUE(manager()->freqCtrl());
    const json saved = savedFile();
    EXPECT_EQ(saved["buckets"], kThreeBuckets);
    EXPECT_EQ(saved["time"], manager()->getFetchTime());

    manager()->loadQuantile([&](bool ok) { results.push_back(ok); });
    ASSERT_EQ(results.size(), 2u);  // at once
    EXPECT_FALSE(results[1]);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/api/user/quantile");

    // The next launch reads the file back; its host names the settings file again.
    engine::Director::resetForTest();
    engine::FileUtils::shared()->setWritablePath(writableDir().string());
    useGameServer(server.baseUrl());
    EXPECT_EQ(manager()->getBuckets().size(), 3u);
    EXPECT_NEAR(manager()->getMyRank(150), 0.25f, 1e-6f);

    // The next local day fetches again; a usable-less reply still counts as the day's fetch.
    server.on("GET", "/api/user/quantile", LoopbackServer::Reply::with(200, R"({"result":{"buckets":"oops"}})"));
    engine::Clock::shared()->setWallTime(kStartWallTime + 12 * 3600);  // 2026-01-16 00:00 UTC
    EXPECT_FALSE(manager()->freqCtrl());
    manager()->loadQuantile([&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(stepUntil([&] { return results.size() == 3; }));
    EXPECT_TRUE(results[2]);
    EXPECT_TRUE(manager()->getBuckets().empty());
    EXPECT_TRUE(manager()->freqCtrl());
}

TEST_F(QuantileManagerTest, AsksForTheTotalHistogramOncePerDayOfTheLocalCalendar) {
    testing_support::RawHttpRecorder raw;
    raw.answer(200, json{{"result", {{"buckets", kThreeBuckets}}}}.dump());
    useGameServer(raw.baseUrl());
    std::vector<bool> results;
    auto fetch = [&] {
        const std::size_t before = results.size();
        manager()->loadQuantile([&](bool ok) { results.push_back(ok); });
        return stepUntil([&] { return results.size() == before + 1; }) && results.back();
    };
    auto at = [](double hoursAfterStart) {
        engine::Clock::shared()->setWallTime(kStartWallTime + hoursAfterStart * 3600);
    };

    // Los Angeles is 8 hours behind: the start, 12:00 UTC on 15 January, is 04:00 there.
    engine::Clock::shared()->setTimeZone("America/Los_Angeles");
    ASSERT_TRUE(fetch());
    ASSERT_EQ(raw.requests().size(), 1u);
    EXPECT_EQ(raw.requests()[0].requestLine, "GET /api/user/quantile?type=total HTTP/1.1");
    at(14);  // 02:00 UTC on 16 January, still 18:00 on 15 January in Los Angeles: the same local day
    EXPECT_TRUE(manager()->freqCtrl());
    EXPECT_FALSE(fetch());
    EXPECT_EQ(raw.requests().size(), 1u);
    at(21);  // 01:00 on 16 January in Los Angeles
    EXPECT_FALSE(manager()->freqCtrl());
    EXPECT_TRUE(fetch());
    EXPECT_EQ(raw.requests().size(), 2u);

    // Tokyo is 9 hours ahead: that fetch, 09:00 UTC on 16 January, was at 18:00 there.
    engine::Clock::shared()->setTimeZone("Asia/Tokyo");
    at(26);  // 23:00 in Tokyo
    EXPECT_TRUE(manager()->freqCtrl());
    at(27.5);  // 15:30 UTC, still 16 January in UTC, but 00:30 on 17 January in Tokyo
    EXPECT_FALSE(manager()->freqCtrl());
    EXPECT_TRUE(fetch());
    ASSERT_EQ(raw.requests().size(), 3u);
    for (const auto& request : raw.requests())
        EXPECT_EQ(request.requestLine, "GET /api/user/quantile?type=total HTTP/1.1");
}

TEST_F(QuantileManagerTest, FailedFetchChangesNothing) {
    useBuckets(kThreeBuckets);
    bool result = true;
    bool called = false;
    manager()->loadQuantile([&](bool ok) {
        called = true;
        result = ok;
    });
    ASSERT_TRUE(stepUntil([&] { return called; }));
    EXPECT_FALSE(result);
    EXPECT_EQ(manager()->getBuckets().size(), 3u);
    EXPECT_EQ(manager()->getFetchTime(), 0);
}

TEST_F(QuantileManagerTest, SecondUploadInFlightIsDropped) {
    server.on("POST", "/api/user/quantile", LoopbackServer::Reply::with(200, "{}"));
    manager()->uploadScore(150);
    manager()->uploadScore(160);
    EXPECT_TRUE(manager()->isUploading());
    ASSERT_TRUE(stepUntil([&] { return !manager()->isUploading(); }));
    manager()->uploadScore(170);
    ASSERT_TRUE(stepUntil([&] { return !manager()->isUploading(); }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(json::parse(requests[0].body), (json{{"score", 150}, {"type", "total"}}));
    EXPECT_EQ(json::parse(requests[1].body)["score"], 170);
}

TEST_F(QuantileManagerTest, UnreadableFileIsLoggedAndLeavesTheManagerEmpty) {
    testing_support::writeTextFile(writableDir() / "quantileData", "not msgpack");
    EXPECT_TRUE(manager()->getBuckets().empty());
    EXPECT_TRUE(logs().contains("Invalid quantile file"));

    const auto bytes = json::to_msgpack(json{{"buckets", json::array({{{"n", 4}}})}, {"time", "late"}});
    testing_support::writeTextFile(writableDir() / "quantileData", std::string(bytes.begin(), bytes.end()));
    manager()->loadData();
    ASSERT_EQ(manager()->getBuckets().size(), 1u);
    EXPECT_EQ(manager()->getBuckets()[0].mean, 0);
    EXPECT_EQ(manager()->getBuckets()[0].n, 4);
    EXPECT_EQ(manager()->getFetchTime(), 0);
}

}  // namespace
