/*
 * Checks xxtea_encrypt and xxtea_decrypt against an independent copy of the block cipher, btea(),
 * and against each other. referenceEncrypt() builds the expected bytes from a plain text and key,
 * while encrypt() and decrypt() call the tested routines through run(), which hands back the
 * buffer and the reported length as a Result. Inputs come from sample(), which is deterministic,
 * so a failing length or key fails again on the next run. Further tests cover the length
 * arithmetic, key padding and the inputs that must give null.
 */
#include "framework/platform/services/Xxtea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The published reference routine (Wheeler & Needham's corrected block TEA, public domain):
// n > 1 enciphers n words, n < -1 deciphers -n words.
#define MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)))
// Works in place. For n of 1, 0 or -1 neither branch runs, so a single word comes out unchanged.
void btea(std::uint32_t* v, int n, const std::uint32_t key[4]) {
    const std::uint32_t DELTA = 0x9e3779b9;
    std::uint32_t y, z, sum;
    unsigned p, rounds, e;
    if (n > 1) {
        // Integer division gives short blocks more rounds: 2 words get 6 + 26 = 32, while 53 words
        // or more get 6.
        rounds = 6 + 52 / n;
        sum = 0;
        z = v[n - 1];
        do {
            sum += DELTA;
            e = (sum >> 2) & 3;
            for (p = 0; p < static_cast<unsigned>(n - 1); p++) {
                y = v[p + 1];
                // MX reads the old z before the assignment stores the new word in it, so each word
                // feeds the next.
                z = v[p] += MX;
            }
            // The last word wraps round and takes the already changed first word as its neighbour.
            // The loop has left p at n - 1, which MX still needs to pick the key word.
            y = v[0];
            z = v[n - 1] += MX;
        } while (--rounds);
    } else if (n < -1) {
        n = -n;
        rounds = 6 + 52 / n;
        // Starts from the value sum reached at the end of enciphering and counts down, undoing
        // rounds and words in reverse order.
        sum = rounds * DELTA;
        y = v[0];
        do {
            e = (sum >> 2) & 3;
            for (p = n - 1; p > 0; p--) {
                z = v[p - 1];
                y = v[p] -= MX;
            }
            // The loop ends with p at 0, the index MX needs for the first word.
            z = v[n - 1];
            y = v[0] -= MX;
            sum -= DELTA;
        } while (--rounds);
    }
}
#undef MX

using Bytes = std::vector<unsigned char>;

// The buffers are released with free, not delete, so a plain unique_ptr would not do.
struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<unsigned char, FreeDeleter>;

struct Result {
    Buffer buffer;
    unsigned int length = 0;
    // A null buffer and a zero length both give empty bytes, so tests that expect a failure check
    // the buffer itself.
    [[nodiscard]] Bytes bytes() const { return buffer ? Bytes(buffer.get(), buffer.get() + length) : Bytes(); }
};

using Cipher = unsigned char* (*)(unsigned char*, unsigned int, unsigned char*, unsigned int, unsigned int*);

/// Runs one direction on copies (the routines take non-const buffers); the length starts as junk so that a
/// routine which leaves it alone shows.
Result run(Cipher cipher, Bytes data, Bytes key) {
    Result r;
    r.length = 12345;
    r.buffer.reset(cipher(data.data(), static_cast<unsigned>(data.size()), key.data(),
                          static_cast<unsigned>(key.size()), &r.length));
    return r;
}

Result encrypt(Bytes data, Bytes key) {
    return run(xxtea_encrypt, std::move(data), std::move(key));
}

Result decrypt(Bytes data, Bytes key) {
    return run(xxtea_decrypt, std::move(data), std::move(key));
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes sample(std::size_t length, unsigned seed) {
    Bytes data(length);
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& b : data) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        b = static_cast<unsigned char>(state >> 24);
    }
    return data;
}

/// What the framing must produce, built with the reference routine: the data words, then the length
/// word, enciphered together; the 16-byte zero-padded key read as little-endian words.
Bytes referenceEncrypt(const Bytes& data, const Bytes& key) {
    unsigned char padded[16] = {};
    for (std::size_t i = 0; i < key.size() && i < 16; ++i) padded[i] = key[i];
    std::uint32_t k[4];
    for (int i = 0; i < 4; ++i) {
        // The top byte is widened before its shift, since 0x80 or more shifted by 24 does not fit
        // a signed int.
        k[i] = padded[4 * i] | padded[4 * i + 1] << 8 | padded[4 * i + 2] << 16 |
               static_cast<std::uint32_t>(padded[4 * i + 3]) << 24;
    }
    // Rounds up to whole words and adds one for the length: 5 bytes give 2 + 1 = 3 words. Starting
    // from zero supplies the padding of the last data word.
    std::vector<std::uint32_t> words((data.size() + 3) / 4 + 1, 0);
    for (std::size_t i = 0; i < data.size(); ++i) words[i / 4] |= static_cast<std::uint32_t>(data[i]) << (8 * (i % 4));
    // The length is in bytes, not words; it tells the reader where the padding starts.
    words.back() = static_cast<std::uint32_t>(data.size());
    btea(words.data(), static_cast<int>(words.size()), k);
    Bytes out;
    for (std::uint32_t w : words) {
        for (int s = 0; s < 32; s += 8) out.push_back(static_cast<unsigned char>(w >> s));
    }
    return out;
}

// Other tests use entries 0 and 1 by index, so new keys belong at the end.
const std::vector<Bytes>& keys() {
    static const std::vector<Bytes> all = {
        bytesOf("0123456789abcdef"),  // exactly 16
        bytesOf("short"),             // padded
        bytesOf("a key that is longer than sixteen bytes"),
        Bytes{},  // all zero
        Bytes{0xff, 0x00, 0x80, 0x7f, 0x01, 0xfe, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x90, 0xa0, 0xb0},
    };
    return all;
}

TEST(XxteaTest, EnciphersLikeTheReferenceRoutineAndRoundTrips) {
    for (std::size_t k = 0; k < keys().size(); ++k) {
        const Bytes& key = keys()[k];
        // The range covers every remainder of a division by four and blocks from 2 to 257 words,
        // so from 32 rounds down to 6.
        for (std::size_t length = 1; length <= 1024; ++length) {
            SCOPED_TRACE("key " + std::to_string(k) + ", length " + std::to_string(length));
            const Bytes plain = sample(length, static_cast<unsigned>(length * 7 + k));
            Result sealed = encrypt(plain, key);
            ASSERT_TRUE(sealed.buffer);
            ASSERT_EQ(sealed.length, 4 * ((length + 3) / 4 + 1));
            // One zero byte follows the result and is not counted in its length.
            EXPECT_EQ(sealed.buffer.get()[sealed.length], 0);
            ASSERT_EQ(sealed.bytes(), referenceEncrypt(plain, key));

            Result opened = decrypt(sealed.bytes(), key);
            ASSERT_TRUE(opened.buffer);
            ASSERT_EQ(opened.bytes(), plain);
            EXPECT_EQ(opened.buffer.get()[opened.length], 0);
        }
    }
}

TEST(XxteaTest, DeciphersWhatTheReferenceRoutineEnciphered) {
    const Bytes key = bytesOf("wallet-key-16chr");
    for (std::size_t length : {1u, 3u, 4u, 8u, 9u, 255u, 1000u}) {
        const Bytes plain = sample(length, 99);
        // Starting from the reference's output catches a mistake that both directions share and a
        // round trip would cancel out.
        Result opened = decrypt(referenceEncrypt(plain, key), key);
        ASSERT_TRUE(opened.buffer) << length;
        EXPECT_EQ(opened.bytes(), plain);
    }
}

TEST(XxteaTest, ResultLengthFollowsTheWordCount) {
    struct Case {
        std::size_t plain;
        unsigned int sealed;
    };
    for (const Case& c : {Case{1, 8}, Case{4, 8}, Case{5, 12}, Case{8, 12}, Case{9, 16}}) {
        Result sealed = encrypt(sample(c.plain, 1), keys()[0]);
        EXPECT_EQ(sealed.length, c.sealed) << c.plain;
        Result opened = decrypt(sealed.bytes(), keys()[0]);
        EXPECT_EQ(opened.length, c.plain);
    }
}

TEST(XxteaTest, EmptyInputGivesTheBareLengthWordWhichDoesNotDecipher) {
    // With no data words the block is just the length word 0, and a single word is not enciphered.
    Result sealed = encrypt({}, keys()[0]);
    ASSERT_TRUE(sealed.buffer);
    EXPECT_EQ(sealed.bytes(), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(sealed.buffer.get()[4], 0);

    Result opened = decrypt(sealed.bytes(), keys()[0]);
    EXPECT_FALSE(opened.buffer);
    EXPECT_EQ(opened.length, 0u);
}

TEST(XxteaTest, InputsTooShortForALengthWordGiveNull) {
    for (std::size_t length = 0; length < 5; ++length) {
        Result opened = decrypt(sample(length, 3), keys()[0]);
        EXPECT_FALSE(opened.buffer) << length;
        // The length was preset to junk, so zero here means the routine wrote it even on failure.
        EXPECT_EQ(opened.length, 0u);
    }
}

TEST(XxteaTest, ShortKeysArePaddedWithZerosAndLongKeysCut) {
    const Bytes plain = sample(37, 5);
    Bytes tenBytes = bytesOf("tenbytekey");
    Bytes padded = tenBytes;
    padded.resize(16, 0);
    EXPECT_EQ(encrypt(plain, tenBytes).bytes(), encrypt(plain, padded).bytes());

    Bytes twenty = bytesOf("0123456789abcdefWXYZ");
    Bytes firstSixteen(twenty.begin(), twenty.begin() + 16);
    EXPECT_EQ(encrypt(plain, twenty).bytes(), encrypt(plain, firstSixteen).bytes());
    // Guards the equalities above, which would also hold if the key were ignored.
    EXPECT_NE(encrypt(plain, twenty).bytes(), encrypt(plain, tenBytes).bytes());
}

TEST(XxteaTest, TamperedBlocksAndWrongKeysGiveNull) {
    for (std::size_t length = 1; length <= 200; ++length) {
        SCOPED_TRACE(length);
        const Bytes plain = sample(length, 11);
        Bytes sealed = encrypt(plain, keys()[0]).bytes();

        Bytes tampered = sealed;
        // The changed byte lies in the enciphered length word. The block has no checksum, so
        // damage or a wrong key shows only when the deciphered length does not fit the block size.
        // A chance fit is possible, which makes the fixed sample seed matter.
        tampered.back() ^= 0x01;
        EXPECT_FALSE(decrypt(tampered, keys()[0]).buffer);

        EXPECT_FALSE(decrypt(sealed, keys()[1]).buffer);

        Bytes cut(sealed.begin(), sealed.end() - 4);
        // Plain texts of up to 4 bytes seal to 8, and cutting a word leaves 4, the too-short case
        // tested separately.
        if (cut.size() >= 8) {
            EXPECT_FALSE(decrypt(cut, keys()[0]).buffer);
        }
    }
}

}  // namespace
