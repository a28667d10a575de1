/*
 * Tests two overlays on the board scene: the banner for a new record and the notice that no moves
 * are left. The banner puts its fireworks and side effects on the running scene and keeps its
 * sparkle and light sweep within itself, so the tests look for them in different places. Time
 * advances by hand, which lets the tests measure when effects start, how often the light passes
 * and when the notice reports.
 */
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/board/NewBestAnimation.h"
#include "game/board/NoMoves.h"
#include "game/classic/StateManager.h"
#include "tests/game/board/BoardUiFixture.h"

namespace {

using engine::Color4B;
using engine::Vec2;

class OverlaysTest : public board_test::BoardUiTest {
protected:
    /// Records so that `score` beats the month's best: all time 1000, today, week and month 500.
    static void monthIsNext() {
        StateManager::shared()->setBestOfAllTime(1000);
        StateManager::shared()->reloadHighScores();
        StateManager::shared()->updateDateRecords(500);
    }
    // Order 40 puts the banner above the side effects, which are added to the scene at 30.
    NewBestAnimation* makeBanner(int score) {
        auto* banner = zorvan::create<NewBestAnimation>(score);
        EXPECT_NE(banner, nullptr);
        scene()->addChild(banner, 40);
        return banner;
    }
    // Looks only at direct children of the scene and compares positions exactly. Callers must
    // check for nullptr, which means that no such effect was added.
    engine::ParticleSystem* sceneParticleAt(const Vec2& position) {
        for (engine::Node* child : scene()->getChildren()) {
            auto* particle = dynamic_cast<engine::ParticleSystem*>(child);
            if (particle && particle->getPosition() == position)
                return particle;
        }
        return nullptr;
    }
};

TEST_F(OverlaysTest, EachRecordTypeHasItsPlateTitleAndColours) {
    struct Row {
        HighScore::TYPE type;
        const char* plate;
        const char* title;
        Color4B color;
        Color4B shadow;
    };
    // NONE and an unknown value such as 9 take today's plate, title and text colour, but the
    // all-time shadow. Only TODAY itself has the shadow that starts with 58.
    const Row rows[] = {
        {HighScore::TODAY, "record/img_best_bg_today.png", "TODAY BEST", {255, 255, 237, 255}, {58, 3, 0, 255}},
        {HighScore::WEEK, "record/img_best_bg_week.png", "WEEK BEST", {255, 241, 233, 255}, {64, 7, 0, 255}},
        {HighScore::MONTH, "record/img_best_bg_month.png", "MONTH BEST", {255, 233, 237, 255}, {55, 6, 16, 255}},
        {HighScore::ALL_TIME, "record/img_best_bg_all.png", "ALL TIME BEST", {245, 236, 255, 255}, {34, 14, 68, 255}},
        {HighScore::NONE, "record/img_best_bg_today.png", "TODAY BEST", {255, 255, 237, 255}, {34, 14, 68, 255}},
        {static_cast<HighScore::TYPE>(9),
         "record/img_best_bg_today.png",
         "TODAY BEST",
         {255, 255, 237, 255},
         {34, 14, 68, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        EXPECT_EQ(NewBestAnimation::getBreakScoreRes(row.type), row.plate);
        EXPECT_EQ(NewBestAnimation::getBreakScoreName(row.type), row.title);
        EXPECT_EQ(NewBestAnimation::getBreakScoreColor(row.type), row.color);
        EXPECT_EQ(NewBestAnimation::getBreakScoreShadowColor(row.type), row.shadow);
    }
}

TEST_F(OverlaysTest, TheBannerShowsTheBeatenRecordAndShrinksAWideTitleToExactly360) {
    // Nothing is beaten by 0: the banner looks like today's, with the all-time shadow.
    NewBestAnimation* plain = makeBanner(0);
    ASSERT_NE(plain->getPlate(), nullptr);
    EXPECT_TRUE(plain->getPlate()->isFrameDisplayed(
        engine::SpriteFrameCache::shared()->getSpriteFrameByName("record/img_best_bg_today.png")));
    // The displayed text differs from the TODAY BEST that getBreakScoreName returns for the same
    // type.
    EXPECT_EQ(plain->getTitle()->getString(), "Today's Best");
    EXPECT_EQ(plain->getTitle()->getShadowColor(), Color4B(34, 14, 68, 255));
    EXPECT_EQ(plain->getTitle()->getShadowOffset(), engine::Size(0, -2));
    EXPECT_LE(plain->getTitle()->getContentSize().width, 360.0f);
    // A title that already fits within 360 keeps its full size; it is never stretched to the
    // limit.
    EXPECT_EQ(plain->getTitle()->getScale(), 1.0f);
    EXPECT_EQ(plain->getTitle()->getPosition(), Vec2(229, 63.5f + 50));

    monthIsNext();
    // 600 beats the 500 of today, week and month but not the 1000 of all time, so the longest
    // beaten period, the month, names the banner.
    NewBestAnimation* month = makeBanner(600);
    engine::Label* title = month->getTitle();
    EXPECT_EQ(title->getString(), "This Month's Best");
    EXPECT_EQ(title->getTextColor(), Color4B(255, 233, 237, 255));
    // Without a title wider than the limit the shrinking would not be exercised. A title 400 wide,
    // for example, needs a scale of 0.9.
    ASSERT_GT(title->getContentSize().width, 360.0f);
    EXPECT_FLOAT_EQ(title->getContentSize().width * title->getScaleX(), 360.0f);
}

TEST_F(OverlaysTest, TheBannerSoundsOnceAndStartsItsEffectsOnTheirKeys) {
    NewBestAnimation* banner = makeBanner(10);
    EXPECT_EQ(board_test::plays(Sounds::kNewRecord), 1);
    EXPECT_EQ(banner->getScale(), 0.0f);
    // The middle of the 750 by 1334 scene, from which the fireworks are offset.
    const Vec2 center(375, 667);
    engine::ParticleSystem* fireworkA = sceneParticleAt(center + Vec2(170, 428));
    engine::ParticleSystem* fireworkB = sceneParticleAt(center + Vec2(-160, 428));
    ASSERT_NE(fireworkA, nullptr);
    ASSERT_NE(fireworkB, nullptr);
    // The side effects start 100 beyond the left and right edges. The right one is the left one
    // mirrored, and they emit at once while the other three wait.
    engine::ParticleSystem* sideLeft = sceneParticleAt(Vec2(-100, 667 + 120));
    engine::ParticleSystem* sideRight = sceneParticleAt(Vec2(750 + 100, 667 + 120));
    ASSERT_NE(sideLeft, nullptr);
    ASSERT_NE(sideRight, nullptr);
    EXPECT_EQ(sideRight->getScaleX(), -1.0f);
    EXPECT_EQ(sideLeft->getLocalZOrder(), 30);
    EXPECT_TRUE(sideLeft->isActive());

    engine::ParticleSystem* sparkle = nullptr;
    for (engine::Node* child : banner->getChildren())
        sparkle = sparkle ? sparkle : dynamic_cast<engine::ParticleSystem*>(child);
    ASSERT_NE(sparkle, nullptr);
    // When each one starts emitting (they are stopped at first).
    EXPECT_FALSE(sparkle->isActive());
    EXPECT_FALSE(fireworkA->isActive());
    EXPECT_FALSE(fireworkB->isActive());
    std::map<engine::ParticleSystem*, float> started;
    float now = 0.0f;
    while (now < 1.2f) {
        step();
        now += kFrame;
        for (engine::ParticleSystem* system : {sparkle, fireworkA, fireworkB}) {
            // Only the first active frame is recorded, so a later restart cannot move the time.
            if (system->isActive() && !started.count(system))
                started[system] = now;
        }
    }
    // Activity is sampled once per frame, hence the tolerance of one and a half frames. An effect
    // that never started would read as 0 here, because operator[] inserts a zero.
    EXPECT_NEAR(started[sparkle], 0.2f, 1.5f * kFrame);
    EXPECT_NEAR(started[fireworkB], 0.5f, 1.5f * kFrame);
    EXPECT_NEAR(started[fireworkA], 1.0f, 1.5f * kFrame);
    EXPECT_EQ(board_test::plays(Sounds::kNewRecord), 1);  // not again when the sparkle starts
}

TEST_F(OverlaysTest, TheLightSweepsThePlateTwiceAtItsHeight) {
    NewBestAnimation* banner = makeBanner(10);
    // The test watches the light up to 8 s, and this reference keeps the banner and its plate
    // alive for all of it.
    engine::RefPtr<NewBestAnimation> keep(banner);
    advance(0.55f);
    auto* clip = dynamic_cast<engine::ClippingNode*>(banner->getPlate()->getChildByName("flashlight"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getLocalZOrder(), 1000);
    EXPECT_EQ(clip->getAlphaThreshold(), 0.8f);
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    engine::Node* light = clip->getChildren().front();
    EXPECT_EQ(light->getContentSize(), engine::Size(257, 349));
    const float height = banner->getPlate()->getContentSize().height / 2.0f;
    std::vector<float> passes;  // when the light crossed the middle of the plate
    float now = 0.55f;
    float lastX = light->getPositionX();
    while (now < 8.0f) {
        step();
        now += kFrame;
        EXPECT_EQ(light->getPositionY(), height) << now;
        // Counts a crossing only from left to right, by comparing with the previous frame, so the
        // return to the start is not taken for a pass. A light that lands exactly on 229 is
        // counted once.
        if (lastX < 229.0f && light->getPositionX() >= 229.0f)
            passes.push_back(now);
        lastX = light->getPositionX();
    }
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_NEAR(passes[1] - passes[0], 3.6f, 2 * kFrame);  // a 0.6 s pass, then 3 s of rest
    // The light ends its own width to the left of the plate's edge, and with no action left there
    // is no third pass.
    EXPECT_EQ(light->getPositionX(), -257.0f);
    EXPECT_EQ(light->getNumberOfRunningActions(), 0u);
}

TEST_F(OverlaysTest, WithoutARunningSceneThereAreNoFireworksAndNoSweep) {
    director()->popScene();
    // The popped scene gives way on the next step; only then is there no running scene.
    step();
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    auto* banner = zorvan::create<NewBestAnimation>(10);
    ASSERT_NE(banner, nullptr);
    // The fireworks file has not even been loaded into the particle cache, and the two timers that
    // would start the fireworks are not set.
    EXPECT_EQ(ZorvanCache::getCache(ZorvanCache::Type::Particle)->getEntry("particle/newbest_fireworks.plist"),
              nullptr);
    EXPECT_FALSE(banner->isScheduled("best_particle1"));
    EXPECT_FALSE(banner->isScheduled("best_particle2"));
    EXPECT_TRUE(banner->isScheduled("best_particle"));  // the sparkle still plays
    EXPECT_EQ(board_test::plays(Sounds::kNewRecord), 1);
}

TEST_F(OverlaysTest, AMissingPictureIsLeftOutOfTheBanner) {
    // Both pictures have to be gone before the banner is created. It is still created, with a null
    // plate and a log line for the crown.
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("game/best_crown.png");
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("record/img_best_bg_today.png");
    NewBestAnimation* banner = makeBanner(0);
    EXPECT_EQ(banner->getPlate(), nullptr);
    EXPECT_TRUE(logs().contains("[Board] missing picture game/best_crown.png"));
    advance(1.0f);  // the sweep finds no plate and does nothing
}

TEST_F(OverlaysTest, NoMovesReportsZeroOnceAfterTwoSecondsWhileTakingEveryTouch) {
    int touchesBelow = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // Counts touches that get past the notice. It hangs on a node at order -10, below everything
    // the test adds later.
    below->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touchesBelow;
        return true;
    };
    engine::Node* floor = engine::Node::create();
    scene()->addChild(floor, -10);
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, floor);

    std::vector<int> results;
    auto* notice = zorvan::show<NoMoves>();
    ASSERT_NE(notice, nullptr);
    notice->setCallback([&](int result) { results.push_back(result); });
    auto* label = dynamic_cast<engine::Label*>(notice->getContent());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "No More Moves");
    EXPECT_EQ(label->getPosition(), Vec2(375, 767));
    // Keeps the notice readable after it has been dismissed and taken off the scene.
    engine::RefPtr<NoMoves> keep(notice);
    // Five rounds of 0.38 s make 1.9 s, just short of the two seconds, with a touch at a different
    // place in each round.
    for (int i = 0; i < 5; ++i) {
        advance(0.38f);
        director()->getEventDispatcher()->injectTouchBegan(1, Vec2(100.0f + 100 * i, 300));
        director()->getEventDispatcher()->injectTouchEnded(1, Vec2(100.0f + 100 * i, 300));
    }
    EXPECT_TRUE(results.empty());
    // The notice is at 60 percent of 255 while its label stays fully opaque, so the label does not
    // take on the notice's opacity.
    EXPECT_EQ(notice->getOpacity(), 153);
    EXPECT_EQ(label->getOpacity(), 255);
    // Brings the total to 2.05 s, past the moment of the report.
    advance(0.15f);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_TRUE(notice->isDismissed());
    // Another second must not report again, and by its end the notice has left its parent.
    advance(1.0f);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_EQ(touchesBelow, 0);
}

}  // namespace
