/*
 * Checks that a frame is repeated in whole tiles until the requested area is covered, starting at
 * the top left, and that creation fails when the frame is missing or has no width.
 */
#include "framework/ui/widgets/RepeatSprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

#include <vector>

namespace {

using RepeatSpriteTest = testing_support::EngineTest;

TEST_F(RepeatSpriteTest, RepeatSpriteTilesFromTheTopEdgeDown) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("ui/stripe.png", {100, 50});
    auto* repeat = zorvan::make<zorvan::RepeatSprite>(scene(), "ui/stripe.png", engine::Size(250, 40));
    ASSERT_NE(repeat, nullptr);
    // The height grows from 40 to one full tile of 50, while the width stays 250 even though the
    // third tile reaches 300.
    EXPECT_EQ(repeat->getContentSize(), (engine::Size{250, 50}));
    EXPECT_EQ(repeat->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    std::vector<engine::Vec2> positions;
    for (engine::Node* child : repeat->getChildren()) positions.push_back(child->getPosition());
    // 250 / 100 rounds up to 3 columns, with centres at 50, 150 and 250.
    EXPECT_EQ(positions, (std::vector<engine::Vec2>{{50, 25}, {150, 25}, {250, 25}}));

    auto* grid = zorvan::make<zorvan::RepeatSprite>(scene(), "ui/stripe.png", engine::Size(150, 120));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getChildrenCount(), 6u);  // 2 columns, 3 rows
    // The top row is centred at 120 - 25 = 95. The third is two tiles lower, at 95 - 100 = -5, so
    // it hangs over the bottom edge.
    EXPECT_EQ(grid->getChildren()[0]->getPosition(), (engine::Vec2{50, 95}));
    EXPECT_EQ(grid->getChildren()[5]->getPosition(), (engine::Vec2{150, -5}));
}

TEST_F(RepeatSpriteTest, RepeatSpriteRefusesMissingAndEmptyFrames) {
    // A width of 0 could never fill a row, so no column count exists for it.
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("ui/empty.png", {0, 10});
    EXPECT_EQ(zorvan::make<zorvan::RepeatSprite>(scene(), "ui/missing.png", engine::Size(250, 40)), nullptr);
    EXPECT_EQ(zorvan::make<zorvan::RepeatSprite>(scene(), "ui/empty.png", engine::Size(250, 40)), nullptr);
    // A refused sprite must not be left in the scene.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_TRUE(logs().contains("no sprite frame named ui/missing.png"));
}

}  // namespace
