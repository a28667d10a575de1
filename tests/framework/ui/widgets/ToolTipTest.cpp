/*
 * Checks a tip with a picture and text of which one can be up at a time. The current tip is shared
 * state behind ToolTip::show and ToolTip::getCurrent: show returns the tip that is already up, and
 * leaving the scene clears it, by timeout or by removal. The other test covers how the bubble's
 * size follows from its text, its picture and a minimum height.
 */
#include "framework/ui/widgets/ToolTip.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace {

using zorvan::ToolTip;

class ToolTipTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("tip/bubble.png", {300, 120});
    }
};

TEST_F(ToolTipTest, ToolTipIsOneAtATimeAndClearsItselfWhenItLeaves) {
    ToolTip* first = ToolTip::show("tip/bubble.png", "Tap to play", {100, 200}, {0, 4});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), scene());
    EXPECT_EQ(first->getPosition(), (engine::Vec2{100, 200}));
    // While a tip is up, a second call changes nothing: its text, position and offset are dropped
    // and the caller gets the first tip.
    EXPECT_EQ(ToolTip::show("tip/bubble.png", "Another text", {5, 5}, {0, 0}), first);
    EXPECT_EQ(first->getLabel()->getString(), "Tap to play");

    advance(2.5f);
    EXPECT_EQ(ToolTip::getCurrent(), first);
    advance(0.2f);  // 0.3 + 2 + 0.3 s: gone
    EXPECT_EQ(ToolTip::getCurrent(), nullptr);
    // Shows that the slot is free again; had the old pointer stayed, this call would have returned
    // a tip that is gone.
    ToolTip* second = ToolTip::show("tip/bubble.png", "Again", {0, 0}, {0, 0});
    ASSERT_NE(second, nullptr);
    second->getParent()->removeChild(second);  // a parent going early clears it too
    EXPECT_EQ(ToolTip::getCurrent(), nullptr);
}

TEST_F(ToolTipTest, ToolTipIsWideEnoughForItsTextButNoHigherThanItsPicture) {
    const std::string text =
        "A tool tip text long enough to wrap over several lines at four hundred and fifty points wide, so "
        "that it is taller than the bubble picture itself";
    ToolTip* tip = ToolTip::show("tip/bubble.png", text, {0, 0}, {0, 0});
    ASSERT_NE(tip, nullptr);
    const engine::Size textSize = tip->getLabel()->getContentSize();
    ASSERT_FLOAT_EQ(textSize.width, 450.0f);
    ASSERT_GT(textSize.height, 120.0f);
    // The width is the text's 450 plus 50. The height stays 20 above the picture's 120 although
    // the text alone is higher than 120, so the text does not stretch the bubble upwards.
    EXPECT_EQ(tip->getContentSize(), (engine::Size{500, 140}));
    EXPECT_EQ(tip->getBackground()->getContentSize(), (engine::Size{500, 140}));
    // Only a 2 by 2 patch that starts 48 points in from the corner stretches, so the picture's
    // border keeps its shape at 500 points wide.
    EXPECT_EQ(tip->getBackground()->getCapInsets(), (engine::Rect{48, 48, 2, 2}));
    // The text is centred in the bubble (moved by the offset, none here).
    EXPECT_EQ(tip->getLabel()->getPosition(), (engine::Vec2{250, 70}));

    tip->setMinHeight(200);
    EXPECT_EQ(tip->getBackground()->getContentSize(), (engine::Size{500, 200}));
    // A minimum below the present height does nothing: the bubble stays at 200 and does not shrink
    // back.
    tip->setMinHeight(100);
    EXPECT_EQ(tip->getBackground()->getContentSize(), (engine::Size{500, 200}));
}

}  // namespace
