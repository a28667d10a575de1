/*
 * Checks the attributes that elements of different types share: position and alignment, offsets,
 * safe insets, scale, opacity, visibility, margin and background. Most tests walk a table of
 * attribute strings and build one node for each, then compare the result with numbers worked out
 * for a 750 by 1334 screen. Screen size, language and insets are read while a node is built, so a
 * test sets them first. The last test shows that the order in which attributes are applied
 * matters, because a failure in the middle leaves the later ones undone.
 */
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"
#include "framework/platform/storage/Settings.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/framework/ui/layout/LayoutTest.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

class CommonPropsTest : public layout_test::LayoutTest {
protected:
    // Places a box of 100 by 40 and returns its position, which is where its anchor point lies.
    // (-1, -1) stands for a failed build and matches no expected position in the tables.
    Vec2 placed(const std::string& attributes) {
        Node* node = build("<Container size='100,40' " + attributes + "/>");
        EXPECT_NE(node, nullptr) << attributes;
        return node ? node->getPosition() : Vec2(-1, -1);
    }
};

TEST_F(CommonPropsTest, AlignmentAgainstTheScreen) {
    struct Case {
        const char* attributes;
        Vec2 position;
    };
    // Offsets push inward from the edge that is aligned to. For leftTop, x = 50 + 20 = 70 and y =
    // 1334 - 20 - 30 = 1284; for rightBottom, x = 750 - 50 - 20 = 680. "center" puts the anchor
    // point itself at (375, 667), while an absent, unknown or "none" alignment centres the box:
    // 375 - 50 = 325 and 667 - 20 = 647. Scale counts, so at scale 2 half the box is (100, 40). An
    // explicit "position" beats "align".
    const Case cases[] = {
        {"anchor='0.5,0.5' align='leftTop' offset='20,30'", {70, 1284}},
        {"anchor='0.5,0.5' align='rightBottom' offset='20,30'", {680, 50}},
        {"anchor='0.5,0.5' align='rightBottom' offset='20,30' enableRTL='true'", {680, 50}},  // not a RTL language
        {"anchor='0,0' align='center'", {375, 667}},
        {"anchor='0,0'", {325, 647}},
        {"anchor='0,0' align='sideways'", {325, 647}},
        {"anchor='0,0' align='none' offset='5,5'", {330, 652}},
        {"anchor='0.5,0.5' align='left'", {50, 667}},
        {"anchor='0.5,0.5' align='bottom' offset='5,5'", {380, 25}},
        {"anchor='0.5,0.5' align='top'", {375, 1314}},
        {"anchor='0.5,0.5' align='right' offset='10,10'", {690, 677}},
        {"anchor='0.5,0.5' align='rightTop'", {700, 1314}},
        {"anchor='0.5,0.5' align='leftBottom' scale='2'", {100, 40}},
        {"anchor='0.5,0.5' align='leftBottom' ignoreAnchor='true'", {0, 0}},
        {"position='50%,10' align='leftTop'", {375, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(placed(c.attributes), c.position) << c.attributes;

    // With a size, the missing "align" would have centred it.
    Node* empty = build("<Container anchor='0.5,0.5'/>");
    EXPECT_EQ(empty->getPosition(), Vec2(0, 0)) << "a node without a size is not moved";
}

TEST_F(CommonPropsTest, RightToLeftSwapsLeftAndRightWhereTheElementAsks) {
    // The language has to change before the builds, since mirroring is decided while a node is
    // placed.
    useLanguage(12);
    ASSERT_TRUE(zorvan::isRtlLang());
    struct Case {
        const char* attributes;
        Vec2 position;
    };
    // Mirroring swaps the edge and keeps the offset pointing inward: rightBottom becomes
    // leftBottom, so x = 50 + 20 = 70. The vertical part is untouched, and "top" has no side to
    // swap.
    const Case cases[] = {
        {"anchor='0.5,0.5' align='rightBottom' offset='20,30' enableRTL='true'", {70, 50}},
        {"anchor='0.5,0.5' align='rightBottom' offset='20,30'", {680, 50}},
        {"anchor='0.5,0.5' align='left' enableRTL='true'", {700, 667}},
        {"anchor='0.5,0.5' align='leftTop' enableRTL='true'", {700, 1314}},
        {"anchor='0.5,0.5' align='top' enableRTL='true'", {375, 1314}},
    };
    for (const Case& c : cases) EXPECT_EQ(placed(c.attributes), c.position) << c.attributes;
}

TEST_F(CommonPropsTest, TheOffsetIsChosenByTheScreen) {
    struct Case {
        Size screen;
        const char* attributes;
        float x;
    };
    const char* all = "offset='10,0' offsetX='20,0' offsetPad='30,0'";
    // "offsetX" applies above a height of 1500 and "offsetPad" above a width of 900, both limits
    // excluded. When both apply, "offsetX" wins, as at 1000 by 1501. A variant that is absent is
    // passed over, so that screen takes "offsetPad" if only that is given, and otherwise plain
    // "offset" remains.
    const Case cases[] = {
        {{750, 1334}, all, 10},
        {{750, 1500}, all, 10},
        {{750, 1501}, all, 20},
        {{1000, 1334}, all, 30},
        {{901, 1334}, all, 30},
        {{900, 1334}, all, 10},
        {{1000, 1501}, all, 20},
        {{1000, 1501}, "offset='10,0' offsetPad='30,0'", 30},
        {{750, 1501}, "offset='10,0' offsetPad='30,0'", 10},
        {{1000, 1334}, "offset='10,0' offsetX='20,0'", 10},
    };
    for (const Case& c : cases) {
        director()->setHeadlessVisibleSize(c.screen);
        EXPECT_EQ(placed(std::string("align='leftBottom' ") + c.attributes).x, c.x)
            << c.screen.width << " x " << c.screen.height << " " << c.attributes;
    }
}

TEST_F(CommonPropsTest, SafeInsetsKeepClearOfTheCutOutsAndTheBanner) {
    host::DesktopJavaSide::shared()->setSafeInsets({30, 0, 0, 88});  // bottom, left, right, top (pixels)
    host::DesktopJavaSide::shared()->install();
    host::DesktopFenwa::shared()->install();
    // The banner height is in pixels, and dividing by the vertical scale turns it into layout
    // units.
    const float banner = host::DesktopFenwa::kBannerHeightPixels / director()->getScaleY();

    // Before the first finished game there is no banner.
    EXPECT_EQ(placed("align='leftBottom' safeBottom='true'").y, 30);
    // One finished game is enough for the banner to take up room, so the cases below expect it
    // wherever "safeBottom" is "true".
    Settings::set(Settings::kFinishCount, 1);
    struct Case {
        const char* attributes;
        float y;
    };
    // "noAd" keeps clear of the cut-out but not of the banner. The centre case takes the middle of
    // what is left: 1334 - 88 - 30 = 1216, half of that is 608, and 30 more gives 638.
    const Case cases[] = {
        {"align='leftBottom' safeBottom='true'", 30 + banner},
        {"align='leftBottom' safeBottom='noAd'", 30},
        {"align='leftBottom'", 0},
        {"align='leftTop' safeTop='true'", 1334 - 40 - 88},  // the banner is at the bottom
        {"align='leftTop' safeTop='noAd'", 1334 - 40 - 88},
        {"align='center' safeTop='noAd' safeBottom='noAd'", 30 + (1334 - 88 - 30) / 2.0f},
        {"align='none' safeTop='true' safeBottom='true'", 647},  // type 0 takes no insets
    };
    for (const Case& c : cases) EXPECT_EQ(placed(std::string("anchor='0,0' ") + c.attributes).y, c.y) << c.attributes;
}

TEST_F(CommonPropsTest, CommonAttributes) {
    // An opacity of 300 kept in one byte would wrap to 44, which is why the clamp to 255 is
    // checked.
    Node* node = build(
        "<Container id='panel' z='3' scale='2' scaleX='3' opacity='300' anchor='1,0.5' color='#102030' "
        "rotate='15' ignoreAnchor='true'/>");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "panel");
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_EQ(node->getScaleX(), 2.0f) << "\"scale\" beats \"scaleX\"";
    EXPECT_EQ(node->getScaleY(), 2.0f);
    EXPECT_EQ(node->getOpacity(), 255) << "clamped, not wrapped";
    EXPECT_EQ(node->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(node->getColor(), engine::Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(node->getRotation(), 15.0f);
    EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());

    Node* axes = build("<Container scaleX='3' scaleY='0.5' opacity='-5'/>");
    EXPECT_EQ(axes->getScaleX(), 3.0f);
    EXPECT_EQ(axes->getScaleY(), 0.5f);
    EXPECT_EQ(axes->getOpacity(), 0);
}

TEST_F(CommonPropsTest, OnlyTrueShowsANode) {
    struct Case {
        const char* value;
        bool visible;
    };
    // Exactly "true" and "True" show the node; the other spellings listed hide it, even "1" and
    // "TRUE".
    for (const Case& c : {Case{"true", true}, Case{"True", true}, Case{"1", false}, Case{"yes", false},
                          Case{"TRUE", false}, Case{"false", false}}) {
        EXPECT_EQ(build(std::string("<Container visible='") + c.value + "'/>")->isVisible(), c.visible) << c.value;
    }
}

TEST_F(CommonPropsTest, MarginIsALayoutParameterOfWidgetsOnly) {
    struct Case {
        const char* margin;
        engine::Margin expected;
    };
    // Missing numbers are copied from the opposite side: the third from the first and the fourth
    // from the second, so "1,2,3" ends in 2. A single number fills all four, a fifth is dropped,
    // and an empty string still creates a parameter, with zero margins.
    const Case cases[] = {
        {"10", {10, 10, 10, 10}},  {"10,20", {10, 20, 10, 20}}, {"1,2,3", {1, 2, 3, 2}},
        {"1,2,3,4", {1, 2, 3, 4}}, {"1,2,3,4,5", {1, 2, 3, 4}}, {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* widget = dynamic_cast<engine::Widget*>(build(std::string("<Widget margin='") + c.margin + "'/>"));
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->getLayoutParameter(), nullptr) << c.margin;
        EXPECT_EQ(widget->getLayoutParameter()->type, engine::LayoutParameter::Type::Linear);
        EXPECT_EQ(widget->getLayoutParameter()->margin, c.expected) << c.margin;
    }
    EXPECT_NE(build("<Container margin='10'/>"), nullptr) << "a plain node ignores it";
}

TEST_F(CommonPropsTest, ABackgroundSitsBehindAndAMissingOneStopsTheRest) {
    frame("common/panel_bg.png", {60, 60});
    Node* root = build(
        "<Container size='200,100'>"
        "  <Container id='with' size='10,10' background='common/panel_bg.png' scale='2' align='leftBottom'/>"
        "  <Container id='without' size='10,10' background='common/none.png' scale='2' opacity='10' "
        "   visible='false' align='leftBottom'/>"
        "</Container>");
    ASSERT_NE(root, nullptr);
    Node* with = zorvan::findChildById(root, "with");
    ASSERT_NE(with, nullptr);
    // The background is added as a child of the node itself, so it is the only child here.
    ASSERT_EQ(with->getChildrenCount(), 1u);
    auto* background = dynamic_cast<engine::Sprite*>(with->getChildren()[0]);
    ASSERT_NE(background, nullptr);
    // A z order this low draws it behind children that keep the default of 0.
    EXPECT_EQ(background->getLocalZOrder(), -100);
    EXPECT_EQ(background->getPosition(), Vec2(100, 50)) << "half the parent's size";
    EXPECT_EQ(with->getScale(), 2.0f);

    // Its id comes before the background, so it is found; nothing after the background applies.
    Node* without = zorvan::findChildById(root, "without");
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->getScale(), 1.0f);
    EXPECT_EQ(without->getOpacity(), 255);
    EXPECT_TRUE(without->isVisible());
    EXPECT_EQ(without->getPosition(), Vec2(0, 0));
}

}  // namespace
