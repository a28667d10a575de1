/*
 * Builds Button elements from attribute strings and inspects the finished FlatButton: its label,
 * background, icon, click mask and underline. Each test goes through one helper that builds the
 * button and forces its layout, because scales and drawn lines are read right afterwards. Many
 * checks concern how attributes act on each other: which one wins, which one counts by mere
 * presence, and which one needs another to have been applied first. Picture frames and the
 * language have to be set before the build that uses them.
 */
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/widgets/FlatButton.h"
#include "tests/framework/ui/layout/LayoutTest.h"

namespace {

using engine::Size;
using zorvan::FlatButton;

class ButtonElementTest : public layout_test::LayoutTest {
protected:
    // Attributes are written with single quotes so that they fit in a C++ string. A failed build
    // or a wrong type is reported here with its attributes, and null is returned.
    FlatButton* button(const std::string& attributes) {
        auto* made = dynamic_cast<FlatButton*>(build("<Button " + attributes + "/>"));
        EXPECT_NE(made, nullptr) << attributes;
        if (made)
            made->forceLayout();
        return made;
    }
    // Gives the height of the first point of the drawn underline, or -1000 when there is no
    // button, no underline or nothing drawn.
    float underlineY(const std::string& offsets) {
        FlatButton* made = button("text='ok' textSize='30' underline='true' " + offsets);
        if (!made || !made->getUnderline() || made->getUnderline()->getPrimitives().empty())
            return -1000;
        return made->getUnderline()->getPrimitives()[0].points[0].y;
    }
};

TEST_F(ButtonElementTest, TextAndSizes) {
    FlatButton* sized = button("text='ok' textSize='32'");
    ASSERT_NE(sized->getLabel(), nullptr);
    EXPECT_EQ(sized->getText(), "ok");
    EXPECT_EQ(zorvan::getFontSize(sized->getLabel()), 32.0f);

    FlatButton* unsized = button("text='ok'");
    EXPECT_EQ(zorvan::getFontSize(unsized->getLabel()), 0.0f) << "\"text\" without \"textSize\" passes 0";

    // A size alone is enough to create the label, with empty text.
    FlatButton* sizeOnly = button("textSize='32'");
    ASSERT_NE(sizeOnly->getLabel(), nullptr);
    EXPECT_EQ(zorvan::getFontSize(sizeOnly->getLabel()), 32.0f);
    EXPECT_EQ(sizeOnly->getText(), "") << "only the size changes";
}

TEST_F(ButtonElementTest, FontChoice) {
    EXPECT_EQ(button("font='ttf' text='ok' textSize='20'")->getLabel()->getTTFConfig().fontFilePath,
              "fonts/Roboto-Regular.ttf");
    EXPECT_EQ(button("font='system' text='ok' textSize='20'")->getLabel()->getLabelType(),
              engine::LabelType::SystemFont);
    EXPECT_EQ(button("font='fonts/Roboto-Bold.ttf' text='ok' textSize='20'")->getLabel()->getTTFConfig().fontFilePath,
              "fonts/Roboto-Bold.ttf");
    // With both weights asked for, bold wins over light.
    EXPECT_EQ(button("text='ok' textSize='20' bold='true' light='true'")->getLabel()->getTTFConfig().fontFilePath,
              "fonts/Roboto-Bold.ttf");
}

TEST_F(ButtonElementTest, AlignmentAndRightToLeft) {
    using Align = FlatButton::kTextAlign;
    EXPECT_EQ(button("textAlign='horizontal'")->getTextAlign(), Align::Horizontal);
    // The value is matched with its case, so a capital letter falls back to Vertical.
    EXPECT_EQ(button("textAlign='Horizontal'")->getTextAlign(), Align::Vertical);
    EXPECT_EQ(button("textAlign='vertical'")->getTextAlign(), Align::Vertical);
    EXPECT_TRUE(button("")->isFollowRTL()) << "absent: the button's own default";
    EXPECT_FALSE(button("enableRTL='false'")->isFollowRTL());
    EXPECT_EQ(button("textMargin='6'")->getTextMargin(), 6.0f);
}

TEST_F(ButtonElementTest, OutlineShadowAndColours) {
    FlatButton* outlineOnly = button("text='ok' textSize='20' outlineColor='#FF0000'");
    EXPECT_FALSE(outlineOnly->getLabel()->isOutlineEnabled()) << "width -1 draws no outline";
    // The width is cut to a whole number, not rounded: 2.9 becomes 2.
    FlatButton* outlined = button("text='ok' textSize='20' outlineColor='#FF0000' outlineSize='2.9'");
    EXPECT_EQ(outlined->getLabel()->getOutlineSize(), 2);
    // A shadow colour alone is enough for a shadow, which then falls 2 units straight down.
    FlatButton* shadowed = button("text='ok' textSize='20' shadowColor='#000000' textColor='#00FF00'");
    EXPECT_EQ(shadowed->getLabel()->getShadowOffset(), Size(0, -2));
    EXPECT_EQ(shadowed->getLabel()->getTextColor(), engine::Color4B(0, 255, 0, 255));
}

TEST_F(ButtonElementTest, TheLaterUnderlineOffsetWins) {
    const float both = underlineY("underlineOffset='3' underlineOffsetY='5'");
    EXPECT_EQ(both, underlineY("underlineOffsetY='5'"));
    // Guards the equalities around it: if no underline were drawn, every call would return -1000
    // and this check would fail.
    EXPECT_NE(both, underlineY("underlineOffset='3'"));
    EXPECT_EQ(underlineY("underlineOffset='3'"), underlineY("underlineOffsetY='3'"));
}

TEST_F(ButtonElementTest, BackgroundColourExcludesThePictureTint) {
    frame("common/btn_blue.png", {200, 80});
    // The four numbers of "bgRect" are x, y, width and height of the cap insets, and 0x80 is 128
    // in each channel.
    FlatButton* tinted = button("bg='common/btn_blue.png' bgRect='10,10,20,20' bgImgColor='#808080'");
    ASSERT_NE(tinted->getBackground(), nullptr);
    EXPECT_EQ(tinted->getBackground()->getCapInsets(), engine::Rect(10, 10, 20, 20));
    EXPECT_EQ(tinted->getBackground()->getColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(tinted->getColorBackground(), nullptr);

    FlatButton* coloured = button("bg='common/btn_blue.png' bgColor='#FF0000' bgImgColor='#808080'");
    ASSERT_NE(coloured->getColorBackground(), nullptr);
    EXPECT_EQ(coloured->getColorBackground()->getColor(), engine::Color3B(255, 0, 0));
    // The picture may or may not exist beside a background colour; if it does, it must not carry
    // the tint.
    if (coloured->getBackground()) {
        EXPECT_NE(coloured->getBackground()->getColor(), engine::Color3B(128, 128, 128));
    }
}

TEST_F(ButtonElementTest, AutoScaleByPresenceAtTheWidth) {
    const std::string text = "text='A very long button text indeed' textSize='40' ";
    const float natural = button(text)->getLabel()->getContentSize().width;
    // The text must be wider than the target, or a scale of 1 would be right and the test would
    // show nothing.
    ASSERT_GT(natural, 160.0f);
    // Even "false" turns scaling on, since only the presence of "autoScale" counts. A natural
    // width of 640 would give 160 / 640 = 0.25.
    FlatButton* scaled = button(text + "autoScale='false' width='160'");
    EXPECT_NEAR(scaled->getLabel()->getScale(), 160 / natural, 1e-4);
    EXPECT_EQ(button(text)->getLabel()->getScale(), 1.0f);
}

TEST_F(ButtonElementTest, TheMaskComesAfterTheSizeAndTheCommonAttributes) {
    FlatButton* masked = button("size='200,80' mask='true' id='btn_play'");
    // The mask takes its size from the button, so a mask made before "size" was applied would not
    // measure 200 by 80.
    ASSERT_NE(masked->getClickMask(), nullptr);
    EXPECT_EQ(masked->getClickMask()->getContentSize(), Size(200, 80));
    EXPECT_EQ(masked->getName(), "btn_play");
    // "1" does not count as true here.
    EXPECT_EQ(button("size='200,80' mask='1'")->getClickMask(), nullptr);
}

TEST_F(ButtonElementTest, IconsAreLocalisedAndFlippedRightToLeft) {
    frame("common/play_en.png", {40, 40});
    frame("common/play_ja.png", {40, 40});
    frame("common/arrow.png", {40, 40});
    // Under Japanese the "_en" in the file name is exchanged for "_ja". The arrow has no such
    // suffix, and it is not flipped because the language runs left to right.
    useLanguage(9);
    EXPECT_EQ(button("icon='common/play_en.png'")->getIconName(), "common/play_ja.png");
    EXPECT_FALSE(button("icon='common/arrow.png' iconFlipRTL='true'")->getIcon()->isFlippedX());
    useLanguage(12);
    FlatButton* flipped = button("icon='common/arrow.png' iconFlipRTL='true' iconScale='2' iconColor='#FF0000'");
    ASSERT_NE(flipped->getIcon(), nullptr);
    EXPECT_TRUE(flipped->getIcon()->isFlippedX());
    // An empty name makes no icon at all, rather than one without a picture.
    EXPECT_EQ(button("icon=''")->getIcon(), nullptr);
}

}  // namespace
