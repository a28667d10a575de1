/*
 * Enciphers and deciphers byte buffers with XXTEA. Both directions turn key and data into 32-bit
 * words, run the rounds in place on the word vector and copy the bytes out into a new buffer.
 * Encryption appends the plain length as the last word; decryption reads it back to cut off the
 * padding and to reject blocks that make no sense.
 */
#include "framework/platform/services/Xxtea.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

using Words = std::vector<std::uint32_t>;

// encipher adds this value and decipher subtracts it, so both must pass the same sum, neighbours
// and position for a word. The key index stays within 0 to 3: p = 5 and e = 2 give 1 ^ 2 = 3.
std::uint32_t mix(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::uint32_t p, std::uint32_t e,
                  const std::uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Bytes are assembled by shifts, so the result does not depend on the machine's byte order: 01 02
// 03 04 becomes 0x04030201. A null key counts as sixteen zero bytes.
void keyWords(const unsigned char* key, unsigned int keyLength, std::uint32_t out[4]) {
    unsigned char padded[16] = {};
    if (key)
        std::memcpy(padded, key, keyLength < 16 ? keyLength : 16);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint32_t>(padded[4 * i]) | static_cast<std::uint32_t>(padded[4 * i + 1]) << 8 |
                 static_cast<std::uint32_t>(padded[4 * i + 2]) << 16 |
                 static_cast<std::uint32_t>(padded[4 * i + 3]) << 24;
    }
}

Words toWords(const unsigned char* data, unsigned int length, bool appendLength) {
    // Rounds up to whole words: 5 bytes take 2 words, or 3 with the length, and byte 5 would land
    // in word 1 shifted by 8. Unused high bytes stay zero.
    std::size_t n = (static_cast<std::size_t>(length) + 3) / 4;
    Words words(n + (appendLength ? 1 : 0), 0u);
    for (unsigned int i = 0; i < length; ++i) {
        words[i >> 2] |= static_cast<std::uint32_t>(data[i]) << ((i & 3) * 8);
    }
    if (appendLength)
        words[n] = length;
    return words;
}

/// Writes `count` bytes of the words out, followed by the terminating zero byte the callers rely on.
unsigned char* toBytes(const Words& words, std::size_t count) {
    auto* out = static_cast<unsigned char*>(std::malloc(count + 1));
    if (!out)
        return nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<unsigned char>(words[i >> 2] >> ((i & 3) * 8));
    }
    out[count] = 0;
    return out;
}

// Needs at least two words. Short blocks get more rounds: 2 words give 6 + 26 = 32, while 53 or
// more give 6. Each word is changed using its already updated left neighbour z, and the last word
// wraps round to v[0].
void encipher(Words& v, const std::uint32_t* k) {
    const std::uint32_t n = static_cast<std::uint32_t>(v.size());
    const std::uint32_t last = n - 1;
    std::uint32_t rounds = 6 + 52 / n;
    std::uint32_t sum = 0;
    std::uint32_t z = v[last];
    while (rounds-- > 0) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = 0;
        for (; p < last; ++p) {
            const std::uint32_t y = v[p + 1];
            z = v[p] += mix(sum, y, z, p, e, k);
        }
        const std::uint32_t y = v[0];
        z = v[last] += mix(sum, y, z, p, e, k);
    }
}

void decipher(Words& v, const std::uint32_t* k) {
    const std::uint32_t n = static_cast<std::uint32_t>(v.size());
    const std::uint32_t last = n - 1;
    std::uint32_t rounds = 6 + 52 / n;
    // Starts at the sum encipher ended with, modulo 2^32, and walks back to zero, undoing the
    // words from last to first in each round.
    std::uint32_t sum = rounds * kDelta;
    std::uint32_t y = v[0];
    while (sum != 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = last;
        for (; p > 0; --p) {
            const std::uint32_t z = v[p - 1];
            y = v[p] -= mix(sum, y, z, p, e, k);
        }
        const std::uint32_t z = v[last];
        y = v[0] -= mix(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

}  // namespace

unsigned char* xxtea_encrypt(unsigned char* data, unsigned int length, unsigned char* key, unsigned int keyLength,
                             unsigned int* outLength) {
    if (outLength)
        *outLength = 0;
    if (!data && length > 0)
        return nullptr;
    std::uint32_t k[4];
    keyWords(key, keyLength, k);
    Words words = toWords(data, length, true);
    // An empty input leaves the lone length word (0) as it is: one word is no XXTEA block.
    if (length > 0)
        encipher(words, k);
    const std::size_t count = words.size() * 4;
    unsigned char* out = toBytes(words, count);
    if (out && outLength)
        *outLength = static_cast<unsigned int>(count);
    return out;
}

unsigned char* xxtea_decrypt(unsigned char* data, unsigned int length, unsigned char* key, unsigned int keyLength,
                             unsigned int* outLength) {
    if (outLength)
        *outLength = 0;
    if (!data || length == 0)
        return nullptr;
    std::uint32_t k[4];
    keyWords(key, keyLength, k);
    Words words = toWords(data, length, false);
    const std::size_t n = words.size();
    // A valid block has at least one data word plus the length word.
    if (n < 2)
        return nullptr;
    decipher(words, k);
    // With n = 3 there are two data words, so only lengths 5 to 8 pass. The 64-bit type keeps m +
    // 7 from wrapping.
    const std::uint64_t m = words[n - 1];
    // The length word must point into the last data word; anything else is a wrong key or damage.
    if (m + 7 < 4 * n || m > 4 * n - 4)
        return nullptr;
    unsigned char* out = toBytes(words, static_cast<std::size_t>(m));
    if (out && outLength)
        *outLength = static_cast<unsigned int>(m);
    return out;
}
