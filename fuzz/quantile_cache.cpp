// The score histogram cache: the MessagePack file "quantileData" in the writable directory.
#include "framework/platform/services/QuantileManager.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::writeFile(QuantileManager::kFileName, data, size);
    QuantileManager* manager = QuantileManager::shared();
    manager->loadData();
    for (int score : {-5, 0, 150, 100000, 2147483647}) (void)manager->getMyRank(score);
    (void)manager->freqCtrl();
    return 0;
}
