// The server client's reply handling: status and body from a loopback server, through the transport
// (gzip decoding included) to the callbacks the game registers.
// Input: one byte choosing the status, one byte of flags (bit 0: claim gzip; bits 1-2: the request, 0 and 3
// the quantile fetch, 1 a POST whose body is parsed, 2 the recorder's switch), then the body bytes as sent.
#include "engine/base/Clock.h"
#include "engine/platform/HttpClient.h"
#include "framework/core/AppSettings.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/platform/services/QuantileManager.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ReplyServer.h"
#include "game/classic/Recorder.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

fuzz_support::ReplyServer& server() {
    static auto* instance = [] {
        fuzz_support::setUp();
        auto* created = new fuzz_support::ReplyServer();  // lives for the process
        const std::string settings = fuzz_support::writeFile(
            "fuzz_app_settings.json", nlohmann::json{{"base_url", created->baseUrl() + "/api/"}}.dump());
        if (!zorvan::AppSettings::shared()->useOverrideFile(settings))
            __builtin_trap();  // without the server's address no reply would ever be read
        return created;
    }();
    return *instance;
}

// Steps the director until the callback has run; replies come back through the main-thread queue.
void waitFor(const bool& done) {
    for (int i = 0; i < 20000 && !done; ++i) {
        fuzz_support::step();
        if (!done)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int kStatuses[] = {200, 200, 200, 200, 204, 400, 403, 404, 500, 503, 302, 201};
    fuzz_support::ReplyServer& replies = server();
    fuzz_support::InputReader input(data, size);
    const int status = kStatuses[input.byte() % std::size(kStatuses)];
    const std::uint8_t flags = input.byte();
    replies.setReply(status, input.rest(), flags & 1);

    bool done = false;
    const int request = (flags >> 1) & 3;
    if (request == 2) {
        // The switch's callback tells no one: the reply is handled once no request is pending.
        Recorder::checkSwitch();
        for (int i = 0; i < 20000 && engine::HttpClient::shared()->getPendingCount() > 0; ++i) {
            fuzz_support::step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (engine::HttpClient::shared()->getPendingCount() > 0)
            __builtin_trap();  // a reply that never reaches its callback
        fuzz_support::step();
        Recorder::turnOff();
        return 0;
    }
    if (request == 1) {
        zorvan::NetworkUtils::POST("user/quantile", nlohmann::json{{"score", 1}},
                                   [&done](bool, const std::string& body) {
                                       (void)zorvan::parseJson(body);
                                       done = true;
                                   });
    } else {
        // One fetch a day: every input is a new day.
        auto* clock = engine::Clock::shared();
        clock->setWallTime(static_cast<double>(clock->wallSeconds()) + 86400.0);
        QuantileManager::shared()->loadQuantile([&done](bool) { done = true; });
        if (done)
            return 0;
    }
    waitFor(done);
    if (!done)
        __builtin_trap();  // a reply that never reaches its callback
    (void)QuantileManager::shared()->getMyRank(150);
    return 0;
}
