/*
 * Feeds experience to the shared level manager and checks what follows: level and surplus, the
 * level-up dialog, the saved count, analytics events, prompts, ads and listeners. With a scene
 * running, addExp raises one level and opens a dialog; the next level-up waits until that dialog
 * has reported its end, and the step parked with setAfterLevelUp runs when the chain is over.
 * Without a dialog the whole chain is applied inside addExp. Manager, settings and saved game are
 * shared state, so cases that loop restart them first, and the order of set-up calls matters.
 */
#include "meta/LevelManager.h"

#include "engine/platform/FileUtils.h"
#include "framework/platform/storage/Settings.h"
#include "game/classic/StateManager.h"
#include "meta/DailyTaskManager.h"
#include "meta/LevelUpAnimation.h"
#include "meta/Task.h"
#include "online/RateUsDialog.h"
#include "tests/meta/EconomyTest.h"
#include "tests/support/RenderFixtures.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The ceiling at which level, experience and the level-up count stop instead of wrapping around.
constexpr int kMax = std::numeric_limits<int>::max();

// Counts the notifications. The manager is given the bare address of a local object, so a test
// removes it before it goes out of scope, unless a reset has already dropped the listeners.
struct Counter : LevelListener {
    int calls = 0;
    void onGetExperience() override { ++calls; }
};

class LevelManagerTest : public economy_testing::EconomyTest {
protected:
    // Asked for anew at each use, so that no pointer is held across a restart or a reset.
    static LevelManager* levels() { return LevelManager::shared(); }

    /// The level-up dialogs on the running scene.
    std::vector<LevelUpAnimation*> dialogs() {
        // Stays empty when no scene runs, so the tests without a scene can call this too.
        std::vector<LevelUpAnimation*> found;
        if (engine::Scene* running = director()->getRunningScene()) {
            for (engine::Node* child : running->getChildren()) {
                // A dismissed dialog can still be a child of the scene while it plays its exit; it
                // no longer counts as open.
                auto* dialog = dynamic_cast<LevelUpAnimation*>(child);
                if (dialog && !dialog->isDismissed())
                    found.push_back(dialog);
            }
        }
        return found;
    }
    /// Closes the one open dialog as its claim does, and steps past its report.
    void closeDialog() {
        const std::vector<LevelUpAnimation*> open = dialogs();
        // A failed assertion leaves only this helper, not the test that called it. Exactly one is
        // expected because dialogs are never stacked.
        ASSERT_EQ(open.size(), 1u);
        open[0]->dismiss();
        // The manager goes on with the chain only after the dialog's report, so checks on the next
        // level have to come after these frames.
        stepFrames(75);
    }
    // Counts the direct children of type T, subclasses included. Unlike dialogs(), it needs a
    // running scene.
    template <class T>
    int countOnScene() {
        int count = 0;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            count += dynamic_cast<T*>(child) != nullptr;
        return count;
    }
    // Writes the saved count directly, so that a test can start just before the level-up number it
    // is about.
    static void setLevelUpsSoFar(int count) { Settings::set(Settings::kLevelUpCount, count); }
};

TEST_F(LevelManagerTest, NeedsAndMultipliersFollowTheTable) {
    // Levels 1 to 25, as the base table and the multiplier give them.
    const int needs[] = {150,  500,  750,  1000, 1500, 1800, 2100, 2800, 3150, 3500, 4000, 4000, 4000,
                         4500, 4500, 4500, 5000, 5000, 5000, 5500, 5500, 5500, 6000, 6000, 6000};
    for (int level = 1; level <= 25; ++level) {
        // The array starts at level 1, hence the shift by one. The free function and the manager's
        // method must agree on each level.
        EXPECT_EQ(getLevelUpNeedExp(level), needs[level - 1]) << level;
        // The multiplier equals the level up to 10 and stays there: level 7 gives 7, level 25
        // gives 10.
        EXPECT_EQ(getScoreMultiple(level), std::min(level, 10)) << level;
        EXPECT_EQ(levels()->getLevelUpNeedExp(level), needs[level - 1]) << level;
    }
    // Levels below 1 get a fixed need and the multiplier 1. The lowest int is included because
    // subtracting even one from it would overflow.
    for (int level : {-3, 0, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(getLevelUpNeedExp(level), 600) << level;
        EXPECT_EQ(getScoreMultiple(level), 1) << level;
    }
}

TEST_F(LevelManagerTest, TheNeedOfTheLevelRaisesItByOneWithTheSurplusCarried) {
    Counter counter;
    levels()->addListener(&counter);
    // One point short of the 150 that level 1 needs: the listener is told, but no level-up
    // follows.
    levels()->addExp(149);
    EXPECT_EQ(levels()->getLevel(), 1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FALSE(levels()->isShowingLevelUp());

    // Reaching the need is enough, it need not be exceeded: 149 + 1 = 150 raises the level and
    // leaves a surplus of 0.
    levels()->addExp(1);
    EXPECT_EQ(levels()->getLevel(), 2);
    EXPECT_EQ(levels()->getExp(), 0);
    EXPECT_EQ(levels()->getScoreMultiple(), 2);
    EXPECT_EQ(levels()->getLevelUpNeedExp(levels()->getLevel()), 500);
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(levels()->isShowingLevelUp());
    EXPECT_EQ(Settings::getInt(Settings::kLevelUpCount, 0), 1);
    levels()->removeListener(&counter);
}

TEST_F(LevelManagerTest, ChainedLevelUpsShowOneDialogAfterAnotherAndThenRunTheParkedStep) {
    int parkedRuns = 0;
    // The needs of levels 1, 2 and 3 plus 30 points, so three level-ups are due from a single
    // gain.
    levels()->addExp(150 + 500 + 750 + 30);
    ASSERT_EQ(dialogs().size(), 1u);
    levels()->setAfterLevelUp([&parkedRuns] { ++parkedRuns; });

    // The gain is kept for later: these 5 points join the 30 left over, which gives the 35 checked
    // at the end.
    levels()->addExp(5);  // while the first dialog is up
    EXPECT_EQ(dialogs().size(), 1u) << "no second dialog above the first";
    EXPECT_EQ(parkedRuns, 0);
    EXPECT_TRUE(levels()->isShowingLevelUp());
    // Only the first of the three level-ups has been applied; each further one comes with its own
    // dialog.
    EXPECT_EQ(levels()->getLevel(), 2);

    // Closing the first dialog applies the second level-up and opens its dialog, so the parked
    // step still has to wait.
    closeDialog();
    EXPECT_EQ(levels()->getLevel(), 3);
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(parkedRuns, 0);
    closeDialog();
    EXPECT_EQ(levels()->getLevel(), 4);
    EXPECT_EQ(parkedRuns, 0);
    // No level-up is left after the third dialog, so the level stays at 4 and the parked step gets
    // its turn.
    closeDialog();
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(levels()->getLevel(), 4);
    EXPECT_EQ(levels()->getExp(), 35);
    EXPECT_EQ(parkedRuns, 1);
    EXPECT_FALSE(levels()->isShowingLevelUp());
    levels()->addExp(1);
    EXPECT_EQ(parkedRuns, 1) << "run once, then emptied";
}

TEST_F(LevelManagerTest, TheLevelUpEventsCountEveryLevelUpEver) {
    struct Case {
        int before;
        bool numbered;
    };
    // The number sent is the count after the level-up: 19 gives the 20th, which has its own event,
    // 20 gives the 21st, which has none. Later only multiples of 50 up to 400 qualify, so the
    // 450th has none either.
    for (const Case c : {Case{0, true}, Case{19, true}, Case{20, false}, Case{49, true}, Case{399, true},
                         Case{449, false}, Case{kMax, false}}) {
        SCOPED_TRACE(c.before);
        restart();
        std::filesystem::remove(writableDir() / StateManager::kFileName);
        director()->runWithScene(engine::Scene::create());
        step();
        // The event reports the play time since the last mark: 42.5 - 12.5 = 30. The mark then
        // moves to 42.5 for the next level-up.
        StateManager::shared()->getSavedData()->duration = 42.5f;
        setLevelUpsSoFar(c.before);
        levels()->setLevelUpPlayTime(12.5f);
        levels()->addExp(150);
        // Widened before adding, because kMax + 1 does not fit an int; the saved count is expected
        // to stay at kMax.
        const long long after = std::min<long long>(static_cast<long long>(c.before) + 1, kMax);
        EXPECT_EQ(Settings::getInt(Settings::kLevelUpCount, 0), after);
        EXPECT_EQ(countEvent("level_up_clear_" + std::to_string(c.before + 1LL)), c.numbered ? 1 : 0);
        EXPECT_EQ(countEvent("level_up_clear"), 1);
        const nlohmann::json params = lastEventParams("level_up_clear");
        EXPECT_DOUBLE_EQ(params.value("duration", -1.0), 30.0);
        EXPECT_EQ(params.value("clear", -1), 2);
        EXPECT_FLOAT_EQ(levels()->getLevelUpPlayTime(), 42.5f);
    }
}

TEST_F(LevelManagerTest, AfterTheDialogTheRatePromptOrAnInterstitialIsOffered) {
    useDesktopJavaSide();                      // "level_rate_show" 3, "level_inter_control" 2
    Settings::set(Settings::kFinishCount, 3);  // past "first_interstitial", so the interval rule lets them through
    struct Step {
        const char* name;
        int prompts;
        int interstitials;
    };
    const Step steps[] = {{"the first level-up ever", 0, 0},
                          {"the second", 0, 1},
                          {"the third: the prompt instead of an interstitial", 1, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Exactly the need of the current level, with nothing carried over, so each step brings
        // one level-up and one dialog.
        levels()->addExp(levels()->getLevelUpNeedExp(levels()->getLevel()));
        closeDialog();
        EXPECT_EQ(countOnScene<zorvan::RateUsDialog>(), s.prompts);
        // The log is not cleared between the steps, so this is a running total: staying at 1 in
        // the third step means that the prompt took the place of an ad.
        EXPECT_EQ(logs().count("showAd 2 game_level_up"), static_cast<std::size_t>(s.interstitials));
    }
    auto* prompt = dynamic_cast<zorvan::RateUsDialog*>(director()->getRunningScene()->getChildren().back());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 500);
    prompt->notifyCallback(1);
    EXPECT_FALSE(Settings::getBool(Settings::kRateUsClicked, false)) << "deciding later changes nothing";
    prompt->notifyCallback(0);
    EXPECT_TRUE(Settings::getBool(Settings::kRateUsClicked, false));
    // Taken away by hand, so that a prompt counted further down could only be a new one.
    prompt->removeFromParent();

    // Sets up the same third level-up as before. As the player has rated by now, an interstitial
    // comes in place of the prompt and the total goes from 1 to 2.
    setLevelUpsSoFar(2);  // the next one is the third again
    levels()->addExp(levels()->getLevelUpNeedExp(levels()->getLevel()));
    closeDialog();
    EXPECT_EQ(countOnScene<zorvan::RateUsDialog>(), 0) << "never offered again once rated";
    EXPECT_EQ(logs().count("showAd 2 game_level_up"), 2u);
}

TEST_F(LevelManagerTest, WithoutADialogTheLevelUpsStillCountAndTheChainEnds) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no running scene",
         [this] {
             // The scene is gone only after the next step, so both calls are needed before
             // experience is added.
             director()->popScene();
             step();
         }},
        {"a dialog that cannot be built",
         [this] {
             // The writable directory is searched first: a layout there that builds nothing fails the dialog.
             testing_support::writeTextFile(writableDir() / "layout/level/level_up_animation.xml", "<Nothing/>");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The level-up count is a saved setting; without this the second case would start from the
        // count the first one left.
        Settings::clearAllData();
        // Removes the broken layout before each case, since it would keep later dialogs from being
        // built.
        std::filesystem::remove(writableDir() / "layout/level/level_up_animation.xml");
        director()->runWithScene(engine::Scene::create());
        step();
        c.prepare();
        int parkedRuns = 0;
        levels()->setAfterLevelUp([&parkedRuns] { ++parkedRuns; });
        levels()->addExp(150);
        EXPECT_EQ(levels()->getLevel(), 2);
        EXPECT_FALSE(levels()->isShowingLevelUp());
        EXPECT_EQ(parkedRuns, 1);
        // Levels 2 and 3 need 500 and 750 points, which leaves 30 at level 4. Together with the
        // first gain that makes three level-ups.
        levels()->addExp(500 + 750 + 30);
        EXPECT_EQ(levels()->getLevel(), 4) << "the chain applies at once";
        EXPECT_EQ(levels()->getExp(), 30);
        EXPECT_EQ(Settings::getInt(Settings::kLevelUpCount, 0), 3);
        EXPECT_EQ(countEvent("level_up_clear"), 3);
        EXPECT_FALSE(levels()->isShowingLevelUp());
        EXPECT_EQ(logs().count("showAd 2"), 0u) << "no interstitial without the dialog";

        // Two billion points at once: the rest of the chain in one step, every level-up still counted.
        std::vector<int> levelTasksBefore;
        for (const Task* task : DailyTaskManager::shared()->getTasks()) {
            if (task->getData().type == TaskData::kTypeLevelUp)
                levelTasksBefore.push_back(task->getProgress());
        }
        // Two empty lists would compare equal below and prove nothing.
        ASSERT_FALSE(levelTasksBefore.empty());
        // With the 30 points held this makes 2000000030. Levels 4 to 22 take 72850 of them, and
        // from level 23 on each level takes 6000: 333321 more levels, to 333344, with 1180 points
        // left. That is 333340 level-ups in this one call.
        levels()->addExp(2000000000);
        EXPECT_EQ(levels()->getLevel(), 333344);
        EXPECT_EQ(levels()->getExp(), 1180);
        EXPECT_EQ(Settings::getInt(Settings::kLevelUpCount, 0), 3 + 333340);
        EXPECT_EQ(countEvent("level_up_clear"), 3 + 2) << "the check's first level-up, then the level reached";
        EXPECT_EQ(lastEventParams("level_up_clear").value("clear", 0), 333344);
        int numbered = 0;
        // The trailing underscore leaves out the plain event, which is counted separately above.
        for (const std::string& name : events()) numbered += name.starts_with("level_up_clear_");
        EXPECT_EQ(numbered, 20 + 8) << "the 1st to the 20th and every 50th to the 400th";
        EXPECT_EQ(countEvent("level_up_clear_400"), 1);
        std::vector<int> levelTasksAfter;
        for (const Task* task : DailyTaskManager::shared()->getTasks()) {
            // Taking the gained levels off again must give back the earlier progress, task by task
            // and in the same order.
            if (task->getData().type == TaskData::kTypeLevelUp)
                levelTasksAfter.push_back(task->getProgress() - 333340);
        }
        EXPECT_EQ(levelTasksAfter, levelTasksBefore) << "the level tasks count every level";
        EXPECT_FALSE(levels()->isShowingLevelUp());
        EXPECT_EQ(parkedRuns, 1);
    }
}

TEST_F(LevelManagerTest, ADialogRemovedWithItsSceneStillEndsTheChain) {
    int parkedRuns = 0;
    levels()->addExp(150);
    ASSERT_EQ(dialogs().size(), 1u);
    levels()->setAfterLevelUp([&parkedRuns] { ++parkedRuns; });
    // The dialog goes with the old scene and is never dismissed, so its removal alone has to end
    // the chain and run the parked step.
    director()->replaceScene(engine::Scene::create());
    step();
    EXPECT_FALSE(levels()->isShowingLevelUp());
    EXPECT_EQ(parkedRuns, 1);
    // Long enough for a late report of the dialog to arrive; it must not run the step a second
    // time.
    stepFrames(120);
    EXPECT_EQ(parkedRuns, 1);
}

TEST_F(LevelManagerTest, BadSavedValuesAreKeptOutOfTheManager) {
    struct Case {
        const char* name;
        SavedData saved;
        int level;
        int exp;
        float mark;
        // How many log lines the manager writes: one for the value it corrects, none for good
        // values.
        std::size_t lines;
    };
    auto saved = [](int level, int exp, float mark) {
        SavedData data;
        data.level = level;
        data.exp = exp;
        data.levelUpDuration = mark;
        return data;
    };
    const Case cases[] = {
        {"good values", saved(5, 120, 33.0f), 5, 120, 33.0f, 0},
        {"a level below 1", saved(-3, 10, 1.0f), 1, 10, 1.0f, 1},
        {"negative experience", saved(3, -7, 1.0f), 3, 0, 1.0f, 1},
        {"a negative mark", saved(3, 7, -2.0f), 3, 7, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const std::vector<std::uint8_t> bytes = StateManager::encode(c.saved, 0);
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()),
                                                                 (writableDir() / StateManager::kFileName).string()));
        // Drops the StateManager in memory, so that the next use has to read the file just
        // written.
        StateManager::resetForTest();
        (void)StateManager::shared();  // its load copies the fields into the manager
        EXPECT_EQ(levels()->getLevel(), c.level);
        EXPECT_EQ(levels()->getExp(), c.exp);
        EXPECT_FLOAT_EQ(levels()->getLevelUpPlayTime(), c.mark);
        EXPECT_EQ(logs().count("[LevelManager]"), c.lines);
    }
    // Marks the saved game cannot hold, through the same setter.
    for (float mark :
         {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        // Cleared for each mark, so that the count below belongs to this one alone.
        logs().clear();
        levels()->setLevelUpPlayTime(mark);
        // NaN is unequal to everything, itself included, so this also fails if NaN got through.
        EXPECT_EQ(levels()->getLevelUpPlayTime(), 0.0f) << mark;
        EXPECT_EQ(logs().count("[LevelManager]"), 1u) << mark;
    }
}

TEST_F(LevelManagerTest, GainsAreNeverNegativeAndStopAtTheLimit) {
    // A negative gain is logged and ignored rather than taken off.
    levels()->addExp(-20);
    EXPECT_EQ(levels()->getExp(), 0);
    EXPECT_EQ(logs().count("[LevelManager]"), 1u);

    // Without a scene no dialog can hold the chain back, so a level-up would show at once.
    director()->popScene();
    step();
    levels()->setLevel(kMax);
    levels()->setExp(kMax - 5);
    // Only 5 points fit below the limit; a plain int addition of 100 would overflow.
    levels()->addExp(100);
    EXPECT_EQ(levels()->getExp(), kMax);
    EXPECT_EQ(levels()->getLevel(), kMax) << "the last level takes no further level-up";
    EXPECT_FALSE(levels()->isShowingLevelUp());
}

TEST_F(LevelManagerTest, ANewGameStartsAtLevelOneButTheLevelUpsKeepCounting) {
    Counter counter;
    levels()->addExp(150);
    closeDialog();
    // Added only now, so that the single call counted below is the one from clearLevel.
    levels()->addListener(&counter);
    levels()->setLevelUpPlayTime(9.0f);
    levels()->clearLevel();
    EXPECT_EQ(levels()->getLevel(), 1);
    EXPECT_EQ(levels()->getExp(), 0);
    EXPECT_EQ(levels()->getLevelUpPlayTime(), 0.0f);
    EXPECT_EQ(counter.calls, 1);
    // The count covers all games played, so a new game must not set it back.
    EXPECT_EQ(Settings::getInt(Settings::kLevelUpCount, 0), 1);
    levels()->removeListener(&counter);
}

TEST_F(LevelManagerTest, ProgressHasAFloorButNoCeiling) {
    // No experience gives 0, which is raised to the floor of 0.01.
    EXPECT_FLOAT_EQ(levels()->getCurrentProgress(), 0.01f);
    levels()->setExp(1);  // 1 / 150 is below the floor
    EXPECT_FLOAT_EQ(levels()->getCurrentProgress(), 0.01f);
    levels()->setExp(75);
    EXPECT_FLOAT_EQ(levels()->getCurrentProgress(), 0.5f);
    // 300 / 150 = 2: the value is not cut at 1 here, so whoever draws it has to limit it.
    levels()->setExp(300);
    EXPECT_FLOAT_EQ(levels()->getCurrentProgress(), 2.0f);
}

TEST_F(LevelManagerTest, ListenersMayComeAndGoWhileTheyAreTold) {
    struct Hook : LevelListener {
        std::function<void()> onChange;
        int calls = 0;
        void onGetExperience() override {
            ++calls;
            if (onChange)
                onChange();
        }
    };
    Hook a;
    auto b = std::make_unique<Hook>();
    Hook c;
    Hook d;
    for (Hook* hook : {&a, b.get(), &c}) levels()->addListener(hook);
    // During the first round, a removes and destroys b, which is still waiting for its turn, and
    // adds d. The round must skip b, still reach c and leave d for the next round.
    a.onChange = [&] {
        levels()->removeListener(b.get());
        b.reset();
        levels()->addListener(&d);
        a.onChange = nullptr;
    };
    levels()->notifyExperience();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(d.calls, 0);
    levels()->notifyExperience();
    EXPECT_EQ(d.calls, 1);
    // b was removed during the first round; the others are locals and have to leave the list
    // before they are destroyed.
    for (Hook* hook : {&a, &c, &d}) levels()->removeListener(hook);
}

TEST_F(LevelManagerTest, TheResetGivesTheFirstUseState) {
    Counter counter;
    levels()->addListener(&counter);
    levels()->setLevel(4);
    levels()->setShowingLevelUp(true);
    bool parkedRan = false;
    levels()->setAfterLevelUp([&parkedRan] { parkedRan = true; });
    // Drops the listeners and the parked step as well as the values, which is why the counter is
    // not removed by hand and the step never runs.
    director()->resetForTest();
    EXPECT_EQ(levels()->getLevel(), 1);
    EXPECT_FALSE(levels()->isShowingLevelUp());
    levels()->notifyExperience();
    EXPECT_EQ(counter.calls, 0);
    EXPECT_FALSE(parkedRan);
}

}  // namespace
