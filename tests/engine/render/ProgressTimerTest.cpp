/*
 * Checks a progress bar that shows part of a held sprite, and the actions that move its percentage
 * over time. The fixture builds the bar, the tests set the percentage directly or through actions,
 * and the results are read from the bar's rectangle or the frame's first draw command.
 */
#include "engine/render/ProgressTimer.h"

#include "tests/support/EngineTest.h"

namespace {

using engine::ProgressFromTo;
using engine::ProgressTimer;
using engine::ProgressTo;
using engine::Rect;
using engine::Size;
using testing_support::EngineTest;

class ProgressTimerTest : public EngineTest {
protected:
    // A 200 by 20 bar that fills from its left edge: the midpoint at x = 0 fixes that edge, and
    // the change rate of (1, 0) lets the width vary while the height stays full.
    ProgressTimer* bar() {
        auto* sprite = engine::Sprite::createWithTexture(engine::Texture2D::createWithSize(Size(200, 20)));
        ProgressTimer* timer = ProgressTimer::create(sprite);
        timer->setType(ProgressTimer::Type::Bar);
        timer->setMidpoint(engine::Vec2(0, 0.5f));
        timer->setBarChangeRate(engine::Vec2(1, 0));
        return timer;
    }
};

TEST_F(ProgressTimerTest, PercentageIsClampedAndShapesTheBar) {
    ProgressTimer* timer = bar();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getContentSize(), Size(200, 20));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::Bar);
    EXPECT_TRUE(timer->getChildren().empty());  // the sprite is held, not a child
    timer->setPercentage(150);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
    timer->setPercentage(-5);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    timer->setPercentage(40);
    // 40 % of the 200-point width is 80.
    EXPECT_EQ(timer->getBarRect(), Rect(0, 0, 80, 20));

    scene()->addChild(timer);
    step();
    const auto& c = director()->getRenderer().commands().at(0);
    EXPECT_EQ(c.rect, Rect(0, 0, 80, 20));
    // The texture is cut to the same 80 points as the quad, so the picture is cropped and not
    // squeezed.
    EXPECT_EQ(c.textureRect, Rect(0, 0, 80, 20));
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);

    // The held sprite draws in its own opacity; a fade reaches it only when passed on.
    timer->setOpacity(100);
    timer->getSprite()->setOpacity(60);
    step();
    EXPECT_EQ(director()->getRenderer().commands().at(0).color.a, 60);
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentage) {
    ProgressTimer* timer = bar();
    scene()->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1.0f, 70));
    advance(0.5f);
    // Half way from 20 to 70 is 45; the tolerance of 1 equals 0.02 s of this action.
    EXPECT_NEAR(timer->getPercentage(), 45.0f, 1.0f);
    advance(0.6f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70.0f);

    timer->runAction(ProgressFromTo::create(0.5f, 100, 0));
    step();
    // The action jumps from the current 70 to its own start of 100, then falls by 10 every 0.05 s,
    // so one frame leaves it above 90.
    EXPECT_GT(timer->getPercentage(), 90.0f);
    advance(0.6f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    // Clones start from the target's value at their own start.
    auto* to = ProgressTo::create(0.2f, 50);
    auto* copy = to->clone();
    // The clone alone runs, from the 0 left by the previous action up to 50.
    timer->runAction(copy);
    advance(0.3f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50.0f);
}

}  // namespace
