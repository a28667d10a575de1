/*
 * Parses a font description held in a string, where good lines stand among lines with ids out of
 * range, and checks what was kept and what was logged. A bad line costs that line alone: parse
 * still returns true and the lines after it are read.
 */
#include "engine/render/BitmapFont.h"

#include "tests/support/EngineTest.h"

namespace {

class BitmapFontTest : public testing_support::EngineTest {};

TEST_F(BitmapFontTest, IdsAndPagesOutOfTheirRangeSkipTheirLineWithALog) {
    engine::BitmapFont font;
    // The code point limit is met from both sides: char 1114111 is U+10FFFF, the last one, and is
    // kept, while 1114112 is skipped. Page 2147483648 is 2^31, one more than a signed 32-bit
    // integer holds.
    ASSERT_TRUE(
        font.parse("common lineHeight=10 base=8\n"
                   "page id=0 file=\"a.png\"\n"
                   "page id=300 file=\"far.png\"\n"
                   "page id=10000000000 file=\"huge.png\"\n"
                   "char id=65 xadvance=7 page=0\n"
                   "char id=1114111 xadvance=3 page=0\n"
                   "char id=1114112 xadvance=9 page=0\n"
                   "char id=99999999999999999999 xadvance=9 page=0\n"
                   "char id=-1 xadvance=9 page=0\n"
                   "char id=66 xadvance=9 page=2147483648\n"
                   "char id=67 xadvance=5 page=1.5\n"
                   "kerning first=65 second=1114112 amount=4\n"
                   "kerning first=inf second=65 amount=4\n"
                   "kerning first=65 second=67 amount=-1\n"));
    EXPECT_EQ(font.getPages(), (std::vector<std::string>{"a.png"}));
    ASSERT_NE(font.glyph(U'A'), nullptr);
    EXPECT_EQ(font.glyph(U'A')->xAdvance, 7.0f);
    EXPECT_NE(font.glyph(U'\U0010FFFF'), nullptr);
    EXPECT_EQ(font.glyph(U'B'), nullptr);
    ASSERT_NE(font.glyph(U'C'), nullptr) << "an integer is read up to its first other character";
    // "1.5" reads as 1, up to the point. The glyph is kept although no page line declares id 1.
    EXPECT_EQ(font.glyph(U'C')->page, 1);
    EXPECT_EQ(font.kerning(U'A', U'C'), -1.0f);
    EXPECT_EQ(font.kerning(U'A', U'A'), 0.0f);
    // "inf" has no leading digits: it reads as 0, as every absent number does.
    EXPECT_EQ(font.kerning(0, U'A'), 4.0f);
    EXPECT_TRUE(logs().contains("[BitmapFont] page id out of range, line skipped"));
    EXPECT_TRUE(logs().contains("[BitmapFont] char id or page out of range, line skipped"));
    EXPECT_TRUE(logs().contains("[BitmapFont] kerning pair out of range, line skipped"));
}

}  // namespace
