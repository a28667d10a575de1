/*
 * Checks colour parsing, the conversion from RGB to Lab, and MD5 digests of texts and files
 * against known values. Colour texts that cannot be read fall back to opaque white instead of
 * failing, both directly and when looked up in a JSON element. Digests are compared in Base64, and
 * the same inputs go through memory and through a file in the writable directory, so the two
 * routes have to agree.
 */
#include "framework/ui/util/ColorUtils.h"
#include "framework/ui/util/DigestUtils.h"

#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

namespace {

using engine::Color4B;
using testing_support::EngineTest;

class ColorDigestTest : public EngineTest {};

TEST_F(ColorDigestTest, ColourTexts) {
    const Color4B white{255, 255, 255, 255};
    struct Case {
        const char* text;
        Color4B color;
    };
    // Three digits are doubled, so F80 becomes FF, 88, 00, or 255, 136, 0. With eight digits the
    // alpha comes first: 80 is 128. Other lengths, or a missing hash sign, give white.
    const Case cases[] = {
        {"#F80", {255, 136, 0, 255}},
        {"#ff8800", {255, 136, 0, 255}},
        {"#80FF8800", {255, 136, 0, 128}},
        {"#FF880", white},
        {"F80", white},
        {"", white},
        {"#12", white},
        {"#1234567890", white},
        {"#000", {0, 0, 0, 255}},
        {"#aBcDeF", {0xab, 0xcd, 0xef, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(zorvan::toColor4B(c.text), c.color) << c.text;
    const nlohmann::json element = {{"color", "#00FF00"}, {"n", 3}};
    EXPECT_EQ(zorvan::getColor(element, "color"), Color4B(0, 255, 0, 255));
    EXPECT_EQ(zorvan::getColor(element, "missing"), white);
    // A number under the key is treated like a missing key.
    EXPECT_EQ(zorvan::getColor(element, "n"), white);
}

TEST_F(ColorDigestTest, LabOfBlackAndWhite) {
    engine::Color4F black = zorvan::rgb2lab({0, 0, 0, 0.25f});
    EXPECT_NEAR(black.r, 0.0f, 1e-4);
    EXPECT_NEAR(black.g, 0.0f, 1e-4);
    EXPECT_NEAR(black.b, 0.0f, 1e-4);
    // Alpha is passed through unchanged, while r, g and b carry the three Lab values.
    EXPECT_EQ(black.a, 0.25f);
    engine::Color4F white = zorvan::rgb2lab({1, 1, 1, 1});
    EXPECT_NEAR(white.r, 100.0f, 0.01);
    EXPECT_NEAR(white.g, 0.0f, 0.05);  // the matrix is rounded to four places
    EXPECT_NEAR(white.b, 0.0f, 0.05);
}

TEST_F(ColorDigestTest, Md5InBase64AgainstRfc1321Vectors) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "1B2M2Y8AsgTpgAmY7PhCfg=="},
        {"a", "DMF1ucDxtqgxw5niaXcmYQ=="},
        {"abc", "kAFQmDzST7DWlj99KOF/cg=="},
        {"message digest", "+WtpfXy3k41SWi8xqvFh0A=="},
        {"abcdefghijklmnopqrstuvwxyz", "w/zT12GS5AB9+0lsymfhOw=="},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "0XSrmNJ32fWlYRwsn0Gdnw=="},
        {std::string("1234567890")
             .append("1234567890")
             .append("1234567890")
             .append("1234567890")
             .append("1234567890")
             .append("1234567890")
             .append("1234567890")
             .append("1234567890"),
         "V+30oivjyVWsSdouIQe2eg=="},
    };
    for (const auto& c : cases) {
        // An MD5 digest has 16 bytes, which Base64 writes as 24 characters ending in two padding
        // signs.
        EXPECT_EQ(zorvan::computeMD5(c.text), c.digest) << c.text;
        testing_support::writeTextFile(writableDir() / "digest.bin", c.text);
        // The file is written by full path but read by its bare name, which has to resolve to the
        // writable directory.
        EXPECT_EQ(zorvan::computeFileMD5("digest.bin"), c.digest) << c.text;
    }
    // Larger than one read chunk.
    std::string big(10000, 'q');
    testing_support::writeTextFile(writableDir() / "big.bin", big);
    EXPECT_EQ(zorvan::computeFileMD5("big.bin"), zorvan::computeMD5(big));
    // An unreadable file gives an empty text, which stays distinct from the digest of an empty
    // file in the first row.
    EXPECT_EQ(zorvan::computeFileMD5("missing.bin"), "");
}

}  // namespace
