/*
 * Checks where Layout puts its children in the vertical, horizontal and relative types, when it
 * does so, and what clipping adds to the renderer's commands. Each test hangs a layout under the
 * scene with makeLayout; the placement tests then add widgets and trigger the arrangement with
 * step, forceDoLayout or a size query before they read positions. The y axis points up and a
 * position is that of the widget's anchor, by default its centre, so an expected value is
 * typically an edge plus or minus half a size.
 */
#include "engine/ui/Layout.h"

#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using engine::Layout;
using engine::LayoutParameter;
using engine::Margin;
using engine::Size;
using engine::Vec2;
using engine::Widget;

class LayoutTest : public ui_test::UiFixture {
protected:
    // The layout parameter goes on before addChild, so the widget is complete when the layout
    // first sees it. Margins are given as left, top, right, bottom.
    static Widget* child(Layout* layout, const Size& size, const Margin& margin = {},
                         LayoutParameter::Gravity gravity = LayoutParameter::Gravity::None) {
        Widget* widget = Widget::create();
        widget->setContentSize(size);
        widget->setLayoutParameter(LayoutParameter::linear(margin, gravity));
        layout->addChild(widget);
        return widget;
    }
    // The layout must hang under the scene, because step() reaches it only through the visit of
    // the scene tree.
    Layout* makeLayout(Layout::Type type, const Size& size) {
        Layout* layout = Layout::create();
        layout->setContentSize(size);
        layout->setLayoutType(type);
        scene()->addChild(layout);
        return layout;
    }
};

TEST_F(LayoutTest, VerticalListPlacesChildrenFromTheTopEdgeWithTheirMargins) {
    Layout* layout = makeLayout(Layout::Type::Vertical, {300, 400});
    Widget* a = child(layout, {100, 50}, {5, 10, 0, 4});
    Widget* b = child(layout, {80, 40}, {0, 6, 0, 0});
    b->setAnchorPoint(Vec2::ZERO);
    engine::Node* plain = engine::Node::create();  // not a widget: stays where it was put
    plain->setPosition(7, 7);
    layout->addChild(plain);
    // The plain node took no room, so c's top edge is b's bottom edge at 290. Scaled to 120 x 40
    // and kept 10 from the right edge, its centre is at x = 300 - 10 - 60 = 230 and y = 290 - 20 =
    // 270.
    Widget* c = child(layout, {60, 20}, {0, 0, 10, 0}, LayoutParameter::Gravity::Right);
    c->setScale(2.0f);  // laid out at its scaled size
    Widget* d = child(layout, {100, 10}, {}, LayoutParameter::Gravity::CenterHorizontal);

    step();
    EXPECT_EQ(a->getPosition(), Vec2(55, 365));  // top edge 10 below 400, left edge at 5
    EXPECT_EQ(b->getPosition(), Vec2(0, 290));   // below a's bottom margin: 400 - 64 - 6 - 40
    EXPECT_EQ(plain->getPosition(), Vec2(7, 7));
    EXPECT_EQ(c->getPosition(), Vec2(230, 270));  // 120 x 40 against the right margin
    EXPECT_EQ(d->getPosition(), Vec2(150, 245));
}

// The running edge moves right by margin and width while gravity picks the height: a spans 10 to
// 110, its right margin of 4 puts b at 114 to 164, and c follows at 164 to 214. Without gravity a
// hangs from the top, 100 - 5 - 25 = 70; b stands on its bottom margin, 3 + 10 = 13.
TEST_F(LayoutTest, HorizontalListPlacesChildrenFromTheLeftEdge) {
    Layout* layout = makeLayout(Layout::Type::Horizontal, {400, 100});
    Widget* a = child(layout, {100, 50}, {10, 5, 4, 0});
    Widget* b = child(layout, {50, 20}, {0, 0, 0, 3}, LayoutParameter::Gravity::Bottom);
    Widget* c = child(layout, {50, 20}, {}, LayoutParameter::Gravity::CenterVertical);
    step();
    EXPECT_EQ(a->getPosition(), Vec2(60, 70));
    EXPECT_EQ(b->getPosition(), Vec2(139, 13));
    EXPECT_EQ(c->getPosition(), Vec2(189, 50));
}

TEST_F(LayoutTest, ListStartsFromTheContainersCurrentSize) {
    // A container of height 0 puts its children below its own origin: a wrapping container can grow to
    // fit and then only has to move itself.
    Layout* layout = makeLayout(Layout::Type::Vertical, {300, 0});
    Widget* a = child(layout, {300, 130});
    step();
    // The top edge is at 0 and the bottom edge at -130, which puts the centre at -65.
    EXPECT_EQ(a->getPosition(), Vec2(150, -65));
}

TEST_F(LayoutTest, RelativeLayoutAlignsToTheContainersEdges) {
    using Align = LayoutParameter::Align;
    Layout* layout = makeLayout(Layout::Type::Relative, {400, 300});
    struct Case {
        Align align;
        Vec2 expected;
    };
    // A 100 x 50 widget has its centre 10 + 50 = 60 from a side edge and 10 + 25 = 35 from the top
    // or bottom one, so TopLeft gives (60, 300 - 35). Centred axes give the container's middle,
    // 200 or 150.
    const Case cases[] = {
        {Align::TopLeft, {60, 265}},    {Align::TopCenter, {200, 265}},   {Align::TopRight, {340, 265}},
        {Align::CenterLeft, {60, 150}}, {Align::Center, {200, 150}},      {Align::BottomRight, {340, 35}},
        {Align::BottomLeft, {60, 35}},  {Align::BottomCenter, {200, 35}}, {Align::CenterRight, {340, 150}},
    };
    for (const Case& c : cases) {
        Widget* widget = Widget::create();
        widget->setContentSize({100, 50});
        widget->setLayoutParameter(LayoutParameter::relative(c.align, {10, 10, 10, 10}));
        layout->addChild(widget);
        // Lays out at once, without a frame. The widget is taken out again at the end of the
        // round, so each alignment is checked with a single child.
        layout->forceDoLayout();
        EXPECT_EQ(widget->getPosition(), c.expected) << static_cast<int>(c.align);
        widget->removeFromParent();
    }
}

TEST_F(LayoutTest, LayoutIsLazyAndRunsInTheVisitOrOnASizeQuery) {
    Layout* layout = makeLayout(Layout::Type::Vertical, {300, 400});
    Widget* a = child(layout, {100, 100});
    // Nothing has run yet: adding the child only marked the layout dirty.
    EXPECT_EQ(a->getPosition(), Vec2::ZERO);
    EXPECT_TRUE(layout->isLayoutDirty());
    step();
    EXPECT_EQ(a->getPosition(), Vec2(50, 350));

    // A child growing, a new margin or a new size of the layout each mark it dirty again.
    a->setContentSize({100, 200});
    EXPECT_TRUE(layout->isLayoutDirty());
    (void)layout->getContentSize();
    // The size query alone moved the child, with no frame in between: 400 - 200 / 2 = 300.
    EXPECT_EQ(a->getPosition(), Vec2(50, 300));
    a->setLayoutParameter(LayoutParameter::linear({0, 20, 0, 0}));
    layout->setContentSize({300, 500});
    step();
    // Both changes are settled by the one frame: 500 - 20 - 100 = 380.
    EXPECT_EQ(a->getPosition(), Vec2(50, 380));

    // A hidden layout is not visited, but asking its size still settles it.
    layout->setVisible(false);
    a->setLayoutParameter(LayoutParameter::linear());
    step();
    EXPECT_TRUE(layout->isLayoutDirty());
    (void)layout->getContentSize();
    EXPECT_EQ(a->getPosition(), Vec2(50, 400));
}

TEST_F(LayoutTest, ClippingLayoutBracketsItsDrawingWithItsRectangle) {
    Layout* layout = makeLayout(Layout::Type::Absolute, {200, 100});
    layout->setPosition(10, 20);
    layout->setClippingEnabled(true);
    step();
    const auto& commands = director()->getRenderer().commands();
    // The search is by node and kind, since the frame's command list may hold commands of other
    // nodes too.
    auto begin = std::find_if(commands.begin(), commands.end(), [layout](const engine::DrawCommand& c) {
        return c.node == layout && c.kind == engine::DrawCommand::Kind::ClipBegin;
    });
    ASSERT_NE(begin, commands.end());
    EXPECT_EQ(begin->rect, engine::Rect(0, 0, 200, 100));
    // The rectangle is in the layout's own coordinates; the transform carries its origin to the
    // layout's position.
    EXPECT_EQ(begin->transform.apply(Vec2::ZERO), Vec2(10, 20));
    // Searching from begin rather than from the start of the list also proves that the clip is
    // closed after it was opened.
    EXPECT_TRUE(std::any_of(begin, commands.end(), [layout](const engine::DrawCommand& c) {
        return c.node == layout && c.kind == engine::DrawCommand::Kind::ClipEnd;
    }));
}

}  // namespace
