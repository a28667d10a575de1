/*
 * Checks how markup becomes styled runs of text and how those runs are laid out in lines. Each
 * test creates a text from a string and a set of default styles, then reads the runs for parsing
 * results or the lines and content size for layout. Bad markup must still give a usable text, and
 * oversized values are dropped or limited.
 */
#include "engine/render/RichText.h"

#include "engine/base/JsonInput.h"

#include "engine/render/FontFace.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using engine::Color4B;
using engine::RichText;
using testing_support::EngineTest;

class RichTextTest : public EngineTest {
protected:
    // Styles for text whose tags say nothing else. Sizes and colours are strings, written as they
    // are in markup attributes, and links have a colour and an underline colour of their own.
    RichText::Defaults defaults() {
        return {{RichText::kKeyFontSize, "33"},
                {RichText::kKeyFontFace, "fonts/Roboto-Regular.ttf"},
                {RichText::kKeyFontColor, "#333333"},
                {RichText::kKeyAnchorFontColor, "#437aee"},
                {RichText::kKeyAnchorUnderlineColor, "#1A7BFF"}};
    }
    // Expected widths and heights are measured with this face instead of being written down as
    // numbers.
    const engine::FontFace* roboto() { return engine::FontFace::forFile(testing_support::robotoRegularPath()); }
};

TEST_F(RichTextTest, TagsStyleTheirTextAndUnknownTagsKeepTheDefaultStyle) {
    RichText* text = RichText::createWithXML(
        "Read <font face='fonts/Roboto-Bold.ttf' size='40.000000' color='#FF0000'>this</font> "
        "<outline color='#101010' size='3.000000'>and</outline> <u><a "
        "href='https://example.invalid/terms'>terms</a></u>"
        " <Warn>plain</Warn>",
        defaults());
    ASSERT_NE(text, nullptr);
    const auto& runs = text->getRuns();
    // The runs are "Read ", "this", a space, "and", a space, "terms" and " plain". Spaces between
    // styled tags count as runs in the default style.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(engine::encodeUtf8(runs[0].text), "Read ");
    EXPECT_EQ(runs[0].color, Color4B(0x33, 0x33, 0x33, 255));
    EXPECT_FLOAT_EQ(runs[0].fontSize, 33.0f);
    EXPECT_EQ(runs[1].fontFace, "fonts/Roboto-Bold.ttf");
    EXPECT_FLOAT_EQ(runs[1].fontSize, 40.0f);
    EXPECT_EQ(runs[1].color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(runs[3].outlineSize, 3);
    EXPECT_EQ(runs[3].outlineColor, Color4B(0x10, 0x10, 0x10, 255));
    EXPECT_EQ(runs[5].link, "https://example.invalid/terms");
    EXPECT_TRUE(runs[5].underline);
    // The link names no colour, so it takes the anchor default and not the plain text's #333333.
    EXPECT_EQ(runs[5].color, Color4B(0x43, 0x7a, 0xee, 255));
    EXPECT_EQ(runs[5].underlineColor, Color4B(0x1a, 0x7b, 0xff, 255));
    // The unknown tag's text merged into the default-style run before it.
    EXPECT_EQ(engine::encodeUtf8(runs[6].text), " plain");
    EXPECT_EQ(runs[6].color, runs[0].color);
    EXPECT_EQ(runs[6].fontFace, runs[0].fontFace);
}

TEST_F(RichTextTest, NaturalSizeComesFromTheFontsAndFixedWidthWraps) {
    const std::string words = "By continuing you accept the terms of service and the privacy policy of the game";
    RichText* text = RichText::createWithXML(words, defaults());
    const auto natural = text->getContentSize();
    // Without a fixed width the text stays on one line, so its size is the measured width of the
    // whole string by one line height.
    EXPECT_FLOAT_EQ(natural.width, roboto()->measure(engine::decodeUtf8(words), 33));
    EXPECT_FLOAT_EQ(natural.height, roboto()->lineHeight(33));

    // From here the given width holds and the text wraps inside it. The height of 0 passed below
    // is replaced by the height of the wrapped lines.
    text->setIgnoreContentAdaptWithSize(false);
    text->setHorizontalAlignment(RichText::HorizontalAlignment::Center);
    text->setVerticalSpace(6);
    text->setContentSize(engine::Size(514, 0));
    text->formatText();
    const auto& lines = text->getLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 514.0f);
    const float lineHeight = roboto()->lineHeight(33);
    // The extra space goes between lines only, so n lines have n - 1 gaps: three lines would add 2
    // * 6 = 12 points.
    EXPECT_NEAR(text->getContentSize().height,
                static_cast<float>(lines.size()) * lineHeight + 6.0f * static_cast<float>(lines.size() - 1), 0.01f);
    for (const auto& line : lines) {
        EXPECT_LE(line.width, 514.0f);
        // Centring puts half of the line's unused width before its first piece.
        EXPECT_NEAR(line.pieces.front().x, (514.0f - line.width) / 2.0f, 0.01f);
    }
}

// The bare ampersand and the unclosed tag both break the markup. The whole string then becomes one
// run with its tags visible, and the failure is logged.
TEST_F(RichTextTest, MalformedMarkupShowsAsPlainText) {
    RichText* text = RichText::createWithXML("Tom & <b>Jerry", defaults());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->getRuns().size(), 1u);
    EXPECT_EQ(engine::encodeUtf8(text->getRuns()[0].text), "Tom & <b>Jerry");
    EXPECT_TRUE(logs().contains("[RichText] markup is not well formed"));
    EXPECT_GT(text->getContentSize().width, 0.0f);
}

TEST_F(RichTextTest, MarkupNestedTooDeepShowsAsPlainTextAndLongLinksAreIgnored) {
    std::string markup;
    // This many nested tags already exceeds what the parser accepts. The fallback keeps the
    // complete markup as text, so none of the underline tags takes effect.
    for (std::size_t i = 0; i < engine::kMaxDocumentDepth; ++i) markup += "<u>";
    markup += "x";
    for (std::size_t i = 0; i < engine::kMaxDocumentDepth; ++i) markup += "</u>";
    RichText* deep = RichText::createWithXML(markup, defaults());
    ASSERT_NE(deep, nullptr);
    ASSERT_EQ(deep->getRuns().size(), 1u);
    EXPECT_EQ(engine::encodeUtf8(deep->getRuns()[0].text), markup);
    EXPECT_FALSE(deep->getRuns()[0].underline);

    // One character over the limit: a link of 1025 characters is dropped while its text still
    // makes a run, and substr(1) gives the 1024 characters that are kept.
    const std::string longLink(1025, 'h');
    RichText* text = RichText::createWithXML(
        "<a href='" + longLink + "'>a</a><a href='" + longLink.substr(1) + "'>b</a>", defaults());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->getRuns().size(), 2u);
    EXPECT_EQ(text->getRuns()[0].link, "");
    EXPECT_EQ(text->getRuns()[1].link, longLink.substr(1));
}

TEST_F(RichTextTest, OutlineSizesAreCutToOneToSixtyFourPoints) {
    RichText* text = RichText::createWithXML(
        "<outline size='2555555555'>a</outline><outline size='nan'>b</outline><outline size='3.9'>c</outline>"
        "<outline size='0.4'>d</outline>",
        defaults());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->getRuns().size(), 4u);
    // A size above the range becomes 64, one that is not a number becomes 1, 3.9 loses its
    // fraction to give 3, and 0.4 is raised to 1.
    EXPECT_EQ(text->getRuns()[0].outlineSize, 64);
    EXPECT_EQ(text->getRuns()[1].outlineSize, 1);
    EXPECT_EQ(text->getRuns()[2].outlineSize, 3);
    EXPECT_EQ(text->getRuns()[3].outlineSize, 1);
}

TEST_F(RichTextTest, AWordWiderThanTheLineIsCutWhereItStopsFitting) {
    RichText* text = RichText::createWithXML("abcdefghijklmnopqrstuvwxyz", defaults());
    ASSERT_NE(text, nullptr);
    text->setIgnoreContentAdaptWithSize(false);
    // Half a point more than seven letters need, so rounding cannot push out the "g", yet too
    // little for the "h" to fit.
    const float wrap = roboto()->measure(U"abcdefg", 33.0f) + 0.5f;
    text->setContentSize(engine::Size(wrap, 0.0f));
    std::vector<std::string> lines;
    for (const auto& line : text->getLines()) {
        std::string joined;
        for (const auto& piece : line.pieces) joined += engine::encodeUtf8(piece.text);
        lines.push_back(joined);
        EXPECT_LE(line.width, wrap);
    }
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "abcdefg");
    std::string all;
    for (const auto& line : lines) all += line;
    // The joined lines must give back the word exactly: cutting neither loses nor repeats a
    // letter, and adds no hyphen.
    EXPECT_EQ(all, "abcdefghijklmnopqrstuvwxyz");
}

}  // namespace
