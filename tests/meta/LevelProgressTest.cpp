/*
 * Builds the level bar on the shared level manager and checks how it is set up, where it starts
 * and how it moves. Level and experience are set before the bar is made when its starting
 * percentage matters, since it is built at the progress of that moment. A later change reaches it
 * through notifyExperience, and time has to pass before the new percentage is read.
 */
#include "meta/LevelProgress.h"

#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

namespace {

class LevelProgressTest : public testing_support::EngineTest {};

TEST_F(LevelProgressTest, TheBarFillsFromTheLeftToTheCurrentProgress) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("level/lv_bar_progress.png", {300, 30});
    LevelManager::shared()->setLevel(2);
    LevelManager::shared()->setExp(250);
    LevelProgress* bar = zorvan::make<LevelProgress>(scene());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getName(), "level_progress");
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::Bar);
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));
    // Level 2 needs 500 points, so 250 of them fill one half.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);
    EXPECT_EQ(bar->getContentSize(), engine::Size(300, 30));
    ASSERT_NE(bar->getLevelLabel(), nullptr);
    EXPECT_EQ(bar->getLevelLabel()->getParent(), bar);
}

TEST_F(LevelProgressTest, WithoutItsPictureThereIsNoBarAndNoListenerLeftBehind) {
    EXPECT_EQ(zorvan::make<LevelProgress>(nullptr), nullptr);
    LevelManager::shared()->notifyExperience();  // would touch a deleted listener under the sanitizer
}

TEST_F(LevelProgressTest, AnExperienceChangeMovesTheBarToTheNewProgress) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("level/lv_bar_progress.png", {300, 30});
    LevelProgress* bar = zorvan::make<LevelProgress>(scene());
    ASSERT_NE(bar, nullptr);
    // 75 of the 150 points of level 1, again one half.
    LevelManager::shared()->setExp(75);
    LevelManager::shared()->notifyExperience();
    advance(1.0f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);
}

}  // namespace
