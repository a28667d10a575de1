// The account store's two server answers the splash's sign-in chain reads: the registration reply (whose
// top-level keys become the account) and the cloud copy of the best scores ("accountData", merged into the
// dated records). Input: one byte of flags (bit 0: the cloud copy, else the registration), then the body.
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ReplyServer.h"
#include "game/classic/StateManager.h"
#include "online/AccountStore.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::ReplyServer& replies = fuzz_support::gameReplyServer();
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
    fuzz_support::waitForReply(done);
    (void)store->getAccountId();
    (void)StateManager::shared()->getBestOfAllTime();
    (void)StateManager::shared()->getBestOfThisMonth();
    return 0;
}
