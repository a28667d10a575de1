// The wallet's file "data" in the writable directory: MessagePack enciphered with the wallet key. The
// target enciphers the input as the game does, so the fuzzer shapes the document the reader decodes; with
// the first byte odd the bytes are written as they are (a file that does not decipher).
// Input: one byte of mode, then the document (or file) bytes.
#include "framework/core/AppSettings.h"
#include "framework/platform/services/Xxtea.h"
#include "fuzz/support/FuzzSupport.h"
#include "meta/CoinManager.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::InputReader input(data, size);
    const bool raw = (input.byte() & 1) != 0;
    std::string bytes = input.rest();
    if (raw) {
        fuzz_support::writeFile(CoinManager::kFileName, bytes);
    } else {
        std::string key = zorvan::SettingText("wallet_key").str();
        unsigned int length = 0;
        unsigned char* sealed =
            xxtea_encrypt(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()),
                          reinterpret_cast<unsigned char*>(key.data()), static_cast<unsigned int>(key.size()), &length);
        fuzz_support::writeFile(CoinManager::kFileName, sealed, sealed ? length : 0);
        std::free(sealed);
    }
    // The wallet reads its file when it is first used.
    fuzz_support::resetEngine();
    CoinManager* wallet = CoinManager::shared();
    for (VirtualItemType type : {VirtualItemType::Coins, VirtualItemType::Rotate, VirtualItemType::SpinCoin}) {
        (void)wallet->getCount(type);
        wallet->add(type, 7, 0.0f);
        (void)wallet->use(type, 3);
    }
    return 0;
}
