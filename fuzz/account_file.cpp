// The account file "guid" (MessagePack) in the writable directory.
#include "fuzz/support/FuzzSupport.h"
#include "online/AccountStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::writeFile(AccountStore::kAccountFile, data, size);
    AccountStore* store = AccountStore::shared();
    store->loadData();
    (void)store->getAccountId();
    (void)store->getToken();
    return 0;
}
