/*
 * Checks how a WrapContent measures itself: with one dimension fixed, the other becomes the sum of
 * its widgets' extents and margins, and the widgets are stacked inside that total. The tests put a
 * container on the fixture's scene, fix its width or height, add blocks and read sizes and
 * positions back, sometimes before any frame has run.
 */
#include "framework/ui/widgets/WrapContent.h"

#include "engine/render/NineSliceSprite.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/framework/ui/widgets/WidgetFixture.h"

namespace {

using engine::Size;
using zorvan::WrapContent;

class WrapContentTest : public widget_test::WidgetFixture {};

TEST_F(WrapContentTest, FixedWidthTakesTheHeightOfItsWidgets) {
    auto* wrap = zorvan::make<WrapContent>(scene());
    EXPECT_EQ(wrap->getContentSize(), Size(750, 0)) << "as wide as the visible screen at first";
    wrap->setWidth(300);
    engine::Widget* child = block(200, 100, {0, 10, 0, 20});
    wrap->addChild(child);
    // 10 top margin + 100 + 20 bottom margin; a single child is measured without waiting for a
    // step.
    EXPECT_EQ(wrap->getContentSize(), Size(300, 130));
    EXPECT_FLOAT_EQ(child->getPositionY() - 50, 20) << "the bottom margin ends at y = 0";

    engine::Widget* second = block(200, 40, {0, 5, 0, 0});
    wrap->addChild(second);
    step();
    EXPECT_EQ(wrap->getContentSize(), Size(300, 175));
    EXPECT_FLOAT_EQ(second->getPositionY() - 20, 0);
    // The new widget sits below, so the first one's top edge rises to 175 - 10 = 165.
    EXPECT_FLOAT_EQ(child->getPositionY() + 50, 165) << "the first widget's top margin ends at the top";
    step();
    EXPECT_EQ(wrap->getContentSize(), Size(300, 175)) << "a second pass is stable";
}

TEST_F(WrapContentTest, FarEdgesCountFromTheAnchorsFarSide) {
    auto* wrap = zorvan::make<WrapContent>(scene());
    wrap->setWidth(300);
    engine::Widget* corner = block(200, 100);
    // With this anchor the position is the lower left corner, so the far edge lies the full 100
    // away, not half of it.
    corner->setAnchorPoint({0, 0});
    wrap->addChild(corner);
    EXPECT_EQ(wrap->getContentSize(), Size(300, 100));
    EXPECT_FLOAT_EQ(corner->getPositionY(), 0);

    auto* row = zorvan::make<WrapContent>(scene());
    row->setHeight(80);
    engine::Widget* left = block(100, 80, {10, 0, 0, 0});
    left->setAnchorPoint({0, 0});
    row->addChild(left);
    row->addChild(block(50, 80, {0, 0, 15, 0}));
    EXPECT_EQ(row->getContentSize(), Size(10 + 100 + 50 + 15, 80));
}

TEST_F(WrapContentTest, PlainNodesAreNotMeasured) {
    auto* wrap = zorvan::make<WrapContent>(scene());
    wrap->setWidth(300);
    engine::Node* plain = engine::Node::create();
    plain->setContentSize({100, 100});
    plain->setPosition(10, 40);
    wrap->addChild(plain);
    // The plain node is 100 high, yet it adds nothing and keeps its place.
    EXPECT_EQ(wrap->getContentSize(), Size(300, 0));
    EXPECT_EQ(wrap->getFirstWidget(), nullptr);
    EXPECT_EQ(plain->getPositionY(), 40);
}

TEST_F(WrapContentTest, BackgroundFollowsTheSize) {
    frame("panel.png", 60, 60);
    auto* wrap = zorvan::make<WrapContent>(scene());
    wrap->setWidth(300);
    wrap->setBackground("panel.png", {20, 20, 20, 20});
    ASSERT_NE(wrap->getBackground(), nullptr);
    EXPECT_EQ(wrap->getBackground()->getLocalZOrder(), -1);
    wrap->addChild(block(200, 100));
    step();
    EXPECT_EQ(wrap->getBackground()->getContentSize(), Size(300, 100));
    EXPECT_EQ(wrap->getBackground()->getPosition(), engine::Vec2(150, 50));
    EXPECT_EQ(wrap->getFirstWidget(), wrap->getLastWidget());
    // An unknown frame drops the old background instead of keeping it.
    wrap->setBackground("missing.png", {});
    EXPECT_EQ(wrap->getBackground(), nullptr);
}

}  // namespace
