// The bonus-link stores' token files "redeem" and "fw_bns" (MessagePack of {"tokens": [...]}) in the
// writable directory, read as the stores read them at their creation.
#include "app/BonusManager.h"
#include "app/RedeemStore.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::writeFile(RedeemStore::kFileName, data, size);
    fuzz_support::writeFile(BonusManager::kFileName, data, size);
    fuzz_support::resetEngine();
    (void)RedeemStore::shared()->isTokenConsumed("T");
    (void)BonusManager::shared()->isTokenConsumed("T");
    return 0;
}
