/*
 * Checks a button's look, click handling, layout and decorations by driving it in a test scene
 * with touches and frame steps. The fixture registers the pictures the buttons ask for, and
 * press() and release() hold a touch open so that the pressed look can be read in between. Setters
 * mark the layout dirty and step() settles it, so geometry is mostly read after a step. A derived
 * fixture adds an underlined text of known width for the decoration tests, which also follow scale
 * and sweep animations through timed steps.
 */
#include "framework/ui/widgets/FlatButton.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/framework/ui/widgets/WidgetFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using zorvan::FlatButton;

/// Counts layout passes.
class CountingButton : public FlatButton {
public:
    int passes = 0;

protected:
    void doLayout() override {
        ++passes;
        FlatButton::doLayout();
    }
};

class FlatButtonTest : public widget_test::WidgetFixture {
protected:
    // A name such as btn or coin_hud/icon_coins is completed with _nor.png, _click.png or
    // _disable.png, so those frames have to be registered before a button is given the name.
    // common/icon_coin.png has no pressed counterpart, which several tests rely on.
    void SetUp() override {
        WidgetFixture::SetUp();
        frame("btn_nor.png", 100, 50);
        frame("btn_click.png", 100, 50);
        frame("btn_disable.png", 100, 50);
        frame("coin_hud/icon_coins_nor.png", 40, 40);
        frame("coin_hud/icon_coins_click.png", 40, 40);
        frame("common/icon_coin.png", 30, 30);
    }

    /// A button in the scene centred at (200, 200).
    template <class T = FlatButton>
    T* addButton() {
        T* button = zorvan::make<T>(scene());
        button->setPosition(200, 200);
        return button;
    }
    static bool shows(engine::Sprite* sprite, const std::string& frameName) {
        return sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::shared()->getSpriteFrameByName(frameName));
    }
    // Begins touch 1 and leaves it down until release(). No frame is stepped, so a look read right
    // after it has changed with the touch itself and not in a later frame.
    void press(const Vec2& at = {200, 200}) { dispatcher()->injectTouchBegan(1, at); }
    void release(const Vec2& at = {200, 200}) { dispatcher()->injectTouchEnded(1, at); }
};

TEST_F(FlatButtonTest, ContainIgnoreCaseFoldsOnlyAsciiLetters) {
    struct Case {
        const char* text;
        const char* part;
        bool found;
    };
    // The accented row rules out folding bytes by a single bit: 0x89 and 0xA9 differ by 0x20, just
    // as T and t do. An empty part is found in any text, even in an empty one.
    const Case cases[] = {
        {"fonts/NUNITO-Bold.ttf", "nunito", true},
        {"fonts/Nunito-Bold.ttf", "NUNITO", true},
        {"anything", "", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"fonts/Roboto.ttf", "nunito", false},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\xA9", false},  // É is not an ASCII letter: not folded
        {"x[y", "X{Y", false},                              // '[' and '{' differ by the same bit as case
    };
    for (const Case& c : cases)
        EXPECT_EQ(zorvan::containIgnoreCase(c.text, c.part), c.found) << c.text << " / " << c.part;
}

// A button fades on a press only if nothing else would show the press. Text alone, or an icon
// without a pressed picture, drops to 102, which is 255 x 0.4. A colour background, a pressed
// icon, a pressed background or a click mask keeps the full 255.
TEST_F(FlatButtonTest, PressedLookFadesOnlyAButtonWithoutAnotherPressedLook) {
    struct Case {
        const char* name;
        std::function<void(FlatButton*)> setUp;
        bool fades;
    };
    const Case cases[] = {
        {"text only", [](FlatButton*) {}, true},
        {"colour background",
         [](FlatButton* b) {
             b->setBackgroundColor({0, 0, 255, 255}, {0, 0, 128, 255});
         },
         false},
        {"pressed icon name", [](FlatButton* b) { b->setIcon("coin_hud/icon_coins"); }, false},
        {"pressed background", [](FlatButton* b) { b->setBackground("btn", {}); }, false},
        {"click mask",
         [](FlatButton* b) {
             b->enableBtnClickMask({0, 0, 0, 32});
         },
         false},
        {"png icon only", [](FlatButton* b) { b->setIcon("common/icon_coin.png"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatButton* button = addButton();
        button->setText("Play", 30);
        button->setContentSize({120, 60});
        c.setUp(button);
        step();
        press();
        EXPECT_EQ(button->getOpacity(), c.fades ? 102 : 255);
        release();
        EXPECT_EQ(button->getOpacity(), 255);
        // The next button stands at the same place, so this one has to leave the scene before the
        // next touch.
        button->removeFromParent();
    }
}

TEST_F(FlatButtonTest, IconNamesFollowTheNamingConvention) {
    FlatButton* button = addButton();
    button->setIcon("coin_hud/icon_coins");
    EXPECT_EQ(button->getIconName(), "coin_hud/icon_coins_nor.png");
    EXPECT_TRUE(shows(button->getIcon(), "coin_hud/icon_coins_nor.png"));
    press();
    EXPECT_TRUE(shows(button->getIcon(), "coin_hud/icon_coins_click.png"));
    release();
    EXPECT_TRUE(shows(button->getIcon(), "coin_hud/icon_coins_nor.png"));

    // A name ending in .png is used as it is and has no pressed picture. Setting it also clears
    // the pressed name left by the icon before, so a press goes on showing the same picture.
    button->setIcon("common/icon_coin.png");
    EXPECT_EQ(button->getClickIconName(), "");
    press();
    EXPECT_TRUE(shows(button->getIcon(), "common/icon_coin.png"));
    release();

    button->setIcon("missing/icon");
    EXPECT_EQ(button->getIcon(), nullptr) << "a picture that cannot be made leaves no icon";
}

TEST_F(FlatButtonTest, AcceptedClickPlaysEffectZeroThenIgnoresClicksForHalfASecond) {
    FlatButton* button = addButton();
    button->setText("Go", 30);
    button->setContentSize({100, 60});
    int calls = 0;
    button->setCallBack([&] { ++calls; });
    step();
    tap({200, 200});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clickSounds(), 1);
    advance(0.3f);
    tap({200, 200});
    EXPECT_EQ(calls, 1) << "a tap 0.3 s later is ignored";
    EXPECT_EQ(clickSounds(), 1) << "and plays nothing";
    // The guard runs from the accepted click, and the ignored tap does not restart it. Had it done
    // so, clicks would be refused until 0.8 s and the tap at 0.6 s would not count.
    advance(0.3f);
    tap({200, 200});
    EXPECT_EQ(calls, 2) << "0.6 s after the first tap the guard is over";
    EXPECT_EQ(clickSounds(), 2);
}

TEST_F(FlatButtonTest, EmptyCallBackRemovesTheClickListener) {
    FlatButton* button = addButton();
    button->setContentSize({100, 60});
    int calls = 0;
    button->setCallBack([&] { ++calls; });
    // Replaces a working callback with an empty one, which has to take the click listener away.
    // With no click accepted there is neither a sound nor a guard.
    button->setCallBack({});
    step();
    tap({200, 200});  // would throw bad_function_call if an empty callback had been installed
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clickSounds(), 0);
    EXPECT_FALSE(button->isClicksMuted());
}

TEST_F(FlatButtonTest, CallbackThatRemovesItsButtonIsSafe) {
    FlatButton* button = addButton();
    button->setContentSize({100, 60});
    int calls = 0;
    button->setCallBack([&] {
        ++calls;
        button->removeFromParentAndCleanup(true);  // the scene held the only reference
    });
    step();
    tap({200, 200});  // the guard set after the callback runs on a button kept alive by the engine
    EXPECT_EQ(calls, 1);
    step();  // the pool drains: the button is gone, and nothing of it is touched again
    // Longer than the half-second guard, so a guard timer left behind would fire in this time and
    // reach the destroyed button.
    advance(0.6f);
}

TEST_F(FlatButtonTest, CleanupDuringTheGuardLiftsIt) {
    FlatButton* button = addButton();
    button->setContentSize({100, 60});
    engine::RefPtr<FlatButton> keep(button);
    int calls = 0;
    button->setCallBack([&] { ++calls; });
    step();
    tap({200, 200});
    ASSERT_TRUE(button->isClicksMuted());
    button->removeFromParentAndCleanup(true);
    // Read with no time advanced since the click, so it is the cleanup that lifts the guard and
    // not the half second running out.
    EXPECT_FALSE(button->isClicksMuted());
    advance(1.0f);
    scene()->addChild(button);
    step();
    tap({200, 200});
    EXPECT_EQ(calls, 2) << "re-added later, the button is not muted for ever";
}

TEST_F(FlatButtonTest, SelectedButtonKeepsThePressedLook) {
    FlatButton* button = addButton();
    button->setBackground("btn", {});
    button->setContentSize({100, 50});
    // Visibility changes at once, without a step. The tap that follows ends in a release, which
    // would normally bring the normal look back, and the selection has to win over it.
    button->setSelected(true);
    EXPECT_TRUE(button->getClickBackground()->isVisible());
    EXPECT_FALSE(button->getBackground()->isVisible());
    step();
    tap({200, 200});
    EXPECT_TRUE(button->getClickBackground()->isVisible()) << "the end of a touch keeps the pressed look";
    EXPECT_FALSE(button->getBackground()->isVisible());
    button->setSelected(false);
    EXPECT_TRUE(button->getBackground()->isVisible());
    EXPECT_FALSE(button->getClickBackground()->isVisible());
}

TEST_F(FlatButtonTest, DisabledButtonShowsItsDisabledBackground) {
    FlatButton* button = addButton();
    button->setBackground("btn", {});
    ASSERT_NE(button->getDisabledBackground(), nullptr);
    EXPECT_FALSE(button->getDisabledBackground()->isVisible());
    // Disabling brings in the third background and hides both others, so the pictures do not
    // overlap; enabling shows the normal one again.
    button->setEnabled(false);
    EXPECT_TRUE(button->getDisabledBackground()->isVisible());
    EXPECT_FALSE(button->getBackground()->isVisible());
    EXPECT_FALSE(button->getClickBackground()->isVisible());
    button->setEnabled(true);
    EXPECT_FALSE(button->getDisabledBackground()->isVisible());
    EXPECT_TRUE(button->getBackground()->isVisible());
}

TEST_F(FlatButtonTest, PaddingInsetsTheBackgrounds) {
    const FlatButton::Padding padding{10, 0, 0, 20};  // top, right, bottom, left
    FlatButton* button = addButton();
    button->setBackground("btn", {});
    button->setContentSize({200, 100});
    button->setPadding(padding);
    step();
    // The width is 200 - 20 on the left = 180 and the height 100 - 10 at the top = 90. The
    // pictures are placed by their centre: x = 20 + 180 / 2 = 110, y = 90 / 2 = 45.
    EXPECT_EQ(button->getBackground()->getContentSize(), Size(180, 90));
    EXPECT_EQ(button->getBackground()->getPosition(), Vec2(110, 45));
    EXPECT_EQ(button->getClickBackground()->getPosition(), Vec2(110, 45));

    FlatButton* colored = addButton();
    colored->setBackgroundColor({255, 0, 0, 255}, {128, 0, 0, 255});
    colored->setContentSize({200, 100});
    colored->setPadding(padding);
    step();
    // The colour layer is placed by its lower left corner, so the same padding gives (20, 0) here
    // instead of (110, 45).
    EXPECT_EQ(colored->getColorBackground()->getPosition(), Vec2(20, 0));
    EXPECT_EQ(colored->getColorBackground()->getContentSize(), Size(180, 90));
}

TEST_F(FlatButtonTest, HorizontalLayoutMirrorsInARightToLeftLanguage) {
    zorvan::setSupportedLangs({0, 12});
    FlatButton* button = addButton();
    button->setIcon("common/icon_coin.png");
    button->setText("Coins", 30);
    button->setTextAlign(FlatButton::kTextAlign::Horizontal);
    button->setTextMargin(10);
    step();
    const float iconWidth = button->getIcon()->getContentSize().width;
    EXPECT_LT(button->getIcon()->getPositionX(), button->getLabel()->getPositionX()) << "English: icon first";

    zorvan::setLang(12);
    button->setIconOffset({5, 0});
    step();
    const float labelWidth = button->getLabel()->getContentSize().width;
    EXPECT_FLOAT_EQ(button->getLabel()->getPositionX(), labelWidth / 2) << "text first, left of the icon";
    // With an icon 30 wide this is labelWidth + 10 + 15 - 5 = labelWidth + 20: the text, the
    // margin, half the icon, then the offset with its sign turned.
    EXPECT_FLOAT_EQ(button->getIcon()->getPositionX(), labelWidth + 10 + iconWidth / 2 - 5)
        << "the icon offset is mirrored: 5 points to the left";

    button->setFollowRTL(false);
    // Lays out at once instead of waiting for a step. The language is still 12, so it is the
    // switch alone that puts the icon back on the left.
    button->forceLayout();
    EXPECT_LT(button->getIcon()->getPositionX(), button->getLabel()->getPositionX());
}

TEST_F(FlatButtonTest, VerticalLayoutPutsTheTextMarginBelowTheCentre) {
    FlatButton* button = addButton();
    button->setText("Play", 30);
    button->setContentSize({200, 100});
    step();
    const float centred = button->getLabel()->getPositionY();
    EXPECT_FLOAT_EQ(centred, 50);
    // With no icon to keep apart, the margin moves the text itself down: 50 - 8 = 42.
    button->setTextMargin(8);
    step();
    EXPECT_FLOAT_EQ(button->getLabel()->getPositionY(), centred - 8);

    // Icon above text: the natural size stacks them with the margin between.
    FlatButton* stacked = addButton();
    stacked->setIcon("common/icon_coin.png");
    stacked->setText("Play", 30);
    stacked->setTextMargin(8);
    // No content size was set on this button, so reading it gives the natural size, and that
    // without a step in between.
    const float labelHeight = stacked->getLabel()->getContentSize().height;
    EXPECT_FLOAT_EQ(stacked->getContentSize().height, 30 + 8 + labelHeight);
    // Heights count from the bottom. The icon's centre is half its height, 15, below the top edge,
    // and the text's centre is half the text height above the bottom.
    EXPECT_FLOAT_EQ(stacked->getIcon()->getPositionY(), 30 + 8 + labelHeight - 15);
    EXPECT_FLOAT_EQ(stacked->getLabel()->getPositionY(), labelHeight / 2);
}

TEST_F(FlatButtonTest, AutoScaleShrinksTheTextAndKeepsTheScale) {
    FlatButton* button = addButton();
    button->setText("A rather long caption", 30);
    const float width = button->getLabel()->getContentSize().width;
    // The limit is two thirds of the text's natural width, so the text has to be scaled by 2/3 to
    // fit.
    button->enableAutoScale(width * 2 / 3);
    step();
    EXPECT_NEAR(button->getLabel()->getScale(), 2.0f / 3.0f, 1e-5);
    button->setText("Ok");
    step();
    EXPECT_NEAR(button->getLabel()->getScale(), 2.0f / 3.0f, 1e-5) << "a label that fits keeps its scale";
}

TEST_F(FlatButtonTest, SettersBetweenTwoStepsCostOneLayoutPass) {
    auto* button = addButton<CountingButton>();
    step();
    button->passes = 0;
    button->setIcon("common/icon_coin.png");
    button->setText("Play", 30);
    button->setTextColor({255, 0, 0, 255});
    button->setPadding({4, 4, 4, 4});
    button->setBackground("btn", {});
    EXPECT_EQ(button->passes, 0) << "setters only mark the layout dirty";
    (void)button->getContentSize();
    (void)button->getContentSize();
    // Reading the size may run the pending pass early, so the two reads and this step together
    // have to cost one pass, and the next step none.
    step();
    EXPECT_EQ(button->passes, 1);
    step();
    EXPECT_EQ(button->passes, 1);
}

TEST_F(FlatButtonTest, NunitoFontThatCannotShowTheTextFallsBackToTheDefaultLabel) {
    FlatButton* button = addButton();
    button->setText("Play", 30);
    button->setFont("fonts/Nunito-Bold.ttf", 30);
    ASSERT_NE(button->getLabel(), nullptr);
    EXPECT_TRUE(zorvan::containIgnoreCase(button->getLabel()->getTTFConfig().fontFilePath, "nunito"));

    button->setText("\xE4\xB8\xAD\xE6\x96\x87");  // Chinese: not in the rounded face
    EXPECT_FALSE(zorvan::containIgnoreCase(button->getLabel()->getTTFConfig().fontFilePath, "nunito"));
    EXPECT_FLOAT_EQ(zorvan::getFontSize(button->getLabel()), 30) << "the size is taken over";

    // The other order: the text is already there when the font arrives. setFont has to make the
    // same check as setText did above, and the text has to survive the change.
    FlatButton* direct = addButton();
    direct->setText("\xE4\xB8\xAD\xE6\x96\x87", 20);
    direct->setFont("Nunito-Regular.ttf", 24);
    EXPECT_FALSE(zorvan::containIgnoreCase(direct->getLabel()->getTTFConfig().fontFilePath, "nunito"));
    EXPECT_EQ(direct->getLabel()->getString(), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST_F(FlatButtonTest, ClickInnerOffsetMovesIconAndLabelWhilePressed) {
    FlatButton* button = addButton();
    button->setBackground("btn", {});  // a pressed background: no fading, so the icon moves too
    button->setIcon("common/icon_coin.png");
    button->setText("Go", 24);
    button->setContentSize({100, 80});
    button->setClickInnerOffset({0, -2});
    step();
    const Vec2 icon = button->getIcon()->getPosition();
    const Vec2 label = button->getLabel()->getPosition();
    press();
    EXPECT_EQ(button->getIcon()->getPosition(), icon + Vec2(0, -2));
    EXPECT_EQ(button->getLabel()->getPosition(), label + Vec2(0, -2));
    step();  // a layout pass while pressed keeps the offset
    // A second pass with the touch still down. A layout places icon and label afresh and has to
    // add the offset exactly once: leaving it out gives y + 0, adding it twice gives y - 4.
    button->forceLayout();
    EXPECT_EQ(button->getIcon()->getPosition(), icon + Vec2(0, -2));
    EXPECT_EQ(button->getLabel()->getPosition(), label + Vec2(0, -2));
    release();
    EXPECT_EQ(button->getIcon()->getPosition(), icon);
    EXPECT_EQ(button->getLabel()->getPosition(), label);
}

TEST_F(FlatButtonTest, PressedTextAndColoursSwapWithTheLook) {
    FlatButton* button = addButton();
    button->setBackgroundColor({0, 0, 255, 255}, {0, 0, 100, 200});
    button->setText("Buy", 24);
    button->setTextColor({255, 255, 255, 255});
    button->setClickTextColor({255, 255, 0, 255});
    button->setClickText("Buying");
    button->setContentSize({120, 60});
    step();
    press();
    EXPECT_EQ(button->getLabel()->getString(), "Buying");
    EXPECT_EQ(button->getLabel()->getTextColor(), Color4B(255, 255, 0, 255));
    EXPECT_EQ(button->getColorBackground()->getOpacity(), 200);
    // The normal text and colours have to be kept during the press, because the release puts Buy,
    // white and full opacity back.
    release();
    EXPECT_EQ(button->getLabel()->getString(), "Buy");
    EXPECT_EQ(button->getLabel()->getTextColor(), Color4B(255, 255, 255, 255));
    EXPECT_EQ(button->getColorBackground()->getOpacity(), 255);
}

// --- Decorations and attention effects -----------------------------------------------------------------

class FlatButtonDecorationTest : public FlatButtonTest {
protected:
    /// A 200 x 60 button whose text is exactly 120 wide, centred at x 100.
    FlatButton* underlined() {
        FlatButton* button = addButton();
        button->setText("Terms", 24);
        // A fixed width makes the expected numbers independent of the font: around the centre at
        // 100 the text runs from 100 - 60 = 40 to 100 + 60 = 160.
        button->getLabel()->setDimensions(120, 0);
        button->setContentSize({200, 60});
        button->enableUnderline();
        step();
        return button;
    }
    // Returns the left and right end of the underline, taken from the first and last point of its
    // one line. ASSERT_EQ cannot be used in a function that returns a value, so a missing line is
    // reported and then answered with zeros instead of being read.
    static std::pair<float, float> span(FlatButton* button) {
        const auto& primitives = button->getUnderline()->getPrimitives();
        EXPECT_EQ(primitives.size(), 1u);
        if (primitives.empty())
            return {0, 0};
        return {primitives[0].points.front().x, primitives[0].points.back().x};
    }
};

TEST_F(FlatButtonDecorationTest, UnderlineSpansTheTextAndFollowsTheConfiguration) {
    // The first configuration value is the line width and the third lengthens both ends, so 6
    // turns 40 to 160 into 34 to 166. The x offset moves both ends the same way, to 43 and 163. A
    // configuration of fewer than four values has zeros for the rest.
    struct Case {
        const char* name;
        std::vector<int> config;
        float xOffset;
        float from;
        float to;
    };
    const Case cases[] = {
        {"default", {2, 0, 0, 0}, 0, 40, 160},
        {"extension 6", {2, 0, 6, 0}, 0, 34, 166},
        {"x offset 3", {2, 0, 0, 0}, 3, 43, 163},
        {"short configuration reads zeros", {3}, 0, 40, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default belongs to the class and not to one button, so it is set before the button
        // that has to pick it up is built.
        FlatButton::setDefaultUnderlineConfig(c.config);
        FlatButton* button = underlined();
        button->setUnderlineOffsetX(c.xOffset);
        step();
        const auto [from, to] = span(button);
        EXPECT_FLOAT_EQ(from, c.from);
        EXPECT_FLOAT_EQ(to, c.to);
        EXPECT_FLOAT_EQ(button->getUnderline()->getLineWidth(), static_cast<float>(c.config[0]));
        const engine::Label* label = button->getLabel();
        EXPECT_FLOAT_EQ(button->getUnderline()->getPrimitives()[0].points.front().y,
                        label->getPositionY() - label->getContentSize().height / 2);
        button->removeFromParent();
    }
}

TEST_F(FlatButtonDecorationTest, UnderlineOffsetsIconAndPressedColour) {
    FlatButton* button = underlined();
    button->setUnderlineOffsetY(-4);
    step();
    const engine::Label* label = button->getLabel();
    EXPECT_FLOAT_EQ(button->getUnderline()->getPrimitives()[0].points.front().y,
                    label->getPositionY() - label->getContentSize().height / 2 - 4);

    button->setClickTextColor({255, 0, 0, 255});
    press();
    EXPECT_EQ(button->getUnderline()->getPrimitives()[0].color, engine::Color4F(Color4B(255, 0, 0, 255)));
    release();
    EXPECT_EQ(button->getUnderline()->getPrimitives()[0].color, engine::Color4F(Color4B(255, 255, 255, 255)));

    FlatButton* withIcon = addButton();
    withIcon->setIcon("common/icon_coin.png");
    withIcon->setText("Terms", 24);
    withIcon->setTextAlign(FlatButton::kTextAlign::Horizontal);
    withIcon->enableUnderline();
    withIcon->setUnderlineIncludeIcon(true);
    step();
    const float iconLeft = withIcon->getIcon()->getPositionX() - 15;
    EXPECT_FLOAT_EQ(span(withIcon).first, iconLeft) << "the line starts under the icon's left edge";
}

TEST_F(FlatButtonDecorationTest, ClickMaskKeepsItsFirstColourAndFollowsTheSize) {
    FlatButton* button = addButton();
    button->setBackground("btn", {});
    button->setContentSize({100, 50});
    button->enableBtnClickMask({0, 0, 0, 32});
    button->enableBtnClickMask({255, 0, 0, 200});
    engine::ClippingNode* mask = button->getClickMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), 999);
    EXPECT_FLOAT_EQ(mask->getAlphaThreshold(), 0.9f);
    auto* layer = mask->getChildByName(FlatButton::kClickMaskLayerName);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(layer->getOpacity(), 32);
    EXPECT_FALSE(mask->isVisible());

    // Mask and colour layer take the new size right away, without a step; only the stencil waits
    // for the layout.
    button->setContentSize({160, 70});
    EXPECT_EQ(mask->getContentSize(), Size(160, 70));
    EXPECT_EQ(layer->getContentSize(), Size(160, 70));

    step();  // the layout rebuilds the stencil from the pressed background
    ASSERT_EQ(mask->getStencil()->getChildrenCount(), 1u);
    EXPECT_EQ(mask->getStencil()->getChildren()[0]->getContentSize(), Size(160, 70));
    press();
    EXPECT_TRUE(mask->isVisible());
    release();
    EXPECT_FALSE(mask->isVisible());
}

TEST_F(FlatButtonDecorationTest, BeatScalesFromTheCurrentScaleUnderTag20) {
    FlatButton* button = addButton();
    button->setContentSize({100, 50});
    button->setScale(2.0f);
    // The scales are relative to the current 2.0: 1.2 gives 2.4, 0.98 gives 1.96, then 2.0 again,
    // 1.18 gives 2.36, and 0.98 and 1.0 close the beat. The first sample, at 0.08 s, is half-way
    // up to 2.4, hence 2.2.
    button->runBeatAnim(0.5f, 1);
    // Step boundaries of the six scales: 0.16, 0.32, 0.40, 0.56, 0.72, 0.80 s.
    const std::pair<float, float> samples[] = {{0.08f, 2.2f},  {0.08f, 2.4f},  {0.16f, 1.96f}, {0.08f, 2.0f},
                                               {0.16f, 2.36f}, {0.16f, 1.96f}, {0.08f, 2.0f}};
    for (const auto& [dt, scale] : samples) {
        step(dt);
        EXPECT_NEAR(button->getScale(), scale, 1e-4);
    }
    ASSERT_NE(button->getActionByTag(FlatButton::kBeatActionTag), nullptr);
    // A beat lasts 0.8 s and its pause 0.5 s, 1.3 s in all. The samples have used 0.8 s, so 0.6 s
    // more goes past the end.
    advance(0.6f, 0.1f);
    EXPECT_EQ(button->getActionByTag(FlatButton::kBeatActionTag), nullptr) << "one beat and its pause";

    button->runBeatAnim(0.0f, 1);
    step(0.08f);
    button->runBeatAnim(0.0f, -1);  // restarted mid-beat: from the current scale, one action
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    step(0.16f);
    // The restart takes the scale of that moment, 2.2 on the way up, as its base. The peak is
    // therefore 2.2 x 1.2 = 2.64 and not 2.4.
    EXPECT_NEAR(button->getScale(), 2.2f * 1.2f, 1e-4);
    advance(30.0f, 0.1f);
    EXPECT_NE(button->getActionByTag(FlatButton::kBeatActionTag), nullptr) << "-1 repeats for ever";
}

TEST_F(FlatButtonDecorationTest, IdlePulseRunsForEver) {
    FlatButton* button = addButton();
    button->enableAnimate();
    step(0.5f);
    step(0.15f);
    EXPECT_NEAR(button->getScale(), 1.2f, 1e-4);
    advance(60.0f, 0.1f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
}

TEST_F(FlatButtonDecorationTest, LightSweepCrossesTheShapeOnce) {
    frame("common/flash_light.png", 50, 100);
    FlatButton* plain = addButton();
    // The light is clipped to the shape of the background or the icon. A button with neither has
    // no shape to clip to, so no node is added.
    plain->runFlashAnim("common/flash_light.png", 0.0f, 1);
    EXPECT_EQ(plain->getChildByName(FlatButton::kFlashLightName), nullptr) << "neither background nor icon";

    FlatButton* button = addButton();
    button->setBackground("btn", {});
    button->setContentSize({200, 80});
    button->runFlashAnim("common/flash_light.png", 1.0f, -1);
    auto* clip = dynamic_cast<engine::ClippingNode*>(button->getChildByName(FlatButton::kFlashLightName));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getLocalZOrder(), 1000);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    EXPECT_EQ(clip->getStencil()->getContentSize(), Size(200, 80));
    EXPECT_EQ(clip->getStencil()->getPosition(), Vec2(100, 40));
    engine::Node* light = clip->getChildren().at(0);
    // The light starts one width of 50 left of the button's edge, outside the stencil, so nothing
    // of it shows at first.
    EXPECT_FLOAT_EQ(light->getPositionX(), -50);

    // d = 2 x 50 + 200 = 300 points in 0.24 s.
    step(0.12f);
    EXPECT_NEAR(light->getPositionX(), -50 + 150, 1e-3);
    // Ends at 0.239 s, just short of the full sweep, so the light is still on its way: -50 +
    // 298.75 = 248.75.
    step(0.119f);
    EXPECT_NEAR(light->getPositionX(), -50 + 300 * (0.239f / 0.24f), 0.1);

    engine::Node* firstStencil = clip->getStencil();
    // A second call while the light is moving reuses the clip and the light already there. Adding
    // new ones would leave two children of that name, and a second action would move the light
    // twice.
    button->runFlashAnim("common/flash_light.png", 1.0f, -1);
    int lights = 0;
    for (engine::Node* child : button->getChildren()) lights += child->getName() == FlatButton::kFlashLightName;
    EXPECT_EQ(lights, 1);
    EXPECT_NE(clip->getStencil(), firstStencil) << "the second sweep replaces the stencil";
    EXPECT_EQ(light->getNumberOfRunningActions(), 1u) << "and the running sweep goes on";
}

}  // namespace
