/*
 * Checks the elements that show or take text: labels, rich text and edit boxes. Attributes and the
 * current language together decide the font, and the tests read that choice back from the engine
 * objects. The width of a text depends on its font, so the scaling tests measure a text first and
 * derive their limits from it. Bad values fall into two groups: some give null for the whole
 * element, such as a font that cannot be loaded, and others fall back to a default, such as an
 * unknown alignment.
 */
#include "engine/render/Label.h"
#include "engine/render/RichText.h"
#include "engine/ui/EditBox.h"
#include "framework/ui/layout/ElementMakers.h"
#include "tests/framework/ui/layout/LayoutTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using engine::Label;
using engine::LabelType;
using engine::Size;
using nlohmann::json;

class TextElementsTest : public layout_test::LayoutTest {
protected:
    // A failed build and a node of another class both come back as null, because dynamic_cast
    // passes a null pointer through. One check on the result covers both.
    Label* label(const std::string& attributes) { return dynamic_cast<Label*>(build("<Label " + attributes + "/>")); }
    // A label keeps its font in one of two places, depending on its type: a file path in the TTF
    // config or a system font name. Picking the right one lets a table compare both kinds in a
    // single column.
    static std::string fontOf(const Label* label) {
        return label->getLabelType() == LabelType::Ttf ? label->getTTFConfig().fontFilePath
                                                       : label->getSystemFontName();
    }
};

// The rows show the precedence. A font attribute wins over system and over the language. Without
// it, system='true' or language 9 selects a system font, and otherwise a Roboto file is used. bold
// picks another font within the chosen kind, while light gives the same result as no style at all.
TEST_F(TextElementsTest, TheFactoryFollowsTheAttributesAndTheLanguage) {
    struct Case {
        int lang;
        const char* attributes;
        LabelType type;
        const char* font;
    };
    const Case cases[] = {
        {0, "", LabelType::Ttf, "fonts/Roboto-Regular.ttf"},
        {0, "bold='true'", LabelType::Ttf, "fonts/Roboto-Bold.ttf"},
        {0, "light='true'", LabelType::Ttf, "fonts/Roboto-Regular.ttf"},
        {0, "system='true'", LabelType::SystemFont, ""},
        {0, "system='true' bold='true'", LabelType::SystemFont, "sans-serif-medium"},
        {0, "system='true' light='true'", LabelType::SystemFont, ""},
        {0, "font='fonts/Roboto-Bold.ttf' system='true'", LabelType::Ttf, "fonts/Roboto-Bold.ttf"},
        {9, "", LabelType::SystemFont, ""},
        {9, "bold='true'", LabelType::SystemFont, "sans-serif-medium"},
        {9, "font='fonts/Roboto-Regular.ttf'", LabelType::Ttf, "fonts/Roboto-Regular.ttf"},
    };
    for (const Case& c : cases) {
        // The language has to be set before the label is built, since the font is chosen during
        // the build.
        useLanguage(c.lang);
        Label* made = label(std::string("text='ok' ") + c.attributes);
        ASSERT_NE(made, nullptr) << c.lang << " " << c.attributes;
        EXPECT_EQ(made->getLabelType(), c.type) << c.lang << " " << c.attributes;
        EXPECT_EQ(fontOf(made), c.font) << c.lang << " " << c.attributes;
        EXPECT_EQ(made->getString(), "ok");
        EXPECT_EQ(made->getFontSize(), 24.0f);
        EXPECT_EQ(made->getTextColor(), engine::Color4B(255, 255, 255, 255));
    }
    // Language 9 from the last row still holds here. A fractional size is kept, not rounded.
    EXPECT_EQ(label("text='ok' textSize='31.5'")->getFontSize(), 31.5f);
}

TEST_F(TextElementsTest, AutoScaleShrinksToTheWidthAndNeverDividesByZero) {
    // The unrestricted width is the yardstick: half of it must force the text to shrink and twice
    // of it must not. The lower bound of 100 makes sure that the text was really measured.
    const float measured = label("text='A fairly long text'")->getContentSize().width;
    ASSERT_GT(measured, 100.0f);
    const std::string half = std::to_string(measured / 2);
    const std::string twice = std::to_string(measured * 2);

    // autoScale counts by being present, so even 'false' switches it on. A text 240 wide with a
    // limit of 120 would get 120 / 240 = 0.5. The tolerance covers the limit's way through text,
    // as std::to_string keeps six decimals.
    Label* shrunk = label("text='A fairly long text' autoScale='false' width='" + half + "'");
    EXPECT_NEAR(shrunk->getScale(), 0.5f, 1e-4f);
    EXPECT_EQ(shrunk->getDimensions(), Size(0, 0)) << "width only sets no box";
    // Room to spare does not enlarge the text; the scale stops at 1.
    EXPECT_EQ(label("text='A fairly long text' autoScale='' width='" + twice + "'")->getScale(), 1.0f);

    // With both limits the text is first wrapped to the given width, and the wrapped result is
    // then scaled by the tighter of the two ratios.
    Label* fitted = label("text='A fairly long text' autoScale='' width='" + half + "' height='200'");
    EXPECT_EQ(fitted->getDimensions().width, measured / 2);
    const Size wrapped = fitted->getContentSize();
    EXPECT_FLOAT_EQ(fitted->getScale(), std::min(measured / 2 / wrapped.width, 200 / wrapped.height));

    // Without autoScale the two values form a box and the scale is left alone.
    Label* boxed = label("text='A fairly long text' width='200' height='100'");
    EXPECT_EQ(boxed->getDimensions(), Size(200, 100));
    EXPECT_EQ(boxed->getScale(), 1.0f);
    EXPECT_EQ(label("text='ok' autoScale='' height='50'")->getDimensions(), Size(0, 50)) << "no width: a box";

    // A measured size of zero would be the divisor both with a height and without one, so either
    // path has to leave the scale at 1.
    for (const char* empty : {"text='' autoScale='' width='200' height='100'", "text='' autoScale='' width='200'"}) {
        Label* made = label(empty);
        ASSERT_NE(made, nullptr) << empty;
        EXPECT_EQ(made->getScale(), 1.0f) << empty;
    }
}

// Giving a colour is what enables a shadow or an outline. The other values are optional: the
// shadow falls 2 below the text without blur, and the outline is 1 wide.
TEST_F(TextElementsTest, EffectsAndTheirDefaults) {
    Label* plain = label("text='ok' shadowColor='#000000' outlineColor='#FF0000' textColor='#00FF00'");
    EXPECT_TRUE(plain->isShadowEnabled());
    EXPECT_EQ(plain->getShadowOffset(), Size(0, -2));
    EXPECT_EQ(plain->getShadowBlurRadius(), 0);
    EXPECT_EQ(plain->getOutlineSize(), 1);
    EXPECT_EQ(plain->getOutlineColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(plain->getTextColor(), engine::Color4B(0, 255, 0, 255));

    Label* set = label(
        "text='ok' shadowColor='#000000' shadowOffset='3,-4' outlineColor='#FF0000' outlineSize='3' "
        "textAlign='center'");
    EXPECT_EQ(set->getShadowOffset(), Size(3, -4));
    EXPECT_EQ(set->getOutlineSize(), 3);
    EXPECT_EQ(set->getHorizontalAlignment(), engine::TextHAlignment::Center);
    // An unknown alignment name falls back to left and does not fail the build.
    EXPECT_EQ(label("text='ok' textAlign='middle'")->getHorizontalAlignment(), engine::TextHAlignment::Left);
}

// On a font file label lineSpacingTTF takes precedence over lineSpacing. On a system font label it
// is ignored, so the result is the 2 from lineSpacing, or 0 when that is missing too.
TEST_F(TextElementsTest, TheFontFileLineSpacingOnlyAppliesToFontFileLabels) {
    EXPECT_EQ(label("text='ok' lineSpacingTTF='6' lineSpacing='2'")->getLineSpacing(), 6.0f);
    EXPECT_EQ(label("text='ok' system='true' lineSpacingTTF='6' lineSpacing='2'")->getLineSpacing(), 2.0f);
    EXPECT_EQ(label("text='ok' system='true' lineSpacingTTF='6'")->getLineSpacing(), 0.0f);
}

// The file exists but holds plain text, so the failure comes from loading it and not from finding
// it. No replacement font is used.
TEST_F(TextElementsTest, ALabelWhoseFontCannotBeLoadedYieldsNoNode) {
    const std::string broken = (writableDir() / "broken.ttf").string();
    testing_support::writeTextFile(broken, "not a font");
    EXPECT_EQ(label("text='ok' font='" + broken + "'"), nullptr);
    EXPECT_EQ(build("<BMFont font='fonts/none.fnt' text='12'/>"), nullptr);
}

TEST_F(TextElementsTest, RichTextStylesFromClassMembers) {
    // The markup is escaped because a raw less-than sign is not allowed in an XML attribute. The
    // parser turns it back into a Red tag around "Warn", and classRed supplies the style of that
    // tag.
    const std::string markup = "text='&lt;Red&gt;Warn&lt;/Red&gt; and more' fontSize='20' textColor='#FFFFFF'";
    auto* rich =
        dynamic_cast<engine::RichText*>(build("<RichText " + markup + " classRed='color:#FF0000 size:30px bold'/>"));
    ASSERT_NE(rich, nullptr);
    ASSERT_GE(rich->getRuns().size(), 2u);
    // The first run lies inside the tag and takes the colour and size of the class; the last lies
    // outside it and keeps the element's fontSize of 20.
    EXPECT_EQ(rich->getRuns().front().color, engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(rich->getRuns().front().fontSize, 30.0f) << "a leading number is read as far as it goes";
    EXPECT_EQ(rich->getRuns().back().fontSize, 20.0f);

    // A size or outlineSize that does not start with a number fails the whole element, while an
    // unknown key or an entry with too many colons does not.
    EXPECT_EQ(build("<RichText " + markup + " classRed='size:big'/>"), nullptr);
    EXPECT_EQ(build("<RichText " + markup + " classRed='outlineSize:wide'/>"), nullptr);
    EXPECT_NE(build("<RichText " + markup + " classRed='size:12 weight:heavy a:b:c'/>"), nullptr);
}

TEST_F(TextElementsTest, RichTextMaxWidthScalesAndWidthWraps) {
    const std::string text = "text='A rich text that is rather long' fontSize='30'";
    auto* natural = dynamic_cast<engine::RichText*>(build("<RichText " + text + "/>"));
    // The size is taken from the text itself and formatText() brings it up to date, which gives
    // the natural width that the scale below is compared with.
    natural->setIgnoreContentAdaptWithSize(true);
    natural->formatText();
    const float width = natural->getContentSize().width;
    ASSERT_GT(width, 200.0f);

    // maxWidth scales the whole text down: a natural width of 400 would give 200 / 400 = 0.5. A
    // limit wider than the text changes nothing.
    auto* scaled = dynamic_cast<engine::RichText*>(build("<RichText " + text + " maxWidth='200'/>"));
    ASSERT_NE(scaled, nullptr);
    EXPECT_FLOAT_EQ(scaled->getScale(), 200 / width);
    auto* roomy = dynamic_cast<engine::RichText*>(build("<RichText " + text + " maxWidth='5000'/>"));
    EXPECT_EQ(roomy->getScale(), 1.0f);

    // width, in contrast, fixes the content width and breaks the text into lines.
    auto* wrapped = dynamic_cast<engine::RichText*>(build("<RichText " + text + " width='150'/>"));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getContentSize().width, 150.0f);
    EXPECT_GT(wrapped->getLines().size(), 1u);
}

TEST_F(TextElementsTest, EditBoxInputModes) {
    using Mode = engine::EditBox::InputMode;
    // Text and placeholder have their own sizes and colours but share the font, so bold applies to
    // both.
    auto* numeric = dynamic_cast<engine::EditBox*>(build(
        "<EditBox size='300,60' inputMode='NUMERIC' placeHolderText='Name' textSize='28' placeHolderTextSize='22' "
        "textColor='#112233' placeHolderTextColor='#445566' maxLength='12' bold='true'/>"));
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->getInputMode(), Mode::Numeric);
    EXPECT_EQ(numeric->getContentSize(), Size(300, 60));
    EXPECT_EQ(numeric->getPlaceHolder(), "Name");
    EXPECT_EQ(numeric->getFontSize(), 28);
    EXPECT_EQ(numeric->getPlaceholderFontSize(), 22);
    EXPECT_EQ(numeric->getFontColor(), engine::Color4B(0x11, 0x22, 0x33, 255));
    EXPECT_EQ(numeric->getPlaceholderFontColor(), engine::Color4B(0x44, 0x55, 0x66, 255));
    EXPECT_EQ(numeric->getMaxLength(), 12);
    EXPECT_EQ(numeric->getFontName(), "fonts/Roboto-Bold.ttf");
    EXPECT_EQ(numeric->getPlaceholderFontName(), "fonts/Roboto-Bold.ttf");

    // Mode names compare exactly, and one that is not known fails the element. Leaving the
    // attribute out selects Any.
    EXPECT_EQ(build("<EditBox size='300,60' inputMode='numeric'/>"), nullptr);
    auto* plain = dynamic_cast<engine::EditBox*>(build("<EditBox size='300,60'/>"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getInputMode(), Mode::Any);
    EXPECT_EQ(plain->getFontName(), "fonts/Roboto-Regular.ttf");
}

// getFontName is called on plain json, without an element around it. The order counts: bold leads
// to a Roboto file before useLanguage(9) and to a system font name after it.
TEST_F(TextElementsTest, FontNameForRichTextAndEditBoxes) {
    EXPECT_EQ(zorvan::getFontName(json{{"font", "fonts/Custom.ttf"}, {"bold", "true"}}), "fonts/Custom.ttf");
    EXPECT_EQ(zorvan::getFontName(json{{"font", ""}, {"bold", "true"}}), "fonts/Roboto-Bold.ttf");
    useLanguage(9);
    EXPECT_EQ(zorvan::getFontName(json{{"bold", "true"}}), "sans-serif-medium");
    EXPECT_EQ(zorvan::getFontName(json::object()), "");
}

}  // namespace
