/*
 * Checks how Widget turns touches into looks and clicks, which widgets a touch can reach, and how
 * CheckBox builds on that. Most tests place RecordingWidgets in the scene, inject touches through
 * the fixture and compare the journal, whose order matters: the look returns to normal before the
 * click listener runs. Whether a touch arrives depends on visibility, on touch being enabled, on
 * what lies on top and on clipping ancestors. Tests that loop over cases remove their nodes at the
 * end of each round, so that nothing left behind catches the next touch.
 */
#include "engine/ui/Widget.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::Vec2;
using engine::Widget;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui_test::RecordingWidget;

class WidgetTest : public ui_test::UiFixture {
protected:
    // A 100 x 100 button centred at (200, 200): its content rectangle is [150, 250] on both axes.
    RecordingWidget* addButton() {
        auto* button = RecordingWidget::create(&m_journal);
        button->setPosition(200, 200);
        scene()->addChild(button);
        return button;
    }
};

// Each round plays one path on a fresh button and compares the whole journal. A click needs a
// touch that began inside and was released, not cancelled, inside; leaving the rectangle in
// between only switches the look.
TEST_F(WidgetTest, PressStatesAndClickFollowTheTouch) {
    enum class End { Ended, Cancelled };
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // began, moves..., and the end point
        End end;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"tap inside", {{200, 200}, {200, 200}}, End::Ended, {"pressed", "normal", "click"}},
        {"move out, release outside", {{200, 200}, {300, 200}, {300, 200}}, End::Ended, {"pressed", "normal"}},
        {"move out and back, release inside",
         {{200, 200}, {300, 200}, {240, 240}, {240, 240}},
         End::Ended,
         {"pressed", "normal", "pressed", "normal", "click"}},
        {"moves inside change nothing",
         {{200, 200}, {210, 210}, {220, 220}, {220, 220}},
         End::Ended,
         {"pressed", "normal", "click"}},
        {"released outside without a move", {{200, 200}, {400, 400}}, End::Ended, {"pressed", "normal"}},
        {"edge of the rectangle counts as inside",
         {{250, 150}, {250, 150}},
         End::Ended,
         {"pressed", "normal", "click"}},
        {"cancelled inside", {{200, 200}, {200, 200}}, End::Cancelled, {"pressed", "normal"}},
        {"began outside", {{260, 200}, {200, 200}}, End::Ended, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWidget* button = addButton();
        input()->injectTouchBegan(1, c.path.front());
        // Only the points between the first and the last become moves. The last one goes to the
        // end or cancel call alone, so a path of two points has no move at all, and "released
        // outside without a move" shows that the release point itself is tested.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) input()->injectTouchMoved(1, c.path[i]);
        if (c.end == End::Ended) {
            input()->injectTouchEnded(1, c.path.back());
        } else {
            input()->injectTouchCancelled(1, c.path.back());
        }
        EXPECT_EQ(take(), c.expected);
        // Whatever the path was, the highlight must not outlive the touch.
        EXPECT_FALSE(button->isHighlighted());
        button->removeFromParent();
    }
}

TEST_F(WidgetTest, DisabledWidgetShowsItsLookAndNeverClicks) {
    RecordingWidget* button = addButton();
    button->setEnabled(false);
    // The look is written at the moment of the change, without any touch.
    EXPECT_THAT(take(), ElementsAre("disabled"));
    tap({200, 200});
    EXPECT_THAT(take(), IsEmpty());

    // Disabled in the middle of a touch: no further looks, no click.
    button->setEnabled(true);
    EXPECT_THAT(take(), ElementsAre("normal"));
    input()->injectTouchBegan(1, {200, 200});
    // The widget already holds the touch here. The moves out and back in and the release that
    // follow must leave no entry after "disabled".
    button->setEnabled(false);
    input()->injectTouchMoved(1, {300, 300});
    input()->injectTouchMoved(1, {200, 200});
    input()->injectTouchEnded(1, {200, 200});
    EXPECT_THAT(take(), ElementsAre("pressed", "disabled"));
}

TEST_F(WidgetTest, HiddenInTheMiddleOfATouchDoesNotClick) {
    RecordingWidget* button = addButton();
    input()->injectTouchBegan(1, {200, 200});
    // Hides the scene the button stands in, not the button, so the release has to take ancestors
    // into account. The look still returns to normal, only the click is dropped.
    button->getParent()->setVisible(false);
    input()->injectTouchEnded(1, {200, 200});
    EXPECT_THAT(take(), ElementsAre("pressed", "normal"));
}

TEST_F(WidgetTest, SecondClickListenerReplacesTheFirst) {
    RecordingWidget* button = addButton();
    int first = 0;
    int second = 0;
    // This already replaces the listener that RecordingWidget::create installed, and the next call
    // replaces this one, so a tap reaches second alone.
    button->addClickEventListener([&first](engine::Ref*) { ++first; });
    button->addClickEventListener([&second](engine::Ref*) { ++second; });
    tap({200, 200});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(WidgetTest, HiddenOrUntouchableWidgetsLetTheTouchThrough) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // what they change comes in as arguments.
        void (*prepare)(engine::Node* holder, Widget* button);
    };
    const Case cases[] = {
        {"hidden widget", [](engine::Node*, Widget* b) { b->setVisible(false); }},
        {"hidden ancestor", [](engine::Node* h, Widget*) { h->setVisible(false); }},
        {"touch off", [](engine::Node*, Widget* b) { b->setTouchEnabled(false); }},
        {"removed", [](engine::Node*, Widget* b) { b->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Something below the button that takes any touch.
        auto* floor = RecordingWidget::create(&m_journal, {750, 1334});
        floor->setAnchorPoint(Vec2::ZERO);
        // Replaces the "click" entry of the floor. Both widgets write to the same journal, so the
        // last entry tells who took the tap: "floor" for the one below, "click" for the button.
        floor->addClickEventListener([this](engine::Ref*) { m_journal.push_back("floor"); });
        scene()->addChild(floor);
        // The holder comes after the floor and is therefore above it. It also gives the "hidden
        // ancestor" case something to hide without hiding the floor.
        engine::Node* holder = engine::Node::create();
        scene()->addChild(holder);
        auto* button = RecordingWidget::create(&m_journal);
        button->setPosition(200, 200);
        holder->addChild(button);
        // Runs once the button is in the tree, so every case starts from a button that would
        // otherwise take the tap.
        c.prepare(holder, button);
        tap({200, 200});
        EXPECT_THAT(take(), ElementsAre("pressed", "normal", "floor"));
        floor->removeFromParent();
        holder->removeFromParent();
    }
}

TEST_F(WidgetTest, SwallowingKeepsTheTouchFromWidgetsBelow) {
    auto* lower = RecordingWidget::create(&m_journal);
    lower->setPosition(200, 200);
    lower->addClickEventListener([this](engine::Ref*) { m_journal.push_back("lower"); });
    scene()->addChild(lower);
    // Added after lower at the same place, so upper is on top and is offered the touch first.
    RecordingWidget* upper = addButton();
    upper->addClickEventListener([this](engine::Ref*) { m_journal.push_back("upper"); });

    tap({200, 200});
    EXPECT_THAT(take(), ElementsAre("pressed", "normal", "upper"));

    upper->setSwallowTouches(false);
    tap({200, 200});
    // Both widgets now hold the touch. Each phase goes to upper and then to lower: two presses
    // first, then upper's normal and click, then lower's.
    EXPECT_THAT(take(), ElementsAre("pressed", "pressed", "normal", "upper", "normal", "lower"));
}

TEST_F(WidgetTest, ButtonUnderAClippingScrollViewIsNotHitOutsideTheView) {
    // A 300 x 300 viewport at (100, 400); the inner container is twice as tall, so its lower half hangs
    // below the view.
    auto* view = engine::ScrollView::create();
    view->setContentSize({300, 300});
    view->setPosition(100, 400);
    // The content's top is kept at the view's top, so the inner container sits at y = 300 - 600 =
    // -300 and an inner y becomes the world y 400 - 300 + y: 150 lands on 250 and 450 on 550. The
    // view itself covers 400 to 700.
    view->setInnerContainerSize({300, 600});
    scene()->addChild(view);
    auto* hidden = RecordingWidget::create(&m_journal);
    hidden->setPosition(150, 150);  // world (250, 250): below the view
    view->addChild(hidden);
    auto* shown = RecordingWidget::create(&m_journal);
    shown->setPosition(150, 450);  // world (250, 550): inside the view
    view->addChild(shown);

    // hitTest looks at the button's own rectangle only. The clipping ancestors are a separate
    // question, and a touch has to pass both.
    EXPECT_TRUE(hidden->hitTest({250, 250}));
    EXPECT_FALSE(hidden->isClippingParentContainsPoint({250, 250}));
    tap({250, 250});
    EXPECT_THAT(take(), IsEmpty());
    tap({250, 550});
    EXPECT_THAT(take(), ElementsAre("pressed", "normal", "click"));

    // Once clipping is off the same point reaches the button.
    view->setClippingEnabled(false);
    tap({250, 250});
    EXPECT_THAT(take(), ElementsAre("pressed", "normal", "click"));
}

TEST_F(WidgetTest, PhasesAreHandedUpToEveryAncestorWidget) {
    // Writes down each phase it is handed and then calls the base class, which passes it on to the
    // next ancestor widget. Without that call outer would record nothing. As the entry is written
    // first, inner comes before outer.
    struct Interceptor : Widget {
        std::vector<std::string>* journal = nullptr;
        std::string name;
        void interceptTouchEvent(TouchEventType type, Widget* sender, engine::Touch* touch) override {
            // Indexed by the enum's value, so the names must stay in the order of the
            // TouchEventType values.
            static const char* const kNames[] = {"began", "moved", "ended", "cancelled"};
            journal->push_back(name + ":" + kNames[static_cast<int>(type)] +
                               (sender->getName() == "button" ? "" : " from someone else"));
            Widget::interceptTouchEvent(type, sender, touch);
        }
    };
    auto* outer = new Interceptor();
    outer->journal = &m_journal;
    outer->name = "outer";
    outer->autorelease();
    auto* inner = new Interceptor();
    inner->journal = &m_journal;
    inner->name = "inner";
    inner->autorelease();
    scene()->addChild(outer);
    engine::Node* plain = engine::Node::create();  // a plain node between two widgets is skipped over
    outer->addChild(plain);
    plain->addChild(inner);
    RecordingWidget* button = RecordingWidget::create(&m_journal);
    button->setName("button");
    button->setPosition(200, 200);
    inner->addChild(button);

    drag({{200, 200}, {210, 200}});
    // The button takes on its pressed look before it hands up the start, and hands up the end
    // before it goes back to normal and clicks.
    EXPECT_THAT(take(), ElementsAre("pressed", "inner:began", "outer:began", "inner:moved", "outer:moved",
                                    "inner:ended", "outer:ended", "normal", "click"));

    // Switched off at the button, so not even the nearest ancestor hears of the touch, while the
    // button's own look and click stay as they were.
    button->setPropagateTouchEvents(false);
    drag({{200, 200}, {210, 200}});
    EXPECT_THAT(take(), ElementsAre("pressed", "normal", "click"));
}

TEST_F(WidgetTest, DefaultAnchorsOfEveryKind) {
    EXPECT_EQ(Widget::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(engine::CheckBox::create("bg", "cross")->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With this anchor a scroll view's position is its bottom left corner, unlike the other kinds,
    // whose position is their centre.
    EXPECT_EQ(engine::ScrollView::create()->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(engine::ScrollView::create()->getInnerContainer()->getAnchorPoint(), Vec2::ZERO);
    EXPECT_TRUE(Widget::create()->isCascadeOpacityEnabled());
}

// The listener notes the selection and the cross's visibility at the time of the call, which shows
// that both have changed by then: true, true after the first tap and false, false after the
// second.
TEST_F(WidgetTest, CheckBoxTapFlipsTheStateBeforeTheListenerRuns) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("check_bg", {40, 40});
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("check_cross", {30, 30});
    auto* box = engine::CheckBox::create("check_bg", "check_cross");
    ASSERT_NE(box->getBackground(), nullptr);
    ASSERT_NE(box->getCross(), nullptr);
    // The box takes its size from the background frame, and the smaller cross is centred in it at
    // (20, 20).
    EXPECT_EQ(box->getContentSize(), engine::Size(40, 40));
    EXPECT_EQ(box->getCross()->getPosition(), Vec2(20, 20));
    box->setPosition(100, 100);
    scene()->addChild(box);
    std::vector<bool> seen;
    box->addClickEventListener([&seen, box](engine::Ref*) {
        seen.push_back(box->isSelected());
        seen.push_back(box->getCross()->isVisible());
    });
    tap({100, 100});
    tap({100, 100});
    // The extra parentheses keep the commas in the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false}));
    box->setSelected(true);  // from code: no listener
    EXPECT_TRUE(box->getCross()->isVisible());
    // Still the four entries of the two taps, so setSelected did not call the listener.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(WidgetTest, CheckBoxWithMissingFramesStillWorks) {
    auto* box = engine::CheckBox::create("no_such_bg", "no_such_cross");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBackground(), nullptr);
    // There is no background to give the box a size, so the test sets one; the tap needs a
    // rectangle to hit.
    box->setContentSize({40, 40});
    box->setPosition(100, 100);
    scene()->addChild(box);
    tap({100, 100});
    EXPECT_TRUE(box->isSelected());
}

// Taps one point inside the stencil, x = 210, and one outside it, x = 270, both on the button. The
// plain clipper lets only the first through and the inverted one only the second.
TEST_F(WidgetTest, ButtonInsideAClippingNodeIsHitOnlyWhereTheStencilShowsIt) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        // Stencil [150, 250] on both axes; the button spans [190, 290] x [150, 250].
        engine::Sprite* stencil = engine::Sprite::createWithTexture(engine::Texture2D::createWithSize({100, 100}));
        stencil->setPosition(200, 200);
        auto* clipper = engine::ClippingNode::create(stencil);
        clipper->setInverted(inverted);
        scene()->addChild(clipper);
        auto* button = RecordingWidget::create(&m_journal);
        button->setPosition(240, 200);
        clipper->addChild(button);
        step();  // the clip region is the one of the last drawing
        tap({210, 200});
        tap({270, 200});
        const std::vector<std::string> once = {"pressed", "normal", "click"};
        // One click for two taps holds in both rounds and does not say which tap counted; the two
        // queries below tell that.
        EXPECT_EQ(take(), once);
        EXPECT_EQ(button->isClippingParentContainsPoint({210, 200}), !inverted);
        EXPECT_EQ(button->isClippingParentContainsPoint({270, 200}), inverted);
        clipper->removeFromParent();
    }
}

}  // namespace
