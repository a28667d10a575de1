/*
 * Compares the MD5 and Base64 helpers with published test vectors, then tries binary input and
 * malformed text. The functions keep no visible state between calls, so the tests need no engine
 * fixture.
 */
#include "engine/platform/Digest.h"

#include <gtest/gtest.h>

namespace {

TEST(DigestTest, Md5MatchesTheRfc1321Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : vectors) EXPECT_EQ(engine::md5Hex(input), digest) << input;
    // The raw form is the 16 digest bytes themselves; the hex form spells each byte with two
    // characters and has 32.
    EXPECT_EQ(engine::md5Raw("abc").size(), 16u);
}

TEST(DigestTest, Base64MatchesTheRfc4648VectorsBothWays) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::base64Encode(plain), encoded) << plain;
        // Decoding returns an optional, so the empty text is a success with an empty value and
        // differs from a rejection.
        EXPECT_EQ(engine::base64Decode(encoded), std::optional<std::string>(plain)) << encoded;
    }
    // Bytes above 0x7f and a NUL survive the round trip; "+" and "/" come from the standard alphabet.
    std::string binary("\xfb\xff\x00\xfe", 4);
    // The bits of fb ff 00 split into 62, 63, 60 and 0, which are "+", "/", "8" and "A". The lone
    // fe gives 63 and 32, "/" and "g", plus two padding signs.
    EXPECT_EQ(engine::base64Encode(binary), "+/8A/g==");
    EXPECT_EQ(engine::base64Decode("+/8A/g=="), std::optional<std::string>(binary));
}

TEST(DigestTest, Base64RejectsMalformedText) {
    // In order: padding cut short, padding in the middle, too much padding, a foreign character, a
    // space, the URL alphabet's "-" and "_", and padding at the front.
    for (const char* bad : {"Zg=", "Zg==Zg==", "Z===", "Zm9v!A==", "Zm 9v", "Zm9v-_==", "=Zm9"}) {
        EXPECT_FALSE(engine::base64Decode(bad).has_value()) << bad;
    }
}

}  // namespace
