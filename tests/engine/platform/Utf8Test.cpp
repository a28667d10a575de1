#include "engine/platform/Utf8.h"

#include "engine/render/FontFace.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, ConvertsValidTextAndReportsBadInput) {
    std::u32string out;
    ASSERT_TRUE(engine::utf8ToUtf32("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", out));
    EXPECT_EQ(out, (std::u32string{U'a', U'\u00e9', U'\u4e2d', U'\U0001F600'}));
    std::string back;
    ASSERT_TRUE(engine::utf32ToUtf8(out, back));
    EXPECT_EQ(back, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    ASSERT_TRUE(engine::utf8ToUtf32("", out));
    EXPECT_TRUE(out.empty());

    const char* bad[] = {
        "\x80",              // continuation without a lead
        "\xC3",              // truncated
        "a\xE4\xB8",         // truncated at the end
        "\xC3\x28",          // bad continuation
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xFF",              // never valid
    };
    for (const char* text : bad) {
        out = U"stale";
        EXPECT_FALSE(engine::utf8ToUtf32(text, out)) << testing::PrintToString(std::string(text));
        EXPECT_TRUE(out.empty());
    }
    EXPECT_FALSE(engine::utf32ToUtf8(std::u32string{char32_t{0xD800}}, back));
}

// Text for drawing never fails: each byte that starts no whole sequence becomes one U+FFFD and the next
// byte is read afresh.
TEST(Utf8Test, DrawingDecoderReplacesEachBadByte) {
    EXPECT_EQ(engine::decodeUtf8("a\xC3(\xE4\xB8"), (std::u32string{U'a', 0xFFFD, U'(', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(engine::decodeUtf8("\x80\xFF"), (std::u32string{0xFFFD, 0xFFFD}));
    const std::string valid = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    EXPECT_EQ(engine::decodeUtf8(valid), (std::u32string{U'a', U'\u00e9', U'\u4e2d', U'\U0001F600'}));
    EXPECT_EQ(engine::encodeUtf8(engine::decodeUtf8(valid)), valid);
}

}  // namespace
