/*
 * Checks how a picture is cut into nine parts and stretched to a wanted size, and what happens
 * when the picture is missing or the size is too small. The fixture registers two frames by name
 * and size, and the tests build sprites from those names and compare the computed slices with
 * hand-worked rectangles.
 */
#include "engine/render/NineSliceSprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::NineSliceSprite;
using engine::Rect;
using engine::Size;
using testing_support::EngineTest;

class NineSliceSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("dialog/bg.png", Size(70, 70));
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("common/line.png", Size(12, 6));
    }
};

TEST_F(NineSliceSpriteTest, StretchesTheMiddleAndKeepsTheCaps) {
    NineSliceSprite* bg = NineSliceSprite::createWithSpriteFrameName("dialog/bg.png", Rect(30, 30, 10, 10));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), Size(70, 70));
    EXPECT_EQ(bg->getCapInsets(), Rect(30, 30, 10, 10));
    bg->setPreferredSize(Size(662, 350));
    const auto slices = bg->computeSlices();
    // Slices run row by row from the top left. Quads measure y upwards, so the top row starts at
    // 350 - 30 = 320, and the middle is 662 - 60 = 602 by 350 - 60 = 290.
    EXPECT_EQ(slices[0].quad, Rect(0, 320, 30, 30));    // top-left corner keeps its size
    EXPECT_EQ(slices[4].quad, Rect(30, 30, 602, 290));  // the middle takes the rest
    EXPECT_EQ(slices[8].quad, Rect(632, 0, 30, 30));    // bottom-right
    EXPECT_EQ(slices[4].textureRect, Rect(30, 30, 10, 10));
    // Texture rectangles measure y downwards, so the bottom-right one starts at 30 + 10 = 40 both
    // ways.
    EXPECT_EQ(slices[8].textureRect, Rect(40, 40, 30, 30));
}

TEST_F(NineSliceSpriteTest, CapsShrinkWhenTheSizeIsSmallerThanThem) {
    NineSliceSprite* line = NineSliceSprite::createWithSpriteFrameName("common/line.png", Rect(2, 2, 8, 2));
    // The caps above and below the 2-point middle need 2 + 2 = 4 points, more than the 3 on offer.
    line->setPreferredSize(Size(520, 3));
    const auto slices = line->computeSlices();
    float height = 0;
    // Index row * 3 is the left slice of each row, so the sum is the full height.
    for (int row = 0; row < 3; ++row) height += slices[static_cast<std::size_t>(row * 3)].quad.size.height;
    EXPECT_FLOAT_EQ(height, 3.0f);
}

TEST_F(NineSliceSpriteTest, MissingPicturesFailAndReplacementKeepsTheSize) {
    EXPECT_EQ(NineSliceSprite::createWithSpriteFrameName("none.png", Rect(1, 1, 1, 1)), nullptr);
    EXPECT_EQ(NineSliceSprite::create("none.png", Rect(1, 1, 1, 1)), nullptr);

    NineSliceSprite* empty = NineSliceSprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getSpriteFrame(), nullptr);
    empty->setContentSize(Size(300, 80));
    EXPECT_TRUE(empty->setSpriteFrameName("dialog/bg.png", Rect(30, 30, 10, 10)));
    // A size set before the picture arrives wins over the frame's own 70 by 70.
    EXPECT_EQ(empty->getContentSize(), Size(300, 80));
    EXPECT_FALSE(empty->setSpriteFrameName("none.png", Rect(0, 0, 1, 1)));
    // A failed replacement leaves the earlier insets in place.
    EXPECT_EQ(empty->getCapInsets(), Rect(30, 30, 10, 10));
}

}  // namespace
