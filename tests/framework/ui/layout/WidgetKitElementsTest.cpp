/*
 * Builds small pieces of layout markup and checks the node that comes out: its class, its size and
 * position, and the attributes it took over. The tests pass a string to build, cast the result to
 * the expected widget class and compare its getters with numbers that follow from the markup.
 * Where the markup names a background image, frame is called with that image's name and a size
 * before the build that uses it.
 */
#include "engine/ui/EditBox.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/widgets/EmbedScrollView.h"
#include "framework/ui/widgets/LayoutRow.h"
#include "framework/ui/widgets/Padding.h"
#include "framework/ui/widgets/TextField.h"
#include "framework/ui/widgets/TextWidget.h"
#include "framework/ui/widgets/WrapContent.h"
#include "tests/framework/ui/layout/LayoutTest.h"

namespace {

using engine::Size;
using engine::Vec2;

class WidgetKitElementsTest : public layout_test::LayoutTest {};

TEST_F(WidgetKitElementsTest, TheRowExampleAndItsRightToLeftFlag) {
    auto* row = dynamic_cast<zorvan::LayoutRow*>(
        build("<Row marginBetween='10' align='rightBottom'><Container size='100,40'/><Container size='51,31'/></Row>"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isFollowRtl());
    ASSERT_EQ(row->getChildrenCount(), 2u);
    // Children run from left to right and are centred on the row's height. The first is 100 wide,
    // so its centre is at 50; the second starts at 100 + 10 and is 51 wide, so its centre is at
    // 110 + 25.5 = 135.5. Both sit at 40 / 2 = 20.
    EXPECT_EQ(row->getChildren()[0]->getPosition(), Vec2(50, 20));
    EXPECT_EQ(row->getChildren()[1]->getPosition(), Vec2(135.5f, 20));
    // The width is 100 + 10 + 51 = 161, the height that of the taller child.
    EXPECT_EQ(row->getContentSize(), Size(161, 40));
    EXPECT_EQ(row->getPosition(), Vec2(750 - 161 / 2.0f, 20)) << "its computed size feeds its alignment";
    auto* following = dynamic_cast<zorvan::LayoutRow*>(build("<Row enableRTL='true'/>"));
    ASSERT_NE(following, nullptr);
    EXPECT_TRUE(following->isFollowRtl());
}

TEST_F(WidgetKitElementsTest, WrapContentTakesItsSizeOrItsChildren) {
    auto* empty = dynamic_cast<zorvan::WrapContent*>(build("<WrapContent width='300' height='80'/>"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(300, 80));
    auto* wrapped = dynamic_cast<zorvan::WrapContent*>(
        build("<WrapContent width='300' height='80'><Widget size='120,100'/></WrapContent>"));
    ASSERT_NE(wrapped, nullptr);
    // Each axis takes the larger of the given size and the child's: max(300, 120) by max(80, 100).
    EXPECT_EQ(wrapped->getContentSize(), Size(300, 100));
    auto* sideways =
        dynamic_cast<zorvan::WrapContent*>(build("<WrapContent height='60'><Widget size='70,20'/></WrapContent>"));
    ASSERT_NE(sideways, nullptr);
    // With no width given the child's 70 counts, while the given height of 60 still beats the
    // child's 20.
    EXPECT_EQ(sideways->getContentSize(), Size(70, 60));
    frame("common/panel.png", {40, 40});
    auto* framed =
        dynamic_cast<zorvan::WrapContent*>(build("<WrapContent width='200' bg='common/panel.png' inset='5,5,30,30'/>"));
    ASSERT_NE(framed->getBackground(), nullptr);
    EXPECT_EQ(framed->getBackground()->getCapInsets(), engine::Rect(5, 5, 30, 30));
}

TEST_F(WidgetKitElementsTest, PaddingAroundItsChild) {
    frame("common/panel.png", {40, 40});
    auto* padding = dynamic_cast<zorvan::Padding*>(
        build("<Padding bg='common/panel.png' rect='10,10,20,20' padding='5,6,7,8' minSize='10,10' maxSize='500,500'>"
              "<Container size='100,50'/></Padding>"));
    ASSERT_NE(padding, nullptr);
    EXPECT_EQ(padding->getPadding(), engine::Rect(5, 6, 7, 8));
    EXPECT_EQ(padding->getCapInsets(), engine::Rect(10, 10, 20, 20));
    // The first and third padding values widen the child, 100 + 5 + 7 = 112, and the second and
    // fourth heighten it, 50 + 6 + 8 = 64. Both results lie between minSize and maxSize, so
    // neither limit changes them.
    EXPECT_EQ(padding->getContentSize(), Size(112, 64));
}

TEST_F(WidgetKitElementsTest, ScrollViewReadsItsElement) {
    auto* view = dynamic_cast<zorvan::EmbedScrollView*>(
        build("<ScrollView size='300,400' innerSize='300,1200' dir='horizontal' autoInnerSize='true'/>"));
    ASSERT_NE(view, nullptr);
    // The view keeps its own size; the larger innerSize must not leak into it.
    EXPECT_EQ(view->getContentSize(), Size(300, 400));
    EXPECT_EQ(view->getDirection(), engine::ScrollView::Direction::Horizontal);
    EXPECT_TRUE(view->isAutoInnerSize());
}

TEST_F(WidgetKitElementsTest, TextFieldsTextWidgetsAndTouchBlockers) {
    auto* field = dynamic_cast<zorvan::TextField*>(build("<Input size='400,70'/>"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->getEditBox(), nullptr);
    // The markup names no font size, so 28 is what the field uses by itself.
    EXPECT_EQ(field->getEditBox()->getFontSize(), 28);
    EXPECT_EQ(field->getContentSize(), Size(400, 70));
    auto* text = dynamic_cast<zorvan::TextWidget*>(build("<TextWidget><Label text='ok'/></TextWidget>"));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getLabel(), nullptr);
    EXPECT_NE(dynamic_cast<zorvan::ShallowTouches*>(build("<ShallowTouches/>")), nullptr);
}

}  // namespace
