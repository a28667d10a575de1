/*
 * Creates labels from TrueType, system and bitmap fonts and checks their sizes, lines and draw
 * command. For TrueType and system fonts most expected widths are measured rather than written
 * down: they come from FontFace on the same font file, or from the label's own one-line size.
 * Setters such as setDimensions, setOverflow and enableOutline show in the next getter with no
 * engine step between; the drawing test alone steps the engine.
 */
#include "engine/render/Label.h"

#include "engine/render/FontFace.h"
#include "engine/scene/Renderer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <algorithm>
#include <string>

namespace {

using engine::FontFace;
using engine::Label;
using engine::LabelType;
using engine::Size;
using engine::TextHAlignment;
using testing_support::EngineTest;

class LabelTest : public EngineTest {
protected:
    // These are the faces behind the label fonts used below, so that a test can measure a text
    // without a label.
    const FontFace* roboto() { return FontFace::forFile(testing_support::robotoRegularPath()); }
    const FontFace* dejaVu() { return FontFace::forFile(testing_support::dejaVuSansPath()); }
};

TEST_F(LabelTest, SizesComeFromTheFontFiles) {
    const std::string text = "Score 12345";
    Label* ttf = Label::createWithTTF(text, "fonts/Roboto-Regular.ttf", 40);
    Label* again = Label::createWithTTF(text, "fonts/Roboto-Regular.ttf", 40);
    // An empty system font name gives the DejaVu Sans face, as the path check below shows.
    Label* system = Label::createWithSystemFont(text, "", 40);
    ASSERT_TRUE(ttf && again && system);
    EXPECT_EQ(ttf->getLabelType(), LabelType::Ttf);
    EXPECT_EQ(system->getLabelType(), LabelType::SystemFont);
    EXPECT_EQ(ttf->getFontFilePath(), testing_support::robotoRegularPath());
    EXPECT_EQ(system->getFontFilePath(), testing_support::dejaVuSansPath());

    const std::u32string wide = engine::decodeUtf8(text);
    EXPECT_FLOAT_EQ(ttf->getContentSize().width, roboto()->measure(wide, 40));
    EXPECT_FLOAT_EQ(ttf->getContentSize().height, roboto()->lineHeight(40));
    EXPECT_FLOAT_EQ(system->getContentSize().width, dejaVu()->measure(wide, 40));
    EXPECT_EQ(ttf->getContentSize(), again->getContentSize());
    EXPECT_NE(ttf->getContentSize().width, system->getContentSize().width);  // different faces, different sizes
    EXPECT_GT(ttf->getContentSize().width, 100.0f);

    // A longer text is wider; a larger size scales the measure.
    Label* longer = Label::createWithTTF(text + " points", "fonts/Roboto-Regular.ttf", 40);
    EXPECT_GT(longer->getContentSize().width, ttf->getContentSize().width);
    Label* bigger = Label::createWithTTF(text, "fonts/Roboto-Regular.ttf", 80);
    EXPECT_NEAR(bigger->getContentSize().width, 2.0f * ttf->getContentSize().width, 0.01f);
}

TEST_F(LabelTest, WrappingAtAWidthGivesMoreLinesWithinTheWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    Label* label = Label::createWithSystemFont(text, "", 32);
    ASSERT_NE(label, nullptr);
    const float oneLine = label->getContentSize().width;
    const float lineHeight = label->getContentSize().height;
    EXPECT_EQ(label->getStringNumLines(), 1);

    // A height of 0 leaves the height free: it grows with the lines, while the width is fixed at
    // the given half.
    label->setDimensions(oneLine / 2.0f, 0);
    const int lines = label->getStringNumLines();
    EXPECT_GE(lines, 2);
    EXPECT_FLOAT_EQ(label->getContentSize().width, oneLine / 2.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(lines) * lineHeight);
    std::string rejoined;
    for (const auto& line : label->getLines()) {
        EXPECT_LE(line.width, oneLine / 2.0f);
        // The space at a break belongs to neither line, so one is put back between lines to
        // compare with the source text.
        rejoined += (rejoined.empty() ? "" : " ") + engine::encodeUtf8(line.text);
    }
    EXPECT_EQ(rejoined, text);  // breaks fall between words, nothing is lost

    label->setDimensions(oneLine / 4.0f, 0);
    EXPECT_GT(label->getStringNumLines(), lines);

    // A maximum line width wraps too but leaves the width free.
    Label* capped = Label::createWithSystemFont(text, "", 32);
    capped->setMaxLineWidth(oneLine / 2.0f);
    EXPECT_EQ(capped->getStringNumLines(), lines);
    EXPECT_LE(capped->getContentSize().width, oneLine / 2.0f);

    // Line spacing adds between lines only; explicit newlines break.
    Label* spaced = Label::createWithSystemFont("a\nb\nc", "", 32);
    spaced->setLineSpacing(10);
    EXPECT_EQ(spaced->getStringNumLines(), 3);
    // Three lines have two gaps: 2 * 10 = 20 on top of the three line heights.
    EXPECT_FLOAT_EQ(spaced->getContentSize().height, 3 * lineHeight + 20);
}

TEST_F(LabelTest, AWordLongerThanTheWidthBreaksInside) {
    Label* label = Label::createWithSystemFont("WWWWWWWWWWWWWWWWWWWW", "", 30);
    const float full = label->getContentSize().width;
    // The text is one word with no space to break at. A third of its width needs at least 3 lines,
    // and more if the letters leave room at the end of a line.
    label->setDimensions(full / 3.0f, 0);
    EXPECT_GE(label->getStringNumLines(), 3);
    for (const auto& line : label->getLines()) EXPECT_LE(line.width, full / 3.0f);
}

TEST_F(LabelTest, AlignmentPlacesLinesInTheFixedBox) {
    struct Case {
        TextHAlignment alignment;
        float expectedX;  // as a fraction of the free room
    };
    for (const Case& c :
         {Case{TextHAlignment::Left, 0.0f}, Case{TextHAlignment::Center, 0.5f}, Case{TextHAlignment::Right, 1.0f}}) {
        Label* label =
            Label::createWithSystemFont("OK", "", 28, Size(300, 100), c.alignment, engine::TextVAlignment::Center);
        const auto& line = label->getLines().at(0);
        EXPECT_FLOAT_EQ(line.x, (300.0f - line.width) * c.expectedX);
        // The label's size is the box it was given, not that of the text.
        EXPECT_EQ(label->getContentSize(), Size(300, 100));
    }
}

TEST_F(LabelTest, OutlineShadowAndTheirEdgeCases) {
    Label* label = Label::createWithTTF("+120", "fonts/Roboto-Bold.ttf", 48);
    ASSERT_NE(label, nullptr);
    const Size plain = label->getContentSize();
    EXPECT_FALSE(label->isOutlineEnabled());

    label->enableOutline(engine::Color4B(20, 3, 37, 255), -4);  // a negative width changes nothing
    EXPECT_FALSE(label->isOutlineEnabled());
    EXPECT_EQ(label->getContentSize(), plain);

    label->enableOutline(engine::Color4B(20, 3, 37, 255), 4);
    EXPECT_TRUE(label->isOutlineEnabled());
    // The outline goes round the text, so 4 is added on both sides: 8 in width and 8 in height.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 8, plain.height + 8));

    // With no width given the default one applies, and the new color replaces the old.
    label->enableOutline(engine::Color4B(130, 130, 130, 255));
    EXPECT_EQ(label->getOutlineSize(), Label::kDefaultOutlineWidth);
    EXPECT_EQ(label->getOutlineColor(), engine::Color4B(130, 130, 130, 255));

    // With the outline off the size falls back to the plain one; a shadow, unlike an outline, adds
    // nothing to it.
    label->disableEffect(Label::Effect::Outline);
    label->enableShadow(engine::Color4B(0, 0, 0, 128), Size(0, -2));
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), Size(0, -2));
    EXPECT_EQ(label->getContentSize(), plain);
}

TEST_F(LabelTest, FontSizeZeroMeasuresEmptyAndCutModeKeepsOneLine) {
    Label* zero = Label::createWithSystemFont("hidden text", "", 0);
    ASSERT_NE(zero, nullptr);
    // A font size of 0 still gives a label, but one with no lines and no extent, though its text
    // is not empty.
    EXPECT_EQ(zero->getContentSize(), Size::ZERO);
    EXPECT_EQ(zero->getStringNumLines(), 0);

    Label* name = Label::createWithSystemFont("An extremely long nickname that never fits", "", 28, Size(260, 0));
    name->setOverflow(4);
    EXPECT_EQ(name->getOverflow(), Label::Overflow::CutSingleLine);
    EXPECT_EQ(name->getStringNumLines(), 1);
    EXPECT_LE(name->getLines().at(0).width, 260.0f);
    // The lower bound shows that the cut stops near the edge rather than dropping far more than
    // needed.
    EXPECT_GT(name->getLines().at(0).width, 200.0f);
    EXPECT_FLOAT_EQ(name->getContentSize().height, name->getLineHeight());

    Label* shrunk = Label::createWithSystemFont("An extremely long nickname", "", 40, Size(200, 50));
    shrunk->setOverflow(Label::Overflow::Shrink);
    // Without wrapping the text cannot go on to a second line, so a smaller font size is the way
    // left to fit into 200.
    shrunk->enableWrap(false);
    EXPECT_LT(shrunk->getRenderingFontSize(), 40.0f);
    EXPECT_LE(shrunk->getLines().at(0).width, 200.0f);
}

TEST_F(LabelTest, CutToOneLineKeepsTheLongestPrefixThatFits) {
    // The accented letter takes two bytes and a newline lies inside the text, so a cut that
    // counted bytes or stopped at the line break could differ from the expected text.
    const std::string text = "Wave 12: AVA\xc3\xa9 kerns, tall Ws and 1s\nnext line";
    for (const int outline : {0, 3}) {
        for (const float width : {1.0f, 20.0f, 97.5f, 180.0f, 260.0f, 2000.0f}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " outline " << outline);
            Label* label = Label::createWithTTF(text, "fonts/Roboto-Regular.ttf", 28);
            ASSERT_NE(label, nullptr);
            label->setDimensions(width, 0.0f);
            label->setOverflow(Label::Overflow::CutSingleLine);
            if (outline > 0)
                label->enableOutline(engine::Color4B(0, 0, 0, 255), outline);
            // What the cut must find, by the slow road: drop characters from the end until the rest fits.
            const FontFace* face = FontFace::forFile(label->getFontFilePath());
            std::u32string expected = engine::decodeUtf8(text);
            // In one-line mode the newline counts as a space, so the words after it stay part of
            // the line.
            std::replace(expected.begin(), expected.end(), U'\n', U' ');
            // The outline takes its width on both sides: with width 20 and outline 3 the letters
            // may measure 14. With width 1 and outline 3 the 6 alone is too much, and the text is
            // dropped to nothing.
            while (!expected.empty() && face->measure(expected, 28) + 2.0f * static_cast<float>(outline) > width)
                expected.pop_back();

            // One line is expected even when nothing fits; its text is then empty.
            ASSERT_EQ(label->getStringNumLines(), 1);
            const std::u32string& kept = label->getLines().at(0).text;
            EXPECT_EQ(kept.size(), expected.size());
            EXPECT_TRUE(kept == expected);
        }
    }
}

TEST_F(LabelTest, AppFontNamesResolveToInstalledFaces) {
    Label* bold = Label::createWithTTF("7", "fonts/Roboto-Bold.ttf", 30);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold->getFontFilePath().find("Roboto-Bold.ttf"), std::string::npos);

    Label* kanit = Label::createWithTTF("7", "fonts/Kanit-Bold.ttf", 30);
    ASSERT_NE(kanit, nullptr);
    // The Kanit file is not found, so the label is still made but measured with the Roboto-Bold
    // face.
    EXPECT_EQ(kanit->getFontFilePath(), bold->getFontFilePath());
    EXPECT_TRUE(logs().contains("font fonts/Kanit-Bold.ttf not found; measuring with Roboto-Bold.ttf"));

    Label* medium = Label::createWithSystemFont("7", "sans-serif-medium", 30);
    EXPECT_NE(medium->getFontFilePath().find("DejaVuSans-Bold.ttf"), std::string::npos);

    testing_support::writeTextFile(writableDir() / "fonts/Broken.ttf", "not a font");
    // A file that exists but is no font gives null, whereas the missing one above gave a label
    // with a fallback face.
    EXPECT_EQ(Label::createWithTTF("7", (writableDir() / "fonts/Broken.ttf").string(), 30), nullptr);
}

TEST_F(LabelTest, BitmapFontMeasuresFromItsMetrics) {
    testing_support::writeTextFile(writableDir() / "fonts/score_game.fnt",
                                   "info face=\"score\" size=40 bold=0\n"
                                   "common lineHeight=52 base=40 scaleW=64 scaleH=64 pages=1\n"
                                   "page id=0 file=\"score_game.png\"\n"
                                   "chars count=3\n"
                                   "char id=49 x=0 y=0 width=20 height=40 xoffset=1 yoffset=2 xadvance=22 page=0\n"
                                   "char id=50 x=20 y=0 width=24 height=40 xoffset=0 yoffset=2 xadvance=26 page=0\n"
                                   "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\n"
                                   "kernings count=1\n"
                                   "kerning first=49 second=50 amount=-3\n");
    // The page image is written before the label is created, since the font's page line names it
    // and its texture is checked below.
    ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "fonts/score_game.png", 64, 64));
    Label* label = Label::createWithBMFont("fonts/score_game.fnt", "112");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getPageTexture(), nullptr);
    EXPECT_EQ(label->getPageTexture()->getPixelsWide(), 64);
    EXPECT_EQ(label->getLabelType(), LabelType::BmFont);
    // Advances of 22, 22 and 26 with the kerning of -3 between 1 and 2 make 67. The pair 1, 1 has
    // no kerning, and the height is one line of 52.
    EXPECT_EQ(label->getContentSize(), Size(22 + 22 - 3 + 26, 52));
    label->setString("2\n1 1");
    // The wider line sets the width: "1 1" is 22 + 10 + 22 = 54 against 26 for "2". Two lines of
    // 52 make 104.
    EXPECT_EQ(label->getContentSize(), Size(22 + 10 + 22, 104));
    EXPECT_EQ(label->getString(), "2\n1 1");

    EXPECT_EQ(Label::createWithBMFont("fonts/missing.fnt", "1"), nullptr);
    testing_support::writeTextFile(writableDir() / "fonts/bad.fnt", "this is not a font");
    EXPECT_EQ(Label::createWithBMFont("fonts/bad.fnt", "1"), nullptr);
    EXPECT_TRUE(logs().contains("[BitmapFont]"));
}

TEST_F(LabelTest, DrawsItsTextColourTimesDisplayedOpacity) {
    Label* label = Label::createWithSystemFont("hello", "", 30);
    label->setTextColor(engine::Color4B(200, 100, 50, 255));
    label->setOpacity(102);
    scene()->addChild(label);
    step();
    const auto& commands = director()->getRenderer().commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, engine::DrawCommand::Kind::Text);
    // Opacity goes into the alpha alone: 255 * 102 / 255 = 102, while red, green and blue stay as
    // set.
    EXPECT_EQ(commands[0].color, engine::Color4B(200, 100, 50, 102));
    EXPECT_EQ(commands[0].rect.size, label->getContentSize());
}

}  // namespace
