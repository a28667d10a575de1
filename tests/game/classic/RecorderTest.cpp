/*
 * Exercises the action recorder against a local HTTP server: what it keeps while switched on, what
 * a report contains, how the remote switch is read and how a record file is loaded. The fixture
 * points the game at that server, and the tests decode the MessagePack bodies it received. Delays
 * and timestamps come from the engine clock that the tests advance, while the network answers in
 * real time, so waiting for an answer needs both steps and short sleeps.
 */
#include "game/classic/Recorder.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/HttpClient.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using nlohmann::json;
using testing_support::LoopbackServer;

class RecorderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        useGameServer(server.baseUrl());
        server.on("POST", "/api/recorder", LoopbackServer::Reply::with(200, "{}"));
        // A constant device source means that two differing uuids cannot owe their difference to
        // it.
        engine::setDeviceRandomSource([] { return 7u; });
    }
    void TearDown() override {
        // The client stops before the server member is destroyed, so no request is still running
        // against a server that is gone.
        engine::HttpClient::shutdownIfRunning();
        engine::setDeviceRandomSource(nullptr);
        EngineTest::TearDown();
    }
    // Steps until `done` holds, giving the network threads time to answer.
    template <class Done>
    bool stepUntil(Done done) {
        // Gives up after 2000 rounds of at least 2 ms, about four seconds. The condition is
        // evaluated again at the end, so a timeout returns false.
        for (int i = 0; i < 2000 && !done(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // The reports the server received, decoded.
    std::vector<json> reports() const {
        std::vector<json> documents;
        for (const auto& request : server.requests()) {
            // Other requests, such as those for the switch, are skipped because their bodies are
            // not reports.
            if (request.path == "/api/recorder")
                documents.push_back(json::from_msgpack(request.body));
        }
        return documents;
    }
    std::vector<json> sendReport() {
        // The server keeps earlier requests, so the wait is for one more than it had. The result
        // holds the reports of the whole test, not just the new one.
        const std::size_t before = server.requests().size();
        Recorder::report();
        EXPECT_TRUE(server.waitForRequests(before + 1));
        return reports();
    }

    LoopbackServer server;
};

TEST_F(RecorderTest, SwitchedOffNothingIsRecordedOrSent) {
    Recorder::onAction(Recorder::NEW_GAME);
    Recorder::onAction(Recorder::COINS, json{{"coins", 50}});
    Recorder::report();
    EXPECT_EQ(engine::HttpClient::shared()->getPendingCount(), 0u) << "a send starts inside report()";

    Recorder::turnOn();
    const auto sent = sendReport();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], json::array()) << "the actions made while off were never kept";
}

TEST_F(RecorderTest, AReportCarriesTheActionsWithTheirDelaysAndIsSentOnce) {
    Recorder::turnOn();
    Recorder::onAction(Recorder::COINS, json{{"coins", 50}});
    advance(0.25f, 0.05f);
    Recorder::onAction(Recorder::MOVE_TO_HOLDER, 2);
    advance(1.0f, 0.05f);
    Recorder::onAction(Recorder::GAME_DONE);
    // Read with no advance before the report, so both see the same time; the report drops the
    // fraction of a second.
    const double reportedAt = engine::Clock::shared()->wallTime();

    auto sent = sendReport();
    ASSERT_EQ(sent.size(), 1u);
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), std::vector<std::string>{"application/octet-stream"});
    const json& report = sent[0];
    EXPECT_EQ(report.size(), 5u);
    // Each delta is in milliseconds since the previous action: 0 for the first, then 250, then
    // 1000 rather than 1250. An action recorded without parameters has no "params" key.
    EXPECT_EQ(report["data"], (json::parse(R"([{"action": 14, "params": {"coins": 50}, "delta": 0},
                                               {"action": 10, "params": 2, "delta": 250},
                                               {"action": 4, "delta": 1000}])")));
    EXPECT_EQ(report["eventName"], "brinmoor_record");
    EXPECT_EQ(report["ts"], static_cast<std::int64_t>(reportedAt));
    EXPECT_EQ(report["version"], host::DesktopFenwa::kBuild);
    ASSERT_TRUE(report["uuid"].is_string());
    const std::string uuid = report["uuid"];
    EXPECT_EQ(uuid.size(), 16u);
    // The cast matters because isalnum is undefined for negative char values.
    for (char c : uuid) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << uuid;
    EXPECT_TRUE(stepUntil([this] { return logs().contains("recorder POST successed"); }));

    sent = sendReport();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["data"], json::array()) << "the first report forgot what it sent";
}

TEST_F(RecorderTest, ReportsInTheSameSecondHaveDifferentUuidsAndReseedNoSharedGenerator) {
    Recorder::turnOn();
    std::srand(11);
    const int cFirst = std::rand();
    // Seeding again with 11 rewinds the C generator, so the next rand() must return cFirst unless
    // a report disturbs it.
    std::srand(11);
    const int engineFirst = engine::Random::shared()->randNonNegative();
    // Rewinds the shared generator too. The comparison at the end relies on the generator having
    // started this test in the state that this seed gives.
    engine::Random::shared()->seed(5489u);

    sendReport();
    const auto sent = sendReport();
    ASSERT_EQ(sent.size(), 2u);
    // No time is advanced between the two sends, so the second is the same and cannot be what
    // separates the uuids.
    EXPECT_EQ(sent[0]["ts"], sent[1]["ts"]);
    EXPECT_NE(sent[0]["uuid"], sent[1]["uuid"]);
    EXPECT_EQ(std::rand(), cFirst) << "the C library's generator was reseeded";
    EXPECT_EQ(engine::Random::shared()->randNonNegative(), engineFirst) << "the shared engine was drawn from";
}

TEST_F(RecorderTest, OnlyABooleanTrueSwitchesRecordingOn) {
    struct Case {
        const char* name;
        bool onBefore;
        int status;
        const char* body;
        bool onAfter;
    };
    // A body that parses decides the switch: true turns it on, and 1, false or a list turn it off.
    // An unreadable body or a failed request leaves it as it was, whether on or off.
    const Case cases[] = {
        {"true", false, 200, R"({"enable": true})", true},
        {"a number", true, 200, R"({"enable": 1})", false},
        {"false", true, 200, R"({"enable": false})", false},
        {"not a map", true, 200, "[true]", false},
        {"not JSON", true, 200, "enable", true},
        {"not JSON while off", false, 200, "{", false},
        {"a failed request", true, 500, R"({"enable": false})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.onBefore ? Recorder::turnOn() : Recorder::turnOff();
        server.on("GET", "/api/recorder/switch", LoopbackServer::Reply::with(c.status, c.body));
        Recorder::checkSwitch();
        // Steps until the request is finished, since the answer arrives after checkSwitch() has
        // returned.
        ASSERT_TRUE(stepUntil([] { return engine::HttpClient::shared()->getPendingCount() == 0; }));
        EXPECT_EQ(Recorder::isOn(), c.onAfter);
    }
}

TEST_F(RecorderTest, LoadReadsTheRecordFileStrictly) {
    EXPECT_EQ(Recorder::load(), json(""));
    const json document = {{"data", json::array({1, 2})}};
    auto bytes = json::to_msgpack(document);
    testing_support::writeTextFile(writableDir() / "record", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Recorder::load(), document);
    // 0xc0 is a complete MessagePack nil. One byte after a valid document is enough for the file
    // to be refused, with the same result as when there is no file.
    bytes.push_back(0xc0);
    testing_support::writeTextFile(writableDir() / "record", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Recorder::load(), json(""));
    EXPECT_TRUE(logs().contains("Invalid state file"));
}

}  // namespace
