// The account store's two server answers the splash's sign-in chain reads: the registration reply (whose
// top-level keys become the account) and the cloud copy of the best scores ("accountData", merged into the
// dated records). Input: one byte of flags (bit 0: the cloud copy, else the registration), then the body.
#include "framework/core/AppSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ReplyServer.h"
#include "game/classic/StateManager.h"
#include "online/AccountStore.h"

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

void waitFor(const bool& done) {
    for (int i = 0; i < 20000 && !done; ++i) {
        fuzz_support::step();
        if (!done)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::ReplyServer& replies = server();
    fuzz_support::InputReader input(data, size);
    const std::uint8_t flags = input.byte();
    replies.setReply(200, input.rest(), false);
    AccountStore* store = AccountStore::shared();
    bool done = false;
    if (flags & 1) {
        // A bound account asks for its cloud copy.
        const auto bytes = nlohmann::json::to_msgpack(
            nlohmann::json{{"id", 5}, {"token", "tk"}, {"type", AccountStore::kFacebookAccount}});
        fuzz_support::writeFile(AccountStore::kAccountFile, bytes.data(), bytes.size());
        store->loadData();
        store->syncDataFromServer([&done](bool) { done = true; });
    } else {
        // No account yet: the registration's reply becomes one.
        fuzz_support::removeFile(AccountStore::kAccountFile);
        store->loadData();
        store->signInAnonymously([&done](bool) { done = true; });
    }
    waitFor(done);
    if (!done)
        __builtin_trap();  // a reply that never reaches its callback
    (void)store->getAccountId();
    (void)StateManager::shared()->getBestOfAllTime();
    (void)StateManager::shared()->getBestOfThisMonth();
    return 0;
}
