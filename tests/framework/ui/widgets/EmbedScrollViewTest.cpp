/*
 * Builds scroll views from JSON attributes in a test scene and checks their configuration, their
 * automatic inner size and how nested views share one drag. The nested tests put a horizontal
 * strip with a button inside a vertical page and inject drags at world positions. The view whose
 * own direction first covers the start distance keeps the drag, and the other view and the button
 * give it up. Automatic sizes are read after step(), once the layout has run.
 */
#include "framework/ui/widgets/EmbedScrollView.h"

#include "engine/platform/Device.h"
#include "engine/scene/GLView.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "tests/framework/ui/widgets/WidgetFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using nlohmann::json;
using zorvan::EmbedScrollView;

class EmbedScrollViewTest : public widget_test::WidgetFixture {};

TEST_F(EmbedScrollViewTest, ElementConfiguresTheView) {
    auto* view = zorvan::make<EmbedScrollView>(
        scene(), json{{"size", "300,200"}, {"innerSize", "300,900"}, {"innerPosition", "0,-300"}, {"dir", "both"}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), Size(300, 200));
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 900));
    // The value is kept as given because it lies in the range a 900 high content has in a 200 high
    // view: 200 - 900 = -700 up to 0.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    EXPECT_EQ(view->getDirection(), ScrollView::Direction::Both);
    EXPECT_TRUE(view->isBounceEnabled());
    EXPECT_FALSE(view->isScrollBarEnabled());
    EXPECT_FALSE(view->isAutoInnerSize());

    // Rows pair both values because the layout value can decide the direction too: in the third
    // row it turns dir horizontal into Vertical while the layout type stays Absolute. Unknown
    // values such as sideways or grid end up as Vertical and Absolute.
    struct Case {
        const char* dir;
        const char* layout;
        ScrollView::Direction direction;
        engine::Layout::Type type;
    };
    using Dir = ScrollView::Direction;
    using Type = engine::Layout::Type;
    const Case cases[] = {
        {"horizontal", "", Dir::Horizontal, Type::Absolute},
        {"vertical", "horizontal", Dir::Vertical, Type::Horizontal},
        {"horizontal", "vertital", Dir::Vertical, Type::Absolute},  // the direction only
        {"sideways", "relative", Dir::Vertical, Type::Relative},    // unknown: the base's direction
        {"", "grid", Dir::Vertical, Type::Absolute},
    };
    for (const Case& c : cases) {
        auto* configured = zorvan::create<EmbedScrollView>(json{{"dir", c.dir}, {"layout", c.layout}});
        EXPECT_EQ(configured->getDirection(), c.direction) << c.dir << " " << c.layout;
        EXPECT_EQ(configured->getInnerContainer()->getLayoutType(), c.type) << c.dir << " " << c.layout;
    }
    EXPECT_NE(zorvan::create<EmbedScrollView>(json()), nullptr) << "a null element configures nothing";
}

TEST_F(EmbedScrollViewTest, AutomaticInnerSizeCountsWidgetChildrenAndTheirMargins) {
    auto* view = zorvan::make<EmbedScrollView>(
        scene(), json{{"size", "300,200"}, {"autoInnerSize", "true"}, {"layout", "vertical"}});
    // One block needs 5 + 100 + 5 = 110, less than the view's 200, so the inner height stays 200.
    view->addChild(block(300, 100, {0, 5, 0, 5}));
    step();
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 200)) << "at least the view's height";
    view->addChild(block(300, 100, {0, 5, 0, 5}));
    view->addChild(block(300, 100, {0, 5, 0, 5}));
    view->addChild(engine::Node::create());  // not a widget: not counted
    step();
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 330));

    auto* row = zorvan::make<EmbedScrollView>(
        scene(), json{{"size", "300,200"}, {"autoInnerSize", "true"}, {"layout", "horizontal"}, {"dir", "horizontal"}});
    row->addChild(block(200, 100, {10, 0, 10, 0}));
    row->addChild(block(200, 100));
    step();
    // Widths and side margins add up along the row: 10 + 200 + 10 + 200 = 420. The height is not
    // summed and stays the view's.
    EXPECT_EQ(row->getInnerContainerSize(), Size(420, 200));
    row->removeAllChildren();
    step();
    EXPECT_EQ(row->getInnerContainerSize(), Size(300, 200));
}

// A vertical page (300 x 400, content 1200 high) holding a horizontal strip (300 x 100, content 900 wide)
// that shows at world y 150 to 250, with a button on the strip at world (150, 200). With a GL scale of 2 and
// 480 dots per inch, each view takes a drag after 7/160 inch = 10.5 design units along its own direction.
class NestedScrollTest : public EmbedScrollViewTest {
protected:
    // The scale of 2 comes from 1500 / 750 and 2668 / 1334. At 480 dots per inch, 7/160 inch is 21
    // pixels, which are 10.5 design units at that scale.
    void SetUp() override {
        EmbedScrollViewTest::SetUp();
        engine::GLView* view = engine::GLView::create("tarnesk", {1500, 2668});
        view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
        engine::Device::setDPI(480);
        page = zorvan::make<EmbedScrollView>(scene(), json{{"size", "300,400"}, {"innerSize", "300,1200"}});
        strip = zorvan::make<EmbedScrollView>(
            nullptr, json{{"size", "300,100"}, {"innerSize", "900,100"}, {"dir", "horizontal"}});
        // The page opens at its top, with inner y = 400 - 1200 = -800, so 950 in the content shows
        // at world y 150.
        strip->setPosition(0, 950);
        page->addChild(strip);
        button = zorvan::make<zorvan::FlatButton>(nullptr);
        // Around its centre at world (150, 200) the button covers x 100 to 200 and y 160 to 240;
        // drags meant to miss it start further right.
        button->setContentSize({100, 80});
        button->setPosition(150, 50);
        button->setCallBack([this] { ++clicks; });
        strip->addChild(button);
        step();
    }
    float pageY() const { return page->getInnerContainerPosition().y; }
    float stripX() const { return strip->getInnerContainerPosition().x; }

    EmbedScrollView* page = nullptr;
    EmbedScrollView* strip = nullptr;
    zorvan::FlatButton* button = nullptr;
    int clicks = 0;
};

TEST_F(NestedScrollTest, TheStripFindsItsPageWhileOnTheStage) {
    EXPECT_EQ(strip->getParentScrollView(), page);
    EXPECT_EQ(page->getParentScrollView(), nullptr);
    // Removal drops the page's reference, so this one keeps the strip alive for the last check.
    engine::RefPtr<EmbedScrollView> keep(strip);
    strip->removeFromParentAndCleanup(false);
    EXPECT_EQ(strip->getParentScrollView(), nullptr);
}

TEST_F(NestedScrollTest, MostlyVerticalDragScrollsThePageAndStopsTheStrip) {
    const float startY = pageY();
    // The path goes 20 left for 100 up. Where it has risen 10.5 it is only 2.1 to the left, so the
    // page reaches its distance long before the strip.
    drag({260, 180}, {240, 280}, 10);  // on the strip, beside the button
    EXPECT_GT(pageY() - startY, 80.0f);
    EXPECT_LT(std::fabs(stripX()), 5.0f) << "the strip moved only until the page took the drag";
}

TEST_F(NestedScrollTest, DragStartingOnTheStripsButtonFollowsTheSameRules) {
    const float startY = pageY();
    drag({150, 200}, {130, 300}, 10);  // mostly vertical: the page takes it, the strip stays
    EXPECT_GT(pageY() - startY, 80.0f);
    EXPECT_LT(std::fabs(stripX()), 0.5f) << "the strip yielded the drag to the page";
    advance(1.0f);
    page->jumpToTop();
    const float topY = pageY();
    drag({180, 180}, {60, 220}, 12);  // mostly horizontal: the strip takes it, the page stays
    EXPECT_LT(stripX(), -90.0f);
    EXPECT_FLOAT_EQ(pageY(), topY);
    EXPECT_EQ(clicks, 0);
}

TEST_F(NestedScrollTest, MostlyHorizontalDragScrollsTheStripAndKeepsItFromThePage) {
    const float startY = pageY();
    drag({280, 180}, {160, 220}, 12);  // 120 left, 40 up: the strip passes its distance first
    // Beside the button the strip follows the whole 120, including the units travelled before the
    // drag was decided. Its range, 300 - 900 = -600 to 0, has room for that.
    EXPECT_NEAR(stripX(), -120.0f, 0.5f);
    EXPECT_FLOAT_EQ(pageY(), startY) << "the page no longer received the moves";
}

TEST_F(NestedScrollTest, ButtonOnTheStripIsNotClickedAfterADrag) {
    tap({150, 200});
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
    // Outlasts the button's half-second click guard. Otherwise the count could stay at 1 because
    // of the guard and would prove nothing about the drag.
    advance(0.6f);
    const float startY = pageY();
    drag({150, 200}, {152, 240}, 6);  // along the page: the page takes it and cancels the press
    EXPECT_GT(pageY(), startY + 20);
    EXPECT_EQ(clicks, 1);

    advance(1.0f);
    page->jumpToTop();
    strip->jumpToLeft();
    step();
    drag({150, 200}, {120, 202}, 6);  // along the strip
    EXPECT_LT(stripX(), -10.0f);
    EXPECT_EQ(clicks, 1);
}

// The outer view has the page's geometry but is a plain ScrollView. The strip cannot move along a
// vertical drag and still must not pass it on, so the outer position stays exactly the same.
TEST_F(EmbedScrollViewTest, WithoutAnEmbedScrollViewAncestorNothingIsHandedUp) {
    ScrollView* plain = ScrollView::create();
    plain->setContentSize({300, 400});
    plain->setInnerContainerSize({300, 1200});
    scene()->addChild(plain);
    auto* strip = zorvan::make<EmbedScrollView>(
        nullptr, json{{"size", "300,100"}, {"innerSize", "900,100"}, {"dir", "horizontal"}});
    strip->setPosition(0, 950);
    plain->addChild(strip);
    step();
    const float startY = plain->getInnerContainerPosition().y;
    drag({100, 180}, {100, 300}, 10);
    EXPECT_FLOAT_EQ(plain->getInnerContainerPosition().y, startY);
}

}  // namespace
