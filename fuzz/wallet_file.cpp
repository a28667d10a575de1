// The wallet file "data" in the writable directory: MessagePack enciphered under the wallet key. The first
// byte chooses the form of the rest: even, it is the stored file as it is (a damaged or foreign file);
// odd, it is the plain document, enciphered here under the game's key, so that the decoder and the
// balance checks after it see the fuzzed bytes. A credit and a spend then run the save after the load.
#include "framework/core/AppSettings.h"
#include "framework/platform/services/Xxtea.h"
#include "fuzz/support/FuzzSupport.h"
#include "meta/CoinManager.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::resetEngine();
    fuzz_support::InputReader input(data, size);
    const bool plain = (input.byte() & 1) != 0;
    std::string bytes = input.rest();
    if (plain) {
        std::string key = zorvan::AppSettings::shared()->getString("wallet_key");
        unsigned length = 0;
        unsigned char* sealed =
            xxtea_encrypt(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                          reinterpret_cast<unsigned char*>(key.data()), static_cast<unsigned>(key.size()), &length);
        bytes = sealed ? std::string(reinterpret_cast<const char*>(sealed), length) : std::string();
        std::free(sealed);
    }
    fuzz_support::removeFile(CoinManager::kCorruptFileName);
    fuzz_support::writeFile(CoinManager::kFileName, bytes);

    CoinManager* wallet = CoinManager::shared();
    for (VirtualItemType type : {VirtualItemType::Coins, VirtualItemType::Rotate, VirtualItemType::SpinCoin})
        (void)wallet->getCount(type);
    (void)wallet->isFreeCoinEnable();
    wallet->add(VirtualItemType::Coins, 1, 0.0f);
    (void)wallet->use(VirtualItemType::Rotate, 1);
    (void)wallet->getSavedDataByJson();
    return 0;
}
