/*
 * Drives frame animations, screen shakes and wobbles through simulated frames and compares where
 * nodes end up with paths worked out by hand. Animations take their frames from the shared sprite
 * frame cache, so frames have to be registered there before the call. A screen shake runs on the
 * scene itself under one tag, which is how the tests tell whether it is still going. Wobbles come
 * back as actions that the test runs on a node of its own.
 */
#include "framework/ui/util/ActionUtils.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/EngineTest.h"

#include <cmath>

namespace {

using engine::Node;
using engine::Vec2;
using testing_support::EngineTest;

class ActionUtilsTest : public EngineTest {};

TEST_F(ActionUtilsTest, AnimationSkipsMissingFramesAndBadFormats) {
    auto* cache = engine::SpriteFrameCache::shared();
    cache->addSpriteFrameOfSize("coin_1.png", {10, 10});
    cache->addSpriteFrameOfSize("coin_3.png", {10, 10});
    // Frame 2 is not registered, so the range 1 to 3 yields two frames and a log line that names
    // the gap.
    engine::Animation* animation = zorvan::createAnimation("coin_%d.png", 1, 3, 0.1f);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    EXPECT_TRUE(logs().contains("coin_2.png"));

    // A reversed range or a format that does not fit an int gives an empty animation, not null; a
    // null would crash on getFrames() here.
    EXPECT_EQ(zorvan::createAnimation("coin_%d.png", 3, 1, 0.1f)->getFrames().size(), 0u);
    EXPECT_EQ(zorvan::createAnimation("coin_%s.png", 1, 3, 0.1f)->getFrames().size(), 0u);
    EXPECT_EQ(zorvan::createAnimation("coin_%02d.png", 1, 1, 0.1f)->getFrames().size(), 0u);  // "coin_01.png"
}

// Where the shaken scene stands t seconds after the delay: each round moves back by the offset in 0.03 s,
// forward by twice the offset in 0.06 s and back by the offset in 0.03 s.
float shakeX(float t, float offset) {
    const float phase = std::fmod(t, 0.12f);
    if (phase < 0.03f)
        return -offset * phase / 0.03f;
    // With offset 8 and t = 0.06 this is -8 + 16 * 0.03 / 0.06 = 0, the middle of the forward
    // sweep.
    if (phase < 0.09f)
        return -offset + 2 * offset * (phase - 0.03f) / 0.06f;
    return offset - offset * (phase - 0.09f) / 0.03f;
}

TEST_F(ActionUtilsTest, ShakeFollowsItsPathForTheGivenRoundsAfterTheDelay) {
    constexpr float kDt = 0.01f;
    zorvan::shakeScreen(0.1f, 3, {8, 0});
    for (int frame = 1; frame <= 10; ++frame) {
        step(kDt);
        EXPECT_NEAR(scene()->getPositionX(), 0.0f, 1e-3f) << "frame " << frame;
    }
    // Three rounds of 0.12 s take 0.36 s, hence 36 steps of 0.01 s.
    for (int frame = 1; frame <= 36; ++frame) {
        step(kDt);
        const float t = static_cast<float>(frame) * kDt;
        // The path is 0 at both ends of a round, so a t that rounds to either side of the fmod
        // wrap still lands within the tolerance.
        EXPECT_NEAR(scene()->getPositionX(), shakeX(t, 8), 0.05f) << "t " << t;
        EXPECT_FLOAT_EQ(scene()->getPositionY(), 0.0f);
    }
    EXPECT_EQ(scene()->getActionByTag(zorvan::kShakeScreenTag), nullptr) << "three rounds, then done";
    EXPECT_NEAR(scene()->getPositionX(), 0.0f, 1e-3f);
}

TEST_F(ActionUtilsTest, SecondShakeStopsTheFirstAndStartsFromTheOrigin) {
    zorvan::shakeScreen(0.0f, 3, {10, 0});
    step();
    step();
    EXPECT_NE(scene()->getPositionX(), 0.0f);
    zorvan::shakeScreen(0.1f, 1, {4, 0});
    // The call itself puts the scene back, before a step runs; otherwise the new shake would swing
    // around the displaced spot.
    EXPECT_EQ(scene()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 1u);
    advance(0.05f);
    EXPECT_EQ(scene()->getPosition(), Vec2(0, 0));  // still waiting out the delay
    // Covers the 0.05 s of delay still left and the single round of 0.12 s.
    advance(0.5f);
    EXPECT_EQ(scene()->getActionByTag(zorvan::kShakeScreenTag), nullptr);
    EXPECT_TRUE(scene()->getPosition().fuzzyEquals(Vec2(0, 0), 1e-3f));
}

TEST_F(ActionUtilsTest, WobblesAreFiniteAndReturnToTheStart) {
    Node* node = Node::create();
    node->setPosition(100, 100);
    scene()->addChild(node);
    engine::Repeat* flutter = zorvan::flutterAction(0.5f, {10, 0});
    ASSERT_NE(flutter, nullptr);
    // Finite, so it can stand inside a sequence.
    ASSERT_NE(engine::Sequence::create({engine::DelayTime::create(0.0f), flutter->clone()}), nullptr);
    node->runAction(flutter);
    advance(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(110, 100), 1e-3f));
    advance(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(100, 100), 1e-3f));
    // One trip out and back takes 1 s in total, and the action is still running after it, so it
    // goes on to repeat.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    Node* spinner = Node::create();
    scene()->addChild(spinner);
    spinner->runAction(zorvan::shakeAction(0.2f, 15));
    advance(0.2f);
    EXPECT_NEAR(spinner->getRotation(), 15.0f, 1e-3f);
    advance(0.2f);
    EXPECT_NEAR(spinner->getRotation(), 0.0f, 1e-3f);
}

}  // namespace
