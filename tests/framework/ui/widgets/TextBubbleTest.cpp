/*
 * Checks where a text bubble lands beside its target, how its arrow turns, how its text wraps and
 * how it goes away. The fixture fixes the screen at 750 by 1334 and registers the two pictures
 * before a bubble is created. A test makes a target, shows the bubble on one side of it, which
 * attaches the bubble to the running scene, and compares positions worked out from the target's
 * 100 by 60 size. Dismissal is a short fade that ends with the bubble off the scene.
 */
#include "framework/ui/widgets/TextBubble.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace {

using engine::Vec2;
using pkui::TextBubble;
using testing_support::EngineTest;

// Long enough to need more than one line at the 260 points left for the label in the wrapping
// test.
const std::string kLongText = "A bubble text that is much longer than two hundred and sixty points";

class TextBubbleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setHeadlessVisibleSize({750, 1334});
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("pkui/widget/bubble_name.png", {43, 43});
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("pkui/widget/bubble_name_arrow.png", {24, 14});
    }
    engine::Widget* makeButton(Vec2 position) {
        engine::Widget* button = engine::Widget::create();
        button->setContentSize({100, 60});
        button->setPosition(position);
        button->setTouchEnabled(true);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene()->addChild(button);
        return button;
    }
    TextBubble* makeBubble(const std::string& text) {
        TextBubble* bubble = zorvan::create<TextBubble>(text, 28.0f);
        // These margins serve two purposes: they are the space around the text inside the bubble
        // and the least distance to the screen edge.
        bubble->setMargin(engine::Margin(20, 20, 20, 20));
        return bubble;
    }
    // A press and release at one point with no frame between them; it goes through the dispatcher,
    // so both buttons and bubbles can hear it.
    void tap(Vec2 point) {
        director()->getEventDispatcher()->injectTouchBegan(0, point);
        director()->getEventDispatcher()->injectTouchEnded(0, point);
    }
    int clicks = 0;
};

TEST_F(TextBubbleTest, PushedInsideTheMarginWithItsArrowStillOnTheTarget) {
    engine::Widget* button = makeButton({40, 600});  // its top centre is (40, 630)
    TextBubble* bubble = makeBubble("Near the edge");
    bubble->showOnTop(button);
    ASSERT_EQ(bubble->getParent(), scene());
    EXPECT_EQ(bubble->getLocalZOrder(), 1000);
    const float width = bubble->getContentSize().width;
    const float height = bubble->getContentSize().height;
    // Centred over x = 40, a bubble wider than 40 would come closer than 20 to the screen's left
    // edge, so it is moved right until it touches the margin.
    EXPECT_FLOAT_EQ(bubble->getPositionX() - width / 2, 20.0f);  // its left edge on the margin
    EXPECT_FLOAT_EQ(bubble->getPositionY(), 630 + height / 2 + 8);
    // Compared in world space, since the bubble has moved and the arrow had to shift the other way
    // inside it to stay over x = 40.
    const Vec2 arrow = bubble->getArrow()->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_FLOAT_EQ(arrow.x, 40.0f);
    // Half the arrow's height of 14, which puts its upper edge on the bubble's bottom.
    EXPECT_FLOAT_EQ(bubble->getArrow()->getPositionY(), -7.0f);
    EXPECT_FLOAT_EQ(bubble->getArrow()->getRotation(), 0.0f);
    EXPECT_EQ(bubble->getOpacity(), 0);  // fading in
}

TEST_F(TextBubbleTest, SidesPlaceTheBubbleAndTurnTheArrow) {
    struct Case {
        TextBubble::AlignPosition side;
        float rotation;
    };
    const Case cases[] = {
        {TextBubble::kTop, 0}, {TextBubble::kBottom, 180}, {TextBubble::kRight, 90}, {TextBubble::kLeft, -90}};
    // The middle of the screen, so a short bubble fits on all four sides and the margin does not
    // move it.
    engine::Widget* button = makeButton({375, 667});
    for (const Case& c : cases) {
        TextBubble* bubble = makeBubble("Hi");
        bubble->showOn(button, c.side);
        const engine::Size size = bubble->getContentSize();
        // Indexed by the side's numeric value, so the rows must keep the order left, right, top,
        // bottom. The distances are half the button (50 or 30), half the bubble, and a gap of 16
        // sideways or 8 up and down.
        const Vec2 expected[] = {{375 - 50 - size.width / 2 - 16, 667},
                                 {375 + 50 + size.width / 2 + 16, 667},
                                 {375, 667 + 30 + size.height / 2 + 8},
                                 {375, 667 - 30 - size.height / 2 - 8}};
        EXPECT_EQ(bubble->getPosition(), expected[c.side]) << c.side;
        EXPECT_FLOAT_EQ(bubble->getArrow()->getRotation(), c.rotation) << c.side;
        bubble->removeFromParent();
    }
}

TEST_F(TextBubbleTest, TextWrapsAtTheMaximumWidthLessTheMargins) {
    TextBubble* bubble = makeBubble(kLongText);
    bubble->setMaxWidth(300);
    bubble->forceDoLayout();
    // The maximum of 300 less 20 on either side; the bubble adds the same 40 back to both width
    // and height.
    EXPECT_FLOAT_EQ(bubble->getLabel()->getContentSize().width, 260.0f);
    EXPECT_GT(bubble->getLabel()->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(bubble->getContentSize().width, 300.0f);
    EXPECT_FLOAT_EQ(bubble->getContentSize().height, bubble->getLabel()->getContentSize().height + 40);
}

TEST_F(TextBubbleTest, DismissingOnTouchLetsTheTouchReachTheButtonBelow) {
    engine::Widget* button = makeButton({375, 667});
    TextBubble* bubble = makeBubble("Tap anywhere");
    bubble->setDismissOnTouch(true);
    // Once the fade ends the scene lets go of the bubble, and this reference keeps it alive for
    // the last check.
    engine::RefPtr<TextBubble> kept(bubble);
    bubble->showOnTop(button);
    step();
    tap({375, 667});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(bubble->isDismissing());
    advance(0.15f);
    EXPECT_EQ(bubble->getParent(), nullptr);
}

TEST_F(TextBubbleTest, DismissFadesOnceAndNothingHappensWithoutAScene) {
    engine::RefPtr<engine::Widget> offStage = engine::Widget::create();
    TextBubble* bubble = makeBubble("Hello");
    engine::RefPtr<TextBubble> kept(bubble);
    // The target belongs to no scene, so nothing is attached, and the same bubble can still be
    // shown later.
    bubble->showOn(offStage.get(), TextBubble::kTop);
    EXPECT_EQ(bubble->getParent(), nullptr);

    bubble->showOnTop(makeButton({375, 667}));
    advance(0.2f);
    bubble->dismiss();
    advance(0.05f);
    bubble->dismiss();  // must not start the fade again
    // 0.11 s since the first dismiss, enough for the fade to end. A restart by the second call
    // would have had only 0.06 s.
    advance(0.06f);
    EXPECT_EQ(bubble->getParent(), nullptr);
}

TEST_F(TextBubbleTest, AMissingBubbleFrameFailsInit) {
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("pkui/widget/bubble_name.png");
    EXPECT_EQ(zorvan::create<TextBubble>("Hi", 28.0f), nullptr);
}

}  // namespace
