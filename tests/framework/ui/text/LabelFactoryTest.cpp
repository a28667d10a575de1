#include "framework/ui/text/LabelFactory.h"

#include "engine/render/Label.h"
#include "engine/render/RichText.h"
#include "framework/ui/text/FrameworkConstants.h"
#include "framework/ui/text/Localization.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using engine::Color4B;
using engine::Label;
using engine::LabelType;
using testing_support::EngineTest;

const Color4B kWhite{255, 255, 255, 255};
const Color4B kRed{200, 10, 10, 255};

class LabelFactoryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The ids passed to setLang in these tests (0, 2, 4, 7 and 9) are all in this list, so
        // they count as offered languages.
        zorvan::setSupportedLangs({0, 7, 9, 8, 4, 2, 11, 5, 3, 20, 1, 14});
    }
};

TEST_F(LabelFactoryTest, KindAndFontByLanguage) {
    using Factory = Label* (*)(engine::Node*, const std::string&, float, const Color4B&);
    // One row is a language, a factory and the label expected from that pair. The text in what
    // goes into the failure messages, as the loop would not otherwise tell which row failed.
    struct Case {
        int lang;
        Factory make;
        const char* what;
        LabelType type;
        const char* font;  // TTF file or system font name
    };
    // Language 2 gets TTF files, while 7 and 9 get system fonts from the same factories. Light has
    // no face of its own: in language 2 it gives the regular file, and in language 7 the unnamed
    // system font. The last two rows use the factories that ask for a system font directly.
    const Case cases[] = {
        {9, &zorvan::makeLabel, "ja regular", LabelType::SystemFont, ""},
        {2, &zorvan::makeLabel, "fr regular", LabelType::Ttf, "fonts/Roboto-Regular.ttf"},
        {2, &zorvan::makeBoldLabel, "fr bold", LabelType::Ttf, "fonts/Roboto-Bold.ttf"},
        {2, &zorvan::makeLightLabel, "fr light", LabelType::Ttf, "fonts/Roboto-Regular.ttf"},
        {7, &zorvan::makeBoldLabel, "ru bold", LabelType::SystemFont, "sans-serif-medium"},
        {7, &zorvan::makeLightLabel, "ru light", LabelType::SystemFont, ""},
        {7, &zorvan::makeSystemLabel, "ru system", LabelType::SystemFont, ""},
        {0, &zorvan::makeBoldSystemLabel, "en bold system", LabelType::SystemFont, "sans-serif-medium"},
    };
    for (const auto& c : cases) {
        zorvan::setLang(c.lang);
        Label* label = c.make(scene(), "Abc", 30, kRed);
        ASSERT_NE(label, nullptr) << c.what;
        EXPECT_EQ(label->getParent(), scene()) << c.what;
        EXPECT_EQ(label->getLabelType(), c.type) << c.what;
        // The font name is kept in the TTF configuration for one kind and in the system font name
        // for the other, so the row's type decides which is read.
        const std::string& font =
            c.type == LabelType::Ttf ? label->getTTFConfig().fontFilePath : label->getSystemFontName();
        EXPECT_EQ(font, c.font) << c.what;
        EXPECT_EQ(label->getTextColor(), kRed) << c.what;
        EXPECT_EQ(zorvan::getFontSize(label), 30.0f) << c.what;
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Left);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Top);
    }
    // A label made before a change keeps its font.
    zorvan::setLang(2);
    // A null parent is allowed: the label is made but attached to nothing, as the getParent check
    // below confirms.
    Label* before = zorvan::makeLabel(nullptr, "x", 20, kWhite);
    zorvan::setLang(9);
    EXPECT_EQ(before->getLabelType(), LabelType::Ttf);
    EXPECT_EQ(before->getParent(), nullptr);
}

TEST_F(LabelFactoryTest, TTFNamesAndColours) {
    // A bare name is completed to fonts/Kanit-Bold.ttf, while a name that is already a full path
    // is used unchanged, without a second prefix or suffix.
    Label* named = zorvan::makeTTF(nullptr, "x", "Kanit-Bold", 20, kWhite);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getTTFConfig().fontFilePath, "fonts/Kanit-Bold.ttf");
    Label* full = zorvan::makeTTF(nullptr, "x", "fonts/Kanit-Bold.ttf", 20, kRed);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getTTFConfig().fontFilePath, "fonts/Kanit-Bold.ttf");
    EXPECT_EQ(full->getTextColor(), kRed);
    // The alpha of 128 must survive in the text colour for both the TTF and the system label.
    const Color4B translucentWhite{255, 255, 255, 128};
    EXPECT_EQ(zorvan::makeTTF(nullptr, "x", 20, translucentWhite)->getTextColor(), translucentWhite);
    EXPECT_EQ(zorvan::makeTTF(nullptr, "x", 20, kWhite)->getTextColor(), kWhite);
    EXPECT_EQ(zorvan::makeSystemLabel(nullptr, "x", 20, translucentWhite)->getTextColor(), translucentWhite);
}

TEST_F(LabelFactoryTest, FontSizeAndFaceOperationsPerKind) {
    zorvan::setLang(2);
    Label* ttf = zorvan::makeLabel(nullptr, "x", 20, kWhite);
    Label* system = zorvan::makeSystemLabel(nullptr, "x", 20, kWhite);
    zorvan::setFontSize(ttf, 33);
    zorvan::setFontSize(system, 34);
    EXPECT_EQ(zorvan::getFontSize(ttf), 33.0f);
    EXPECT_EQ(zorvan::getFontSize(system), 34.0f);
    // Bold means another font file for a TTF label and another font name for a system label.
    zorvan::setBold(ttf, true);
    zorvan::setBold(system, true);
    EXPECT_EQ(ttf->getTTFConfig().fontFilePath, "fonts/Roboto-Bold.ttf");
    EXPECT_EQ(ttf->getTTFConfig().fontSize, 33.0f);  // the rest of the configuration is kept
    EXPECT_EQ(system->getSystemFontName(), "sans-serif-medium");
    zorvan::setBold(ttf, false);
    EXPECT_EQ(ttf->getTTFConfig().fontFilePath, "fonts/Roboto-Regular.ttf");

    // A font with a single glyph is enough: character code 49 is the digit "1", the text of the
    // label made below.
    testing_support::writeTextFile(writableDir() / "fonts/digits.fnt",
                                   "info face=\"d\" size=40\ncommon lineHeight=52 base=40 scaleW=64 scaleH=64 pages=1\n"
                                   "page id=0 file=\"digits.png\"\nchars count=1\n"
                                   "char id=49 x=0 y=0 width=20 height=40 xoffset=0 yoffset=0 xadvance=22 page=0\n");
    Label* bitmap = zorvan::makeBMFontLabel(scene(), "1", "fonts/digits.fnt");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getParent(), scene());
    // Taken before the calls below, so that the comparison shows they left the bitmap label as it
    // was.
    engine::Size before = bitmap->getContentSize();
    zorvan::setFontSize(bitmap, 80);
    zorvan::setBold(bitmap, true);
    // A bitmap label has no font size to report, so the answer is 0 and not the 80 just passed in.
    EXPECT_EQ(zorvan::getFontSize(bitmap), 0.0f);
    EXPECT_EQ(bitmap->getContentSize(), before);
    // A font file that cannot be found gives a null label even though a parent was passed, so
    // callers have to check the result.
    EXPECT_EQ(zorvan::makeBMFontLabel(scene(), "1", "fonts/missing.fnt"), nullptr);
}

TEST_F(LabelFactoryTest, RichTextMarkup) {
    std::map<std::string, zorvan::RichTextStyle> styles;
    // The fields are font, size, colour, outline size and outline colour, in that order. An empty
    // or zero field writes no attribute: "b" gives a font tag with three attributes, "o" a bare
    // font tag around an outline, and "plain" just a bare font tag.
    styles["b"] = {"fonts/Roboto-Bold.ttf", 40, "#FF0000", 0, ""};
    styles["o"] = {"", 0, "", 2, "#000000"};
    styles["plain"] = {};
    EXPECT_EQ(zorvan::richTextMarkup("a<b>B</b>c", styles),
              "a<font face='fonts/Roboto-Bold.ttf' size='40.000000' color='#FF0000'>B</font>c");
    EXPECT_EQ(zorvan::richTextMarkup("<o>x</o>", styles),
              "<font><outline color='#000000' size='2.000000'>x</outline></font>");
    EXPECT_EQ(zorvan::richTextMarkup("<plain>x</plain>", styles), "<font>x</font>");
    // A tag with no entry in the style map passes through unchanged.
    EXPECT_EQ(zorvan::richTextMarkup("<i>x</i>", styles), "<i>x</i>");

    const zorvan::RichTextStyle base{"", 30, "#FFFFFF", 0, ""};
    engine::RichText* rich = zorvan::makeRichText(scene(), "<b>Hi</b> there", base, styles);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->getParent(), scene());
    EXPECT_FALSE(rich->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(rich->getHorizontalAlignment(), engine::RichText::HorizontalAlignment::Center);
    ASSERT_FALSE(rich->getRuns().empty());
    // "Hi" is the first run and takes size 40 from style "b". The last run belongs to " there",
    // outside the tag, and falls back to the base size of 30.
    EXPECT_EQ(rich->getRuns().front().fontSize, 40.0f);
    EXPECT_EQ(rich->getRuns().back().fontSize, 30.0f);

    engine::RichText* coloured = zorvan::makeRichText(nullptr, "x", "fonts/Roboto-Regular.ttf", 34, "#00FF00");
    ASSERT_NE(coloured, nullptr);
    // Six hex digits carry no alpha, so the colour comes out fully opaque.
    EXPECT_EQ(coloured->getRuns().front().color, Color4B(0, 255, 0, 255));
}

TEST_F(LabelFactoryTest, CopyrightNoticeAndSettings) {
    EXPECT_EQ(zorvan::COPYRIGHT_FORMAT("2024"), "\xC2\xA9 2024 The Tarnesk Team. All rights reserved.");
    // The translation holds the placeholder twice, to show that each one is replaced and not just
    // the first. It is written before setLang, which loads the tables.
    testing_support::writeTextFile(
        writableDir() / "i18n/de.json",
        R"({"\u00a9 <Year> The Tarnesk Team. All rights reserved.": "<Year> - <Year> Tarnesk"})");
    zorvan::setLang(4);
    EXPECT_EQ(zorvan::COPYRIGHT_FORMAT("2024"), "2024 - 2024 Tarnesk");

    const std::string& privacy = zorvan::kPrivacyUrl;
    // Searching backwards from position 0 can match only at the very start, so this part is a
    // prefix test.
    EXPECT_TRUE(privacy.rfind("https://", 0) == 0 && privacy.find("/privacy.html") != std::string::npos);
    EXPECT_EQ(zorvan::kMd5Key.str().size(), 16u);
    std::string feedback = zorvan::kFeedbackUrl;
    EXPECT_NE(feedback.find("/api/v2/feedbackinsert"), std::string::npos);
    EXPECT_EQ(std::string(zorvan::kEasterEggPoem).size(), 86u);
}

}  // namespace
