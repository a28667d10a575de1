// XXTEA deciphering of arbitrary bytes under a key from the input, and the round trip of the rest.
// Input: one byte of key length, the key, then the block.
#include "framework/platform/services/Xxtea.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::InputReader input(data, size);
    std::string key = input.text(32);
    std::string block = input.rest();
    auto* keyBytes = reinterpret_cast<unsigned char*>(key.data());
    auto* blockBytes = reinterpret_cast<unsigned char*>(block.data());
    const auto keyLength = static_cast<unsigned>(key.size());
    const auto blockLength = static_cast<unsigned>(block.size());

    unsigned plainLength = 0;
    if (unsigned char* plain = xxtea_decrypt(blockBytes, blockLength, keyBytes, keyLength, &plainLength))
        std::free(plain);

    if (block.empty())
        return 0;  // the lone length word of an empty text is refused by design
    unsigned cipherLength = 0;
    unsigned char* cipher = xxtea_encrypt(blockBytes, blockLength, keyBytes, keyLength, &cipherLength);
    unsigned backLength = 0;
    unsigned char* back = xxtea_decrypt(cipher, cipherLength, keyBytes, keyLength, &backLength);
    if (!back || backLength != blockLength || std::memcmp(back, blockBytes, blockLength) != 0)
        __builtin_trap();  // what was enciphered does not decipher to itself
    std::free(back);
    std::free(cipher);
    return 0;
}
