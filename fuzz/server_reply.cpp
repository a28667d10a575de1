// The server client's reply handling: status and body from a loopback server, through the transport
// (gzip decoding included) to the callbacks the game registers.
// Input: one byte choosing the status, one byte of flags, then the body bytes as sent.
#include "engine/base/Clock.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/platform/services/QuantileManager.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ReplyServer.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int kStatuses[] = {200, 200, 200, 200, 204, 400, 403, 404, 500, 503, 302, 201};
    fuzz_support::ReplyServer& replies = fuzz_support::gameReplyServer();
    fuzz_support::InputReader input(data, size);
    const int status = kStatuses[input.byte() % std::size(kStatuses)];
    const std::uint8_t flags = input.byte();
    replies.setReply(status, input.rest(), flags & 1);

    bool done = false;
    if (flags & 2) {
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
    fuzz_support::waitForReply(done);
    (void)QuantileManager::shared()->getMyRank(150);
    return 0;
}
