/*
 * Checks the level table and the manager that holds level, experience and the level-up display.
 * Experience added with addExp is turned into levels using the table, while setExp stores a value
 * as it is. Listeners hear of gains, except while the display is showing. An action can be parked
 * until that display ends.
 */
#include "meta/LevelManager.h"

#include "tests/support/EngineTest.h"

namespace {

class LevelManagerTest : public testing_support::EngineTest {};

// Counts notifications only; the call carries no values.
struct Counter : LevelListener {
    int calls = 0;
    void onGetExperience() override { ++calls; }
};

TEST_F(LevelManagerTest, MultiplierAndNeedFollowTheTable) {
    struct Case {
        int level;
        int multiple;
        int need;
    };
    // The multiplier equals the level up to 10 and then stays at 10. The need covers ranges from
    // level 11 on, so both 11 and 13 ask for 4000. Levels below 1 take multiplier 1 and a need of
    // 600, not the 150 of level 1.
    const Case cases[] = {{1, 1, 150},    {2, 2, 500},    {3, 3, 750},    {4, 4, 1000},   {5, 5, 1500},
                          {6, 6, 1800},   {7, 7, 2100},   {8, 8, 2800},   {9, 9, 3150},   {10, 10, 3500},
                          {11, 10, 4000}, {13, 10, 4000}, {14, 10, 4500}, {17, 10, 5000}, {20, 10, 5500},
                          {22, 10, 5500}, {23, 10, 6000}, {25, 10, 6000}, {0, 1, 600},    {-5, 1, 600}};
    for (const Case& c : cases) {
        EXPECT_EQ(getScoreMultiple(c.level), c.multiple) << c.level;
        EXPECT_EQ(getLevelUpNeedExp(c.level), c.need) << c.level;
    }
}

TEST_F(LevelManagerTest, ProgressHasAFloorButNoCeiling) {
    LevelManager* levels = LevelManager::shared();
    // With no experience the ratio is 0 / 150, and the floor lifts it to 0.01.
    EXPECT_FLOAT_EQ(levels->getCurrentProgress(), 0.01f);
    levels->setExp(75);
    EXPECT_FLOAT_EQ(levels->getCurrentProgress(), 0.5f);
    // setExp does not raise the level, so 300 / 150 gives 2.0 and callers must expect values above
    // 1.
    levels->setExp(300);
    EXPECT_FLOAT_EQ(levels->getCurrentProgress(), 2.0f);
}

TEST_F(LevelManagerTest, ClearLevelStartsOverAndTellsTheListeners) {
    LevelManager* levels = LevelManager::shared();
    Counter counter;
    levels->addListener(&counter);
    levels->setLevel(7);
    levels->setExp(40);
    levels->setLevelUpPlayTime(12.5f);
    levels->clearLevel();
    EXPECT_EQ(levels->getLevel(), 1);
    EXPECT_EQ(levels->getExp(), 0);
    EXPECT_EQ(levels->getLevelUpPlayTime(), 0.0f);
    // One call in total: the setters above are silent and only clearLevel notifies.
    EXPECT_EQ(counter.calls, 1);
    levels->removeListener(&counter);
    levels->notifyExperience();
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(LevelManagerTest, TheResetGivesTheFirstUseState) {
    LevelManager* levels = LevelManager::shared();
    Counter counter;
    levels->addListener(&counter);
    levels->setLevel(4);
    levels->setShowingLevelUp(true);
    bool parkedRan = false;
    levels->setAfterLevelUp([&parkedRan] { parkedRan = true; });
    director()->resetForTest();
    levels = LevelManager::shared();  // the reset threw the old manager away
    EXPECT_EQ(levels->getLevel(), 1);
    EXPECT_FALSE(levels->isShowingLevelUp());
    levels->notifyExperience();
    EXPECT_EQ(counter.calls, 0);
    // The reset drops the parked action without running it.
    EXPECT_FALSE(parkedRan);
}

TEST_F(LevelManagerTest, ExperienceCountsLevelsAndTheEndOfTheDisplayRunsTheParkedActionOnce) {
    LevelManager* levels = LevelManager::shared();
    Counter counter;
    levels->addListener(&counter);
    levels->addExp(100);
    EXPECT_EQ(levels->getLevel(), 1);
    EXPECT_EQ(levels->getExp(), 100);
    levels->addExp(-50);
    EXPECT_EQ(levels->getExp(), 100) << "a negative amount is ignored";
    // 100 + 600 = 700; less 150 leaves 550 at level 2, less 500 leaves 50 at level 3. One gain can
    // pass several levels.
    levels->addExp(600);  // 150 for level 1, 500 for level 2
    EXPECT_EQ(levels->getLevel(), 3);
    EXPECT_EQ(levels->getExp(), 50);
    EXPECT_EQ(counter.calls, 2);

    int ran = 0;
    levels->setShowingLevelUp(true);
    levels->setAfterLevelUp([&ran] { ++ran; });
    levels->addExp(10);
    EXPECT_EQ(ran, 0) << "nothing runs while the display shows";
    EXPECT_EQ(counter.calls, 2);
    // Ends the display: the flag is cleared and the parked action runs, then is forgotten, so the
    // second call below finds nothing to run.
    levels->showLevelUpAnimIfNeeded();
    EXPECT_FALSE(levels->isShowingLevelUp());
    EXPECT_EQ(ran, 1);
    levels->showLevelUpAnimIfNeeded();
    EXPECT_EQ(ran, 1) << "the parked action runs once";
    levels->removeListener(&counter);
}

}  // namespace
