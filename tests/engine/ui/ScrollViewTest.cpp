#include "engine/ui/ScrollView.h"

#include "engine/platform/Device.h"
#include "engine/scene/GLView.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using engine::Widget;
using ::testing::ElementsAre;
using ui_test::RecordingWidget;

/// Counts the moves that pass the hook and remembers where the last one left the content.
class RecordingScrollView : public ScrollView {
public:
    static RecordingScrollView* create() {
        auto* view = new RecordingScrollView();
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    }

    int moves = 0;
    Vec2 lastSeen;

protected:
    void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) override {
        ScrollView::moveInnerContainer(deltaMove, canStartBounceBack);
        ++moves;
        lastSeen = getInnerContainerPosition();
    }
};

class ScrollViewTest : public ui_test::UiFixture {
protected:
    // A 300 x 300 view at (100, 400) over an inner container of 300 x 600.
    RecordingScrollView* addView(const Size& inner = {300, 600}) {
        auto* view = RecordingScrollView::create();
        view->setContentSize({300, 300});
        view->setPosition(100, 400);
        view->setInnerContainerSize(inner);
        scene()->addChild(view);
        return view;
    }
    /// Steps frame by frame; after each one the content must stand where the hook last saw it.
    void stepWatching(RecordingScrollView* view, int frames) {
        for (int i = 0; i < frames; ++i) {
            step();
            ASSERT_EQ(view->getInnerContainerPosition(), view->lastSeen) << "frame " << i;
        }
    }
};

TEST_F(ScrollViewTest, InnerSizeKeepsTheContentsTopAtTheViewsTop) {
    RecordingScrollView* view = addView();
    view->setLayoutType(engine::Layout::Type::Vertical);
    std::vector<Widget*> rows;
    for (int i = 0; i < 3; ++i) {
        Widget* row = Widget::create();
        row->setContentSize({100, 100});
        row->setLayoutParameter(engine::LayoutParameter::linear({0, 10, 0, 5}));
        view->addChild(row);
        rows.push_back(row);
    }
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    step();
    // First row's top edge 10 below the view's top edge: at world y 700 - 10.
    EXPECT_EQ(rows[0]->convertToWorldSpace({0, 100}).y, 690.0f);
    EXPECT_EQ(rows[1]->convertToWorldSpace({0, 100}).y, 575.0f);

    view->setInnerContainerSize({300, 900});
    step();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    EXPECT_EQ(rows[0]->convertToWorldSpace({0, 100}).y, 690.0f);

    // Smaller than the view: raised to the view's size and put at its origin.
    view->setInnerContainerSize({100, 100});
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 300));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
    EXPECT_EQ(view->getContentChildren().size(), 3u);  // children went into the container
}

TEST_F(ScrollViewTest, EveryKindOfMovePassesTheHook) {
    RecordingScrollView* view = addView({300, 1200});  // top aligned: inner y = -900
    ASSERT_EQ(view->getInnerContainerPosition(), Vec2(0, -900));
    int before = view->moves;

    view->jumpToBottom();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_GT(view->moves, before);
    EXPECT_EQ(view->lastSeen, view->getInnerContainerPosition());
    before = view->moves;
    view->jumpToTop();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -900));
    EXPECT_GT(view->moves, before);

    // Automatic scroll, decelerating: the first half of the time covers more than half the way.
    before = view->moves;
    view->startAutoScroll({0, 300}, 1.0f);
    stepWatching(view, 30);
    const float halfWay = view->getInnerContainerPosition().y + 900.0f;
    EXPECT_GT(halfWay, 150.0f);
    stepWatching(view, 32);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    EXPECT_GE(view->moves - before, 30);

    // A drag on the view itself, then the inertia after a quick release.
    before = view->moves;
    input()->injectTouchBegan(1, {250, 500});
    for (int i = 1; i <= 4; ++i) {
        input()->injectTouchMoved(1, {250.0f, 500.0f + 25.0f * static_cast<float>(i)});
        stepWatching(view, 1);
    }
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -500));
    EXPECT_EQ(view->moves - before, 4);
    input()->injectTouchEnded(1, {250, 600});
    EXPECT_TRUE(view->isAutoScrolling());
    before = view->moves;
    stepWatching(view, 60);
    EXPECT_GT(view->getInnerContainerPosition().y, -500.0f);
    EXPECT_GT(view->moves - before, 10);

    // Bounce: dragged past the top edge at half speed, then carried back after the release.
    view->setBounceEnabled(true);
    view->jumpToTop();
    input()->injectTouchBegan(1, {250, 600});
    input()->injectTouchMoved(1, {250, 500});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -950));
    stepWatching(view, 20);
    before = view->moves;
    input()->injectTouchEnded(1, {250, 500});
    stepWatching(view, 30);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -900));
    EXPECT_GT(view->moves - before, 10);
}

TEST_F(ScrollViewTest, WithoutBouncingTheDragStopsAtTheEdge) {
    RecordingScrollView* view = addView();
    input()->injectTouchBegan(1, {250, 600});
    input()->injectTouchMoved(1, {250, 400});  // down past the top
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    input()->injectTouchMoved(1, {250, 900});  // up past the bottom
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    input()->injectTouchEnded(1, {250, 900});
    stepWatching(view, 30);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));

    // A horizontal drag does not move a vertical view.
    input()->injectTouchBegan(1, {250, 600});
    input()->injectTouchMoved(1, {150, 600});
    input()->injectTouchEnded(1, {150, 600});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DragPastTheCancelDistanceTakesThePressAwayFromAButton) {
    struct Case {
        const char* name;
        float dpi;
        float frameScale;  // GL view pixels per design unit
        float drag;        // design units, upwards
        bool scrolls;
    };
    // 7/160 inch: 7 units at 160 DPI and scale 1, 14 at 320 DPI, 3.5 at scale 2.
    const Case cases[] = {
        {"short drag", 160, 1, 6, false},        {"long drag", 160, 1, 8, true},
        {"short at 320 dpi", 320, 1, 13, false}, {"long at 320 dpi", 320, 1, 15, true},
        {"short at scale 2", 160, 2, 3, false},  {"long at scale 2", 160, 2, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Device::setDPI(c.dpi);
        engine::GLView* glView = engine::GLView::create("test", Size(750 * c.frameScale, 1334 * c.frameScale));
        glView->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(glView);

        RecordingScrollView* view = addView();
        auto* button = RecordingWidget::create(&m_journal);
        button->setPosition(150, 450);  // world (250, 550)
        view->addChild(button);

        input()->injectTouchBegan(1, {250, 550});
        input()->injectTouchMoved(1, {250, 550 + c.drag});
        EXPECT_EQ(button->isHighlighted(), !c.scrolls);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, c.scrolls ? -300 + c.drag : -300));
        // Back at the start: a cancelled press stays cancelled.
        input()->injectTouchMoved(1, {250, 550});
        input()->injectTouchEnded(1, {250, 550});
        if (c.scrolls) {
            EXPECT_THAT(take(), ElementsAre("pressed", "normal"));
        } else {
            EXPECT_THAT(take(), ElementsAre("pressed", "normal", "click"));
        }
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, DragThatLeavesTheViewKeepsItHighlightedAndScrolling) {
    RecordingScrollView* view = addView();
    input()->injectTouchBegan(1, {250, 500});
    input()->injectTouchMoved(1, {250, 800});  // far above the view's top edge
    EXPECT_TRUE(view->isHighlighted());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    input()->injectTouchEnded(1, {250, 800});
    EXPECT_FALSE(view->isHighlighted());
}

TEST_F(ScrollViewTest, ScrollBarFollowsTheContentAndHidesWhenIdle) {
    RecordingScrollView* view = addView({300, 1200});
    view->setScrollBarColor({105, 63, 180});
    view->setScrollBarOpacity(255);
    view->setScrollBarPositionFromCorner({10, 10});
    view->setScrollBarAutoHideEnabled(false);
    const auto bar = [this, view]() -> std::optional<engine::DrawCommand> {
        for (const engine::DrawCommand& c : director()->getRenderer().commands()) {
            if (c.node == view && c.kind == engine::DrawCommand::Kind::Quad)
                return c;
        }
        return std::nullopt;
    };
    step();
    ASSERT_TRUE(bar().has_value());
    // Track 280 long, the bar a quarter of it, at the top while the content's top shows.
    EXPECT_EQ(bar()->rect, engine::Rect(288, 220, 4, 70));
    EXPECT_EQ(bar()->color, engine::Color4B(105, 63, 180, 255));
    view->jumpToBottom();
    step();
    EXPECT_EQ(bar()->rect.origin.y, 10.0f);

    view->setScrollBarAutoHideEnabled(true);
    view->jumpToTop();
    step();
    EXPECT_TRUE(bar().has_value());  // just moved
    advance(0.5f);
    EXPECT_FALSE(bar().has_value());
    view->setScrollBarAutoHideEnabled(false);
    view->setScrollBarEnabled(false);
    step();
    EXPECT_FALSE(bar().has_value());
}

TEST_F(ScrollViewTest, ButtonRemovedMidTouchLeavesTheViewFreeForTheNextDrag) {
    RecordingScrollView* view = addView();
    auto* button = RecordingWidget::create(&m_journal);
    button->setPosition(150, 450);  // world (250, 550)
    view->addChild(button);
    input()->injectTouchBegan(1, {250, 550});
    button->removeFromParent();  // its end is never handed up
    input()->injectTouchEnded(1, {250, 550});

    drag({{250, 500}, {250, 550}, {250, 600}});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, ButtonInsideANestedLayoutStillHandsItsDragToTheView) {
    RecordingScrollView* view = addView();
    engine::Layout* row = engine::Layout::create();
    row->setContentSize({300, 100});
    row->setPosition(0, 400);
    view->addChild(row);
    auto* button = RecordingWidget::create(&m_journal);
    button->setPosition(150, 50);  // world (250, 550)
    row->addChild(button);
    drag({{250, 550}, {250, 600}, {250, 650}});
    EXPECT_THAT(take(), ElementsAre("pressed", "normal"));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -200));
}

}  // namespace
