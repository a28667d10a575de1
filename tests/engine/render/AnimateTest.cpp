/*
 * Runs Animate actions on sprites and reads back which frame is shown after given steps of engine
 * time. SetUp caches four frames whose widths are 10, 20, 30 and 40, and shownFrame divides the
 * sprite's width by 10, so a picture change shows as a number from 1 to 4. Sprites start on a
 * frame outside the animation, so that its first frame counts as a change.
 */
#include "engine/render/Animate.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/EngineTest.h"

#include <cstdio>

namespace {

using engine::Animate;
using engine::Animation;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using testing_support::EngineTest;

class AnimateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 1; i <= 4; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "tutorial/finger_ani_%d.png", i);
            SpriteFrameCache::shared()->addSpriteFrameOfSize(name, Size(10.0f * i, 10));
        }
    }
    /// Which frame the sprite shows, by its registered width.
    static int shownFrame(const Sprite* sprite) { return static_cast<int>(sprite->getContentSize().width / 10); }
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndEachLoop) {
    Animation* animation = Animation::createWithSpriteFrameNames(
        {"tutorial/finger_ani_1.png", "tutorial/finger_ani_2.png", "tutorial/finger_ani_3.png"}, 0.1f, 2);
    Sprite* sprite = Sprite::createWithSpriteFrameName("tutorial/finger_ani_4.png");
    scene()->addChild(sprite);
    Animate* animate = Animate::create(animation);
    // Three frames of 0.1 s, twice over, make 0.6 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);

    std::vector<int> seen;
    // 40 steps of 0.05 s cover 2 s, well past the duration, so a third loop or a late change would
    // show in seen. Repeats of the frame last noted are dropped, since a 0.1 s delay spans about
    // two steps.
    for (int frame = 0; frame < 40; ++frame) {
        step(0.05f);
        if (seen.empty() || seen.back() != shownFrame(sprite))
            seen.push_back(shownFrame(sprite));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, MissingFramesAreSkippedAndEmptyOrZeroDelayAnimationsAreHarmless) {
    // SetUp caches no coin frame, so one of the two names is left out.
    Animation* animation =
        Animation::createWithSpriteFrameNames({"tutorial/finger_ani_1.png", "coins/coin_1.png"}, 0.1f);
    EXPECT_EQ(animation->getFrames().size(), 1u);
    EXPECT_TRUE(logs().contains("frame coins/coin_1.png is not cached; skipped"));

    Sprite* sprite = Sprite::createWithSpriteFrameName("tutorial/finger_ani_4.png");
    scene()->addChild(sprite);
    sprite->runAction(Animate::create(Animation::create()));  // empty: runs and ends without a picture change
    step();
    EXPECT_EQ(shownFrame(sprite), 4);
    Animation* instant =
        Animation::createWithSpriteFrameNames({"tutorial/finger_ani_1.png", "tutorial/finger_ani_2.png"}, 0.0f, 3);
    sprite->runAction(Animate::create(instant));
    step();
    EXPECT_EQ(shownFrame(sprite), 2);  // a zero delay shows the last frame at once
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    Animation* animation = Animation::createWithSpriteFrameNames({"tutorial/finger_ani_1.png"}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Sprite* sprite = Sprite::createWithSpriteFrameName("tutorial/finger_ani_3.png");
    scene()->addChild(sprite);
    sprite->runAction(Animate::create(animation));
    // This is halfway through the single 0.1 s frame, so the animation's picture shows; the 0.2 s
    // after it run past the end and bring frame 3 back.
    step(0.05f);
    EXPECT_EQ(shownFrame(sprite), 1);
    advance(0.2f);
    EXPECT_EQ(shownFrame(sprite), 3);
}

}  // namespace
