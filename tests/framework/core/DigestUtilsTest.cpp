/*
 * Checks the MD5 functions, which give the digest as Base64 text, against known digests and by
 * hashing the same bytes from memory and from a file.
 */
#include "framework/core/DigestUtils.h"

#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <string>

namespace {

using testing_support::EngineTest;

class DigestUtilsTest : public EngineTest {};

TEST_F(DigestUtilsTest, Md5InBase64AgainstRfc1321Vectors) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // An MD5 digest is 16 bytes, which Base64 turns into 24 characters ending in ==. The last text
    // is 80 characters long, so it goes beyond a single 64-byte MD5 block.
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
        EXPECT_EQ(zorvan::computeMD5(c.text), c.digest) << c.text;
        testing_support::writeTextFile(writableDir() / "digest.bin", c.text);
        EXPECT_EQ(zorvan::computeFileMD5("digest.bin"), c.digest) << c.text;
    }
    // Larger than one read chunk.
    std::string big(10000, 'q');
    testing_support::writeTextFile(writableDir() / "big.bin", big);
    EXPECT_EQ(zorvan::computeFileMD5("big.bin"), zorvan::computeMD5(big));
    // A missing file gives empty text, which cannot be mistaken for an empty file: that one has
    // the digest of zero bytes, the first row above.
    EXPECT_EQ(zorvan::computeFileMD5("missing.bin"), "");
}

}  // namespace
