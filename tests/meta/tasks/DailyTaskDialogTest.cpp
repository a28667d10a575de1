/*
 * Works the daily task list as a player would: it opens the dialog, taps the buttons of its cells
 * and follows the outcome through the cell, the task behind it, the saved file and the coin
 * balance. The tasks belong to the shared task manager, so a test brings them into the wanted
 * state before it opens the list. Videos, dialogs and flying coins take time, which the tests pass
 * with advance(). Where coins are paid, a second wait often follows to show that they do not
 * arrive twice.
 */
#include "meta/DailyTaskDialog.h"

#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ListView.h"
#include "framework/ui/scenes/LoadingLayer.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/text/LocalizedFormat.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/CoinManager.h"
#include "meta/Task.h"
#include "meta/TaskGiftDialog.h"
#include "online/FollowUsDialog.h"
#include "online/SignInDialog.h"
#include "services/AdManager.h"
#include "services/AttTrackDialog.h"
#include "tests/meta/RewardFixture.h"
#include "tests/support/StandinArt.h"

#include <string>
#include <vector>

namespace {

class DailyTaskDialogTest : public reward_test::RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        useArt();
    }

    DailyTaskDialog* openList() {
        auto* dialog = zorvan::show<DailyTaskDialog>();
        EXPECT_NE(dialog, nullptr);
        // Lets the dialog's entrance pass before a test reads or taps the cells.
        advance(0.5f);
        return dialog;
    }
    static std::vector<TaskCell*> cellsOf(DailyTaskDialog* dialog) {
        std::vector<TaskCell*> cells;
        for (engine::Node* item : dialog->getList()->getItems()) cells.push_back(dynamic_cast<TaskCell*>(item));
        return cells;
    }
    // Looks a cell up by its row in the task table, not by its place in the list. The two differ
    // once a row is left out: without row 7 the sign-in task, row 8, stands at position 7. The
    // result is null when the row is not listed.
    static TaskCell* cellOfRow(DailyTaskDialog* dialog, int row) {
        for (TaskCell* cell : cellsOf(dialog)) {
            if (cell->getTask()->getIndex() == row)
                return cell;
        }
        return nullptr;
    }
    static bool shown(engine::Node* cell, const char* id) {
        engine::Node* node = zorvan::findChildById(cell, id);
        // isVisible() speaks only for the node itself, while the displayed opacity also takes in
        // its parents. A button that has been faded out counts as not shown.
        return node && node->isVisible() && node->getDisplayedOpacity() > 0;
    }
    /// Which of the state's nodes a cell shows, in a fixed order.
    static std::string stateOf(TaskCell* cell) {
        std::string state;
        // An exact comparison with the joined ids also proves that the other nodes of this list
        // are hidden.
        for (const char* id : {"btn_claim", "board_light", "ic_confirm", "btn_skip", "btn_go"}) {
            if (shown(cell, id))
                state += std::string(state.empty() ? "" : " ") + id;
        }
        return state;
    }
    static std::string progressText(TaskCell* cell) {
        return zorvan::findChildById<engine::Label>(cell, "label_progress")->getString();
    }
    static float barPercent(TaskCell* cell) {
        return zorvan::findChildById<engine::ProgressTimer>(cell, "progress")->getPercentage();
    }
    static int coins() { return CoinManager::shared()->getCount(VirtualItemType::Coins); }
    /// Nine tasks: the seven of the day, then the sign-in and the follow offers.
    static void offerBothOptionalTasks() {
        // Ten finished games are the least at which the optional tasks are offered. The clock then
        // moves to a new date, because a restart on the same date would load the saved list
        // instead of building one with the offers.
        Settings::set(Settings::kFinishCount, 10);
        clock()->setWallTime(kStartWallTime + 86400);
        restartTasks();
    }
};

TEST_F(DailyTaskDialogTest, EachCellShowsWhatItsStateOffers) {
    offerBothOptionalTasks();
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onUsedRotate();                     // row 1 finished
    // A task can be claimed without being finished, which makes this the shortest way to the
    // claimed state.
    manager->getTasks().at(2)->collectReward();  // row 2 claimed
    DailyTaskDialog* list = openList();
    EXPECT_EQ(stateOf(cellOfRow(list, 1)), "btn_claim board_light");
    EXPECT_EQ(stateOf(cellOfRow(list, 2)), "ic_confirm");
    EXPECT_EQ(stateOf(cellOfRow(list, 3)), "btn_skip");
    EXPECT_EQ(stateOf(cellOfRow(list, 8)), "btn_go") << "the sign-in task is done elsewhere";
    EXPECT_EQ(stateOf(cellOfRow(list, 9)), "btn_go");
    EXPECT_EQ(progressText(cellOfRow(list, 3)), "0 / 8000");
    // A gift box shows x1, for one box, whatever it holds; a coin task shows its number of coins.
    EXPECT_EQ(zorvan::findChildById<engine::Label>(cellOfRow(list, 0), "amount")->getString(), "x1");
    EXPECT_EQ(zorvan::findChildById<engine::Label>(cellOfRow(list, 3), "amount")->getString(), "x30");
}

TEST_F(DailyTaskDialogTest, AWatchedSkipFillsTheTaskAndItsCoinsArriveOnce) {
    DailyTaskDialog* list = openList();
    TaskCell* score = cellOfRow(list, 3);
    const int before = coins();
    tapOn(zorvan::findChildById(score, "btn_skip"));
    EXPECT_EQ(lastParams("Daily_task_skip_click"), (nlohmann::json{{"state", "score"}}));
    advance(2.1f);  // the desktop video pays after 2 s
    // The skip raises the progress straight to the target, and the label, the bar, the task and
    // the file must agree on it before anything is claimed.
    EXPECT_EQ(progressText(score), "8000 / 8000");
    EXPECT_FLOAT_EQ(barPercent(score), 100.0f);
    EXPECT_EQ(score->getTask()->getProgress(), 8000);
    EXPECT_EQ(readTaskFile().at("dt").at(3).at("n"), 8000) << "the skip is saved";
    advance(0.3f);
    EXPECT_FALSE(shown(score, "btn_skip"));
    EXPECT_TRUE(score->getTask()->isClaimed()) << "claimed when the skip animation ends";
    advance(3.0f);
    EXPECT_EQ(coins(), before + 30);
    // Another wait of the same length would bring a second payment to light.
    advance(3.0f);
    EXPECT_EQ(coins(), before + 30);
}

TEST_F(DailyTaskDialogTest, AVideoThatFailsOrClosesEarlyCompletesNothingAndAWalletChangeClaimsNothing) {
    // Both outcomes end without a reward, so both must leave the task as it was and free the cell
    // for another try.
    for (auto outcome : {host::DesktopFenwa::RewardOutcome::Fail, host::DesktopFenwa::RewardOutcome::CloseEarly}) {
        host::DesktopFenwa::shared()->setRewardOutcome(outcome);
        DailyTaskDialog* list = openList();
        TaskCell* score = cellOfRow(list, 3);
        tapOn(zorvan::findChildById(score, "btn_skip"));
        advance(3.0f);
        EXPECT_FALSE(score->isSkipPending());
        EXPECT_TRUE(shown(score, "btn_skip"));
        // Stands for coins from elsewhere. A cell that took any change of the wallet for the end
        // of its skip would claim the task here.
        CoinManager::shared()->add(VirtualItemType::Coins, 5, 0.0f);
        advance(1.0f);
        EXPECT_FALSE(score->getTask()->isClaimed());
        EXPECT_EQ(score->getTask()->getProgress(), 0);
        // The next round opens a list of its own, so this one has to be gone first.
        list->removeFromParent();
        step();
    }
}

TEST_F(DailyTaskDialogTest, TwoSkipTapsBeforeOneVideoCompleteOneTask) {
    DailyTaskDialog* list = openList();
    TaskCell* rotate = cellOfRow(list, 1);
    TaskCell* score = cellOfRow(list, 3);
    tapOn(zorvan::findChildById(rotate, "btn_skip"));
    zorvan::exp::LoadingLayer::dismiss();  // the video's loading layer holds the touches meanwhile
    advance(0.3f);
    tapOn(zorvan::findChildById(score, "btn_skip"));
    // The second tap takes the pending skip away from the first cell. If both stayed pending, one
    // watched video would complete two tasks.
    EXPECT_FALSE(rotate->isSkipPending());
    advance(4.0f);
    EXPECT_TRUE(score->getTask()->isFinished());
    EXPECT_FALSE(rotate->getTask()->isFinished());
}

TEST_F(DailyTaskDialogTest, AClaimFollowedByClosingTheListPaysOnceAndStaysClaimed) {
    DailyTaskManager::shared()->onGotScore(8000);
    // Read before the claim, since the coins arrive some time after the tap.
    const int before = coins();
    DailyTaskDialog* list = openList();
    TaskCell* score = cellOfRow(list, 3);
    tapOn(zorvan::findChildById(score, "btn_claim"));
    // The claim is recorded at the tap, before the coins have landed.
    EXPECT_TRUE(score->getTask()->isClaimed());
    // Closes the list while the coins are still on their way; the payment must not depend on the
    // dialog or its cell.
    list->removeFromParent();
    advance(4.0f);
    EXPECT_EQ(coins(), before + 30);
    // A new list reads the claim from the manager and offers no second one.
    EXPECT_EQ(stateOf(cellOfRow(openList(), 3)), "ic_confirm");
    advance(4.0f);
    EXPECT_EQ(coins(), before + 30);
}

TEST_F(DailyTaskDialogTest, AGiftBoxClaimOpensTheBoxWhichClaimsTheTaskAsItCloses) {
    DailyTaskManager::shared()->onLoginGame();
    DailyTaskDialog* list = openList();
    TaskCell* login = cellOfRow(list, 0);
    tapOn(zorvan::findChildById(login, "btn_claim"));
    TaskGiftDialog* box = findOnScene<TaskGiftDialog>();
    ASSERT_NE(box, nullptr);
    // The box works on the very task of the cell and not on a copy, so its claim is seen here as
    // well.
    EXPECT_EQ(box->getTask(), login->getTask());
    EXPECT_FALSE(login->getTask()->isClaimed()) << "the box claims it as it closes";
    // Closing the box is the step that claims. A box that never opened could not do it, which is
    // the case the next test covers.
    box->dismiss();
    EXPECT_TRUE(login->getTask()->isClaimed());
}

TEST_F(DailyTaskDialogTest, AGiftBoxThatCannotOpenLeavesTheCellAsItWas) {
    DailyTaskManager::shared()->onLoginGame();
    // The broken layout is in place before the tap, so the gift dialog cannot be built when the
    // cell asks for it.
    testing_support::writeTextFile(writableDir() / TaskGiftDialog::kLayout, "<not a layout");
    DailyTaskDialog* list = openList();
    TaskCell* login = cellOfRow(list, 0);
    tapOn(zorvan::findChildById(login, "btn_claim"));
    EXPECT_EQ(findOnScene<TaskGiftDialog>(), nullptr);
    advance(0.5f);
    // The button is back, so the player can try again and the reward is not lost.
    EXPECT_EQ(stateOf(login), "btn_claim board_light");
    EXPECT_FALSE(login->getTask()->isClaimed());
}

TEST_F(DailyTaskDialogTest, TheGoButtonsOpenTheirDialogsAndAFollowFillsTheCell) {
    offerBothOptionalTasks();
    DailyTaskDialog* list = openList();
    list->getList()->jumpToItem(7, engine::Vec2::ZERO, engine::Vec2::ZERO);  // the two offers at the end
    // Lets the list settle at its new place, as the tap goes to the position of the button on the
    // screen.
    step();
    tapOn(zorvan::findChildById(cellOfRow(list, 8), "btn_go"));
    EXPECT_EQ(countEvent("Daily_task_login_click"), 1);
    ASSERT_NE(findOnScene<SignInDialog>(), nullptr);
    // Takes the first dialog away so that it does not lie over the next button.
    findOnScene<SignInDialog>()->removeFromParent();

    TaskCell* follow = cellOfRow(list, 9);
    // Row 9 stands at position 8, because row 7 is not listed.
    list->getList()->jumpToItem(8, engine::Vec2::ZERO, engine::Vec2::ZERO);
    step();
    tapOn(zorvan::findChildById(follow, "btn_go"));
    EXPECT_EQ(countEvent("Daily_task_fb_follow"), 1);
    auto* prompt = findOnScene<FollowUsDialog>();
    ASSERT_NE(prompt, nullptr);
    // Ends the prompt as an answer from the player would, without leaving the game.
    prompt->notifyCallback(0);
    advance(0.3f);
    EXPECT_FALSE(shown(follow, "btn_go"));
    EXPECT_TRUE(shown(follow, "ic_confirm"));
    // The bar is filled although the label below still reads 0 of 1, so the bar must not be taken
    // as a measure of the task's progress here.
    EXPECT_FLOAT_EQ(barPercent(follow), 100.0f);
    EXPECT_EQ(progressText(follow), "0 / 1") << "the label shows the task's own progress";

    // The tracking task is never offered by the game; its cell still has its button.
    auto* tracking = zorvan::create<TaskCell>(Task::create(7));
    ASSERT_NE(tracking, nullptr);
    scene()->addChild(tracking, 1000);  // above the list, which takes every touch
    tapOn(zorvan::findChildById(tracking, "btn_go"));
    EXPECT_EQ(countEvent("Daily_task_ATT_click"), 1);
    EXPECT_NE(findOnScene<AttTrackDialog>(), nullptr);
}

TEST_F(DailyTaskDialogTest, NineTasksTakeTheTallPanelAndTheJumpFindsTheFirstUnclaimedCell) {
    // A list of five or fewer (a day's file that holds only some rows) keeps the layout's sizes.
    writeTaskFile(nlohmann::json{{"t", static_cast<std::int64_t>(kStartWallTime)},
                                 {"dt", {{{"i", 0}, {"n", 0}}, {{"i", 1}, {"n", 0}}, {{"i", 3}, {"n", 0}}}}});
    // The time in the file is of the current date, so the restart keeps its three rows instead of
    // building the usual seven.
    restartTasks();
    DailyTaskDialog* few = openList();
    EXPECT_EQ(few->getContent()->getContentSize(), engine::Size(658, 880));
    EXPECT_EQ(few->getList()->getContentSize(), engine::Size(600, 680));
    few->removeFromParent();

    offerBothOptionalTasks();
    for (int row = 0; row < 7; ++row)
        DailyTaskManager::shared()->getTasks().at(static_cast<std::size_t>(row))->collectReward();
    // Opened only after the seven claims, because the jump to the first unclaimed cell happens as
    // the list opens.
    DailyTaskDialog* list = openList();
    // Compared with the short list, the panel is 126 higher and the list 120 higher; the widths
    // stay the same.
    EXPECT_EQ(list->getContent()->getContentSize(), engine::Size(658, 1006));
    EXPECT_EQ(list->getList()->getContentSize(), engine::Size(600, 800));
    EXPECT_EQ(zorvan::findChildById(list, "title")->getPosition(), engine::Vec2(329, 946));
    EXPECT_EQ(zorvan::findChildById(list, "ic_ranking")->getPosition(), engine::Vec2(329, 880));
    EXPECT_EQ(list->getList()->getPosition(), engine::Vec2(329, 860));

    // The sign-in cell (row 8) is the first unclaimed one, at list position 7: the jump puts its bottom at
    // the list's bottom, where the row number would have put the follow cell.
    TaskCell* signIn = cellOfRow(list, 8);
    const float cellBottom = signIn->convertToWorldSpace(engine::Vec2::ZERO).y;
    // Both bottom edges are brought into world space, since the cell and the list have different
    // parents.
    const float listBottom = list->getList()->convertToWorldSpace(engine::Vec2::ZERO).y;
    EXPECT_NEAR(cellBottom, listBottom, 0.5f);
}

TEST_F(DailyTaskDialogTest, TheCountdownShowsTheTimeToLocalMidnight) {
    struct Case {
        const char* zone;
        double at;
        const char* shows;
    };
    // The two largest units are shown and the rest is cut off, not rounded. At 22:58:55 there are
    // 3665 s left, which is 1 h 1 min 5 s. The Berlin rows have 24:59:30 and 22:59:30 left, so
    // counting to a fixed 24 hours would give the wrong text for both.
    const Case cases[] = {
        {"UTC", 1768517935.0, "1h 1m"},              // 2026-01-15 22:58:55
        {"UTC", 1768521541.0, "59s"},                // 23:59:01
        {"Europe/Berlin", 1792879230.0, "1d 0h"},    // 2026-10-25 00:00:30, a 25-hour day
        {"Europe/Berlin", 1774738830.0, "22h 59m"},  // 2026-03-29 00:00:30, a 23-hour day
    };
    for (const Case& c : cases) {
        clock()->setTimeZone(c.zone);
        clock()->setWallTime(c.at);
        // Opened without the wait in openList(), so no time passes between setting the clock and
        // reading the label.
        DailyTaskDialog* list = zorvan::show<DailyTaskDialog>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(zorvan::findChildById<engine::Label>(list, "time")->getString(), c.shows) << c.zone << " " << c.at;
        list->removeFromParent();
    }
}

TEST_F(DailyTaskDialogTest, EveryTaskDescriptionTakesItsTargetOnce) {
    // Runs over the whole table, including the tracking row that the list does not offer.
    for (std::size_t row = 0; row < DAILY_TASKS_DATA.size(); ++row) {
        engine::RefPtr<Task> task = Task::create(static_cast<int>(row));
        EXPECT_TRUE(zorvan::formatMatches(task->getDesc(), {zorvan::FormatArgKind::Int})) << task->getDescKey();
    }
}

TEST_F(DailyTaskDialogTest, ATranslationThatDoesNotFitTheTargetShowsTheEnglishText) {
    testing_support::writeTextFile(writableDir() / "i18n/fr.json", R"({"DAILY_TASK_GET_SCORE": "Marquez %s points"})");
    // The file must exist before the language is switched. Its "%s" does not fit the integer
    // target, and formatting with it would read the number as a pointer to text.
    zorvan::setLang(2);
    DailyTaskDialog* list = openList();
    EXPECT_TRUE(hasText(cellOfRow(list, 3), "Score 8000 points"));
}

}  // namespace
