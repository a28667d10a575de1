// The classic game's economy: rotators bought, paid by a video and spent, the rotate bar, spin coins, coin
// blocks, the daily tasks and login gift, the first-game finger and the game's event parameters.
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/RewardHelper.h"
#include "meta/CoinCollectDialog.h"
#include "meta/CoinManager.h"
#include "meta/DailyTaskManager.h"
#include "meta/LevelManager.h"
#include "meta/Task.h"
#include "meta/TaskGiftDialog.h"
#include "tests/game/classic/GameSceneFixture.h"

namespace {

using classic_test::GameSceneTest;

// Plays the classic scene through injected touches and direct calls, then checks the wallet, the
// HUD nodes and the reported events against exact numbers. Balances, remote values and settings
// are forced first, since a tap's outcome depends on them: with a rotator in hand a piece just
// turns, without one coins are charged, and without enough coins a video is requested. Turning and
// paying are separate steps, because a rotator leaves the wallet when a turned piece lands and not
// when it turns. Simulated time moves only through the fixture's stepping calls, so flyers, fades,
// videos and dialogs need an explicit wait before their result is read.
CoinManager* wallet() {
    return CoinManager::shared();
}

/// Brings a balance to `count`.
void setBalance(VirtualItemType type, int count) {
    // Only the difference goes through the wallet, so from 3 to 0 three are used and from 0 to 50
    // fifty are added; an equal balance makes no call. A failed ASSERT here leaves this helper,
    // not the test that called it.
    const int now = wallet()->getCount(type);
    if (now > count)
        ASSERT_TRUE(wallet()->use(type, now - count));
    else if (now < count)
        wallet()->add(type, count - now, 0.0f);
}

// Adds the two gestures of rotate mode, which differ by movement: a touch released in place turns
// the piece, while one that moves first picks it up for a drop.
class GameSceneRewardsTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        remote().set("coin_interval", "");
    }
    // The centre is computed in the piece's own space and then converted, so the answer holds for
    // where the piece stands now and has to be asked for again once it has moved.
    static engine::Vec2 middleOf(Shape* piece) {
        return piece->convertToWorldSpace({piece->getContentSize().width / 2, piece->getContentSize().height / 2});
    }
    /// In rotate mode: lifts the piece with a move up, then drops its top-left grid cell on (x, y).
    void dropInRotateMode(GameScene* game, Shape* piece, int x, int y) {
        const engine::Vec2 grab = middleOf(piece);
        dispatcher()->injectTouchBegan(1, grab);
        step();
        // Ten units of travel make this a drag; released without them, the touch would count as a
        // tap and turn the piece.
        dispatcher()->injectTouchMoved(1, grab + engine::Vec2(0, 10));
        advance(0.1f);
        // Stops early if the lift did not select the piece, as the offset measured next is
        // meaningful only for a piece that follows the finger.
        ASSERT_EQ(game->getSelectedShape(), piece);
        const engine::Vec2 at = grab + engine::Vec2(0, 10);
        // The distance from finger to anchor stays the same during the drag, so it is subtracted
        // from the cell's centre. If the anchor is at (-30, 80) from the finger, the finger must
        // go to the centre plus (30, -80). It is measured after the lift, from the moved finger
        // position.
        const engine::Vec2 target = game->getMetrics().getCellCenter({x, y}) - (piece->getShapeAnchorPos() - at);
        dispatcher()->injectTouchMoved(1, target);
        step();
        dispatcher()->injectTouchEnded(1, target);
        advance(0.3f);
    }
    /// Taps the piece and waits out its turn.
    void turn(Shape* piece) {
        tap(middleOf(piece));
        advance(0.15f);
    }
};

// The mode and the background change with the tap itself, while the icon needs time to reach 180
// degrees. Switching off is checked with no further wait, so the icon has to be back at 0 by then.
TEST_F(GameSceneRewardsTest, TheRotateButtonSwitchesRotateModeAndItsLook) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    auto* button = zorvan::findChildById<zorvan::FlatButton>(game, "btn_rotate");
    ASSERT_NE(button, nullptr);
    tapOn(button);
    EXPECT_TRUE(game->getDrawer()->isRotateMode());
    EXPECT_EQ(button->getBackgroundName(), "game/btn_rotate_on.png");
    advance(0.4f);
    EXPECT_FLOAT_EQ(button->getIcon()->getRotation(), 180.0f);
    EXPECT_EQ(countEvent("Game_rotator_click"), 1);
    advance(0.5f);
    tapOn(button);
    EXPECT_FALSE(game->getDrawer()->isRotateMode());
    EXPECT_EQ(button->getBackgroundName(), "game/btn_rotate_nor.png");
    EXPECT_FLOAT_EQ(button->getIcon()->getRotation(), 0.0f);
    EXPECT_EQ(countEvent("Game_rotator_click"), 1) << "only switching on is reported";
}

// The two cases sit on either side of the price of 50 coins. The checks run soon after the tap,
// while the 49-coin piece is still waiting for its video.
TEST_F(GameSceneRewardsTest, WithoutARotatorATapBuysOneWithCoinsOrAsksForTheVideo) {
    java.handle(fenwa::kAdsClass, "showAd", "(ILjava/lang/String;)V");
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case& c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(c.coins);
        // Forgets the calls of the previous case; otherwise the 50-coin case, which expects no
        // showAd, would still find the one made with 49 coins.
        java.clear();
        GameScene* game = startGame();
        ASSERT_NE(game, nullptr);
        // The first piece is an L, which looks different after a turn.
        setTray(game, {"10-10-11", "1", "1"});
        game->toggleRotateMode();
        // A new game here starts with two rotators, so they have to go before a tap can reach the
        // purchase.
        setBalance(VirtualItemType::Rotate, 0);
        setBalance(VirtualItemType::Coins, c.coins);
        Shape* piece = game->getDrawer()->getShapeByIndex(0);
        turn(piece);
        EXPECT_EQ(piece->isRotated(), c.bought);
        EXPECT_EQ(wallet()->getCount(VirtualItemType::Coins), c.bought ? 0 : 49);
        // The bought rotator is still there although the piece has turned: it is spent on landing,
        // and this piece stays in the tray.
        EXPECT_EQ(wallet()->getCount(VirtualItemType::Rotate), c.bought ? 1 : 0);
        EXPECT_EQ(countEvent("Add_rotate_coin_click"), c.bought ? 1 : 0);
        EXPECT_EQ(game->getPendingRotateShape(), c.bought ? nullptr : piece);
        const auto videos = java.callsOf("showAd");
        ASSERT_EQ(videos.size(), c.bought ? 0u : 1u);
        if (!c.bought) {
            EXPECT_EQ(videos[0].args[0], "14");
        }
    }
}

// One game goes through three videos: one that pays, one that fails and one that pays when its
// piece has already left the tray. The pending piece links the tap to the later result.
TEST_F(GameSceneRewardsTest, AVideoPaidLaterTurnsTheWaitingPieceOnlyWhileItIsInTheTray) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setTray(game, {"10-10-11", "1-1", "1"});
    game->toggleRotateMode();
    setBalance(VirtualItemType::Rotate, 0);
    setBalance(VirtualItemType::Coins, 0);

    // Paid: the piece turns and a rotator comes in.
    Shape* first = game->getDrawer()->getShapeByIndex(0);
    turn(first);
    // Leaves time for the video to finish and report back; the turn happens on that report and not
    // on the tap.
    advance(2.0f);
    EXPECT_TRUE(first->isRotated());
    EXPECT_EQ(wallet()->getCount(VirtualItemType::Rotate), 1);
    EXPECT_EQ(game->getPendingRotateShape(), nullptr);

    // Failed: nothing turns, and the next release forgets the piece.
    setBalance(VirtualItemType::Rotate, 0);
    // The rotator earned above was taken out just before, because with one in the wallet the tap
    // would turn the piece without any video and the failure would never be tried.
    javaSide()->setRewardOutcome(host::DesktopFenwa::RewardOutcome::Fail);
    Shape* second = game->getDrawer()->getShapeByIndex(1);
    turn(second);
    advance(2.0f);
    EXPECT_FALSE(second->isRotated());
    EXPECT_EQ(game->getPendingRotateShape(), second);
    // Another piece is lifted a little and let go. It is the release that clears the pending
    // piece, whichever piece is released.
    drag(middleOf(game->getDrawer()->getShapeByIndex(2)),
         middleOf(game->getDrawer()->getShapeByIndex(2)) + engine::Vec2(0, 30));
    advance(0.5f);
    EXPECT_EQ(game->getPendingRotateShape(), nullptr);

    // Paid after the tray was cleared: nothing is turned.
    javaSide()->setRewardOutcome(host::DesktopFenwa::RewardOutcome::Complete);
    turn(second);
    // The reference keeps the shape alive after the tray drops it, so that its rotation can still
    // be read. The tray must be cleared before the long wait, while the video's result is still to
    // come.
    engine::RefPtr<Shape> gone(second);
    game->getDrawer()->clearShapes();
    advance(2.0f);
    EXPECT_EQ(gone->getData().getRotation(), 0);
    EXPECT_EQ(wallet()->getCount(VirtualItemType::Rotate), 1) << "the rotator is still paid";
}

// The charge depends on how the piece lies when it lands, not on how often it was tapped. Both
// landings run in one game, so the balance goes from 2 to 2 and then to 1.
TEST_F(GameSceneRewardsTest, ATurnedPieceSpendsARotatorWhenItLandsUnlessItIsBackAsDealt) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setTray(game, {"10-10-11", "10-10-11", "1"});
    game->toggleRotateMode();
    ASSERT_EQ(wallet()->getCount(VirtualItemType::Rotate), 2);

    Shape* full = game->getDrawer()->getShapeByIndex(0);
    // Four turns bring the piece round to its dealt position, and isRotated goes by that position,
    // so it answers false in spite of the taps.
    for (int i = 0; i < 4; ++i) turn(full);
    EXPECT_FALSE(full->isRotated());
    dropInRotateMode(game, full, 0, 0);
    EXPECT_TRUE(game->getBoard().isFilled(0));
    EXPECT_EQ(wallet()->getCount(VirtualItemType::Rotate), 2);
    EXPECT_EQ(countEvent("Game_rotator_use"), 0);

    Shape* once = game->getDrawer()->getShapeByIndex(1);
    turn(once);
    // Cell (5, 5) is well clear of the first piece in the top-left corner, so the drop cannot be
    // refused for lack of room.
    dropInRotateMode(game, once, 5, 5);
    EXPECT_EQ(wallet()->getCount(VirtualItemType::Rotate), 1);
    EXPECT_EQ(StateManager::shared()->getSavedData()->rotateUseCount, 1);
    EXPECT_EQ(lastEventParams("Game_rotator_use"), nlohmann::json({{"finish", "0"}, {"time", 1}}));
}

// The bar is laid out again on every wallet change, from the label's scaled width. Label text and
// bar width are checked even at 0 rotators, where the label is hidden but its width still counts.
TEST_F(GameSceneRewardsTest, TheRotateBarFitsItsCountAndShowsTheRightBadge) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    engine::Node* bar = zorvan::findChildById(game, "rotate_bg");
    auto* count = zorvan::findChildById<engine::Label>(game, "rotate_count");
    engine::Node* coinBadge = zorvan::findChildById(game, "rotate_coin_corner");
    engine::Node* videoBadge = zorvan::findChildById(game, "ad_rotate_corner");
    engine::Node* add = zorvan::findChildById(game, "btn_rotate_add");
    struct Case {
        int rotators;
        int coins;
        const char* text;
        float extra;  // beyond the label and 100
        bool coinBadgeShown;
        bool videoBadgeShown;
    };
    // From the second case to the third only the coins change, 50 to 49, so the bar must follow
    // the coin balance too and swap the coin badge for the video badge.
    const Case cases[] = {
        {3, 0, "3", 0.0f, false, false},
        {0, 50, "0", 36.0f, true, false},
        {0, 49, "0", 10.0f, false, true},
        {1000, 0, "999+", 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setBalance(VirtualItemType::Rotate, c.rotators);
        setBalance(VirtualItemType::Coins, c.coins);
        EXPECT_EQ(count->getString(), c.text);
        EXPECT_EQ(count->isVisible(), c.rotators > 0);
        EXPECT_EQ(coinBadge->isVisible(), c.coinBadgeShown);
        EXPECT_EQ(videoBadge->isVisible(), c.videoBadgeShown);
        // With a label 40 wide after scaling and the coin badge shown, the bar is 40 + 100 + 36 =
        // 176 wide.
        const float width = count->getContentSize().width * count->getScaleX() + 100.0f + c.extra;
        EXPECT_FLOAT_EQ(bar->getContentSize().width, width);
        EXPECT_FLOAT_EQ(bar->getContentSize().height, 69.0f);
        // Half the width is added back, so a bar anchored in its middle keeps its left edge 335
        // left of the content's middle and grows to the right.
        EXPECT_FLOAT_EQ(bar->getPositionX(), game->getContent()->getContentSize().width / 2 + width * 0.5f - 335.0f);
        EXPECT_FLOAT_EQ(count->getPositionX(), 75.0f);
        // For a button anchored in its middle this puts its right edge 32 beyond the bar's right
        // end, whatever the button's scale.
        EXPECT_FLOAT_EQ(add->getPositionX(),
                        width + 32.0f - add->getContentSize().width * add->getScaleX() * add->getAnchorPoint().x);
    }
}

TEST_F(GameSceneRewardsTest, SpinCoinsFillTheProgressStopAtTenAndOpenTheWheelButton) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    auto* label = zorvan::findChildById<engine::Label>(game, "progress_label");
    auto* progress = zorvan::findChildById<engine::ProgressTimer>(game, "progress_spin");
    auto* button = zorvan::findChildById<zorvan::FlatButton>(game, "btn_spin");
    // Eight leaves room for two of the three flyers below, so both the normal credit and the cap
    // at ten are met in one run.
    wallet()->add(VirtualItemType::SpinCoin, 8, 0.0f);
    advance(0.1f);
    EXPECT_EQ(label->getString(), "8/10");
    EXPECT_FLOAT_EQ(progress->getPercentage(), 80.0f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u) << "no wobble below ten";

    game->playFlySpinCoinAnim({300.0f, 700.0f});
    game->playFlySpinCoinAnim({400.0f, 700.0f});
    game->playFlySpinCoinAnim({500.0f, 700.0f});
    // Cleared after the launches, so that the sounds counted later are those of the arrivals.
    engine::AudioEngine::recording()->clear();
    advance(0.6f);
    EXPECT_EQ(wallet()->getCount(VirtualItemType::SpinCoin), 10) << "the third flyer adds nothing";
    EXPECT_EQ(plays(Sounds::kSpinCoinCollect), 3) << "all three flyers arrived";
    EXPECT_EQ(label->getString(), "10/10");
    EXPECT_FLOAT_EQ(progress->getPercentage(), 100.0f);
    EXPECT_GT(button->getNumberOfRunningActions(), 0u) << "the button wobbles";
    bool light = false;
    // The shimmer has no id to look up, so it is recognised as a visible child at z-order 5.
    for (engine::Node* child : button->getChildren()) light |= child->isVisible() && child->getLocalZOrder() == 5;
    EXPECT_TRUE(light) << "the shimmer is on the button";
}

// The first number is how many finished games are needed, the second how many checks it takes.
// With "3,2" and 3 games the first check counts 1 and is refused, the second counts 2 and is due,
// and the third is due as well, since nothing reset the count. A list with one or three numbers is
// never due.
TEST_F(GameSceneRewardsTest, TheCoinCollectDialogIsDueByCoinInterval) {
    struct Case {
        const char* interval;
        int finished;
        std::vector<bool> due;  // answers of successive checks
    };
    const Case cases[] = {
        {"3,2", 2, {false, false, false}}, {"3,2", 3, {false, true, true}}, {"3,2", 7, {false, true}},
        {"0,1", 0, {true, true}},          {"3", 5, {false, false}},        {"3,2,1", 5, {false, false}},
        {"", 5, {false, false}},
    };
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.interval << "\" " << c.finished);
        remote().set("coin_interval", c.interval);
        Settings::set(Settings::kFinishCount, c.finished);
        // The count lives in the shared helper and would carry over from the previous case.
        RewardHelper::shared()->setCoinDialogCount(0);
        std::vector<bool> answers;
        // Asking is not free of effect: each call also moves the count on, so the number of calls
        // is part of the case.
        for (std::size_t i = 0; i < c.due.size(); ++i) answers.push_back(game->checkCoinDialog());
        EXPECT_EQ(answers, c.due);
    }
}

TEST_F(GameSceneRewardsTest, EveryOtherCoinClearOpensTheDialogAndTheOthersPayAtOnce) {
    remote().set("coin_interval", "3,2");
    Settings::set(Settings::kFinishCount, 3);
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    const int coins = wallet()->getCount(VirtualItemType::Coins);
    RewardHelper::shared()->setCoinDialogCount(0);
    // Row 9 with two coin blocks, cleared twice.
    for (int round = 0; round < 2; ++round) {
        // The clear empties the row, so each round needs it filled again.
        setBoard(game, {"..........", "..........", "..........", "..........", "..........", "..........",
                        "..........", "..........", "..........", "##########"});
        for (int index : {92, 97}) {
            // The board's value and the cell's picture are separate, so both are set to the coin
            // decor 100. Indices 92 and 97 are columns 2 and 7 of row 9.
            game->getBoard().fill(index, 100);
            game->getCell(index)->empty();
            game->getCell(index)->fill(100);
        }
        // Starts the clear of row 9 directly, without a drop, so no points or pieces get in the
        // way. The first round is check 1 of 2 and pays at once; the second is check 2 and opens
        // the dialog.
        game->runClearAnimation({9}, {}, 1);
        advance(1.5f);
        if (round == 0) {
            EXPECT_EQ(game->getCoinCollectDialog(), nullptr);
            EXPECT_EQ(wallet()->getCount(VirtualItemType::Coins), coins + 4) << "two coins per block";
            EXPECT_EQ(wallet()->getCount(VirtualItemType::SpinCoin), 2) << "and a spin coin each";
        }
    }
    EXPECT_EQ(RewardHelper::shared()->getCoinDialogCount(), 0) << "the dialog's round starts the count again";
    auto* dialog = dynamic_cast<CoinCollectDialog*>(game->getCoinCollectDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), game);
    EXPECT_EQ(dialog->getLocalZOrder(), 500);
    EXPECT_EQ(dialog->getCoinReward(), 4);
    EXPECT_EQ(dialog->getSpinCoins(), 2) << "the blocks of the move";
    EXPECT_EQ(wallet()->getCount(VirtualItemType::Coins), coins + 4) << "the dialog's round pays through the dialog";
    tapOn(zorvan::findChildById(dialog->getContent(), "btn_close"));
    // Closing plays out over time, and the reward is credited with it: 4 coins on top of the first
    // round's 4, and 2 spin coins on top of 2.
    advance(2.0f);
    EXPECT_EQ(game->getCoinCollectDialog(), nullptr) << "forgotten when it leaves";
    EXPECT_EQ(wallet()->getCount(VirtualItemType::Coins), coins + 4 + 4) << "its result is credited";
    EXPECT_EQ(wallet()->getCount(VirtualItemType::SpinCoin), 4);
}

TEST_F(GameSceneRewardsTest, TheLoginGiftOpensOnEnteringAndUnclaimedRewardsMarkTheTaskButton) {
    // Puts the first launch 86400 seconds, one day, before the test's start time. This and the
    // task setup must come before startGame, because the gift is opened on entering.
    Settings::set(Settings::kFirstLaunchTime, static_cast<int>(kStartWallTime) - 86400);
    DailyTaskManager* tasks = DailyTaskManager::shared();
    tasks->checkDailyTaskRefresh();
    ASSERT_FALSE(tasks->getTasks().empty());
    Task* login = tasks->getTasks().front();
    // Progress equal to the target finishes the task, which is what makes the gift ready.
    login->setProgress(login->getData().target);
    ASSERT_TRUE(tasks->isLoginGiftReady());

    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    TaskGiftDialog* gift = nullptr;
    for (engine::Node* child : game->getChildren()) {
        if (auto* found = dynamic_cast<TaskGiftDialog*>(child))
            gift = found;
    }
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getTask(), login);
    engine::Node* marker = zorvan::findChildById(game, "bg_task_hint");
    EXPECT_TRUE(marker->isVisible()) << "the login task is finished and unclaimed";
    // Taking the dialog off the scene is enough to claim; no button has to be tapped.
    gift->removeFromParent();
    EXPECT_TRUE(login->isClaimed()) << "claimed when the gift leaves";
    EXPECT_FALSE(marker->isVisible()) << "a claim takes the marker away";
    // Called directly with no further task finished, which shows that the marker follows this
    // notice.
    game->onTaskFinished();
    EXPECT_TRUE(marker->isVisible());
}

TEST_F(GameSceneRewardsTest, TheFirstGameShowsTheFingerUntilTheFirstDrag) {
    struct Case {
        bool firstFill;
        int finished;
        bool finger;
    };
    // Both conditions are needed: the first-fill flag still set and no finished game. Each of the
    // last two cases breaks one of them.
    for (const Case& c : {Case{true, 0, true}, Case{false, 0, false}, Case{true, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.firstFill << " " << c.finished);
        Settings::set(Settings::kFirstFill, c.firstFill);
        Settings::set(Settings::kFinishCount, c.finished);
        GameScene* game = startGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getNoviceFinger() != nullptr, c.finger);
        if (!c.finger)
            continue;
        // Showing the finger uses up the flag, so a later game does not show it again.
        EXPECT_FALSE(Settings::getBool(Settings::kFirstFill, true));
        advance(1.0f);
        EXPECT_GT(game->getNoviceFinger()->getNumberOfRunningActions(), 0u) << "the loop runs after 0.8 s";
        // Keeps the node alive after the scene lets go of it; the check of its parent below would
        // otherwise read freed memory.
        engine::RefPtr<engine::Node> finger(game->getNoviceFinger());
        Shape* piece = game->getDrawer()->getShapeByIndex(0);
        drag(piece->convertToWorldSpace({piece->getContentSize().width / 2, piece->getContentSize().height / 2}),
             {40.0f, 1300.0f});
        // The scene forgets the finger as soon as the piece is dragged, while the node itself
        // stays until its fade ends.
        EXPECT_EQ(game->getNoviceFinger(), nullptr);
        advance(0.5f);
        EXPECT_EQ(finger->getParent(), nullptr) << "faded out and removed";
    }
}

TEST_F(GameSceneRewardsTest, TheGameEventsCarryTheGamesThirteenParameters) {
    Settings::set(Settings::kFinishCount, 12);
    LevelManager::shared()->setLevel(4);
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    // A reference to the live data, so the values written here are the ones the event reads.
    SavedData& saved = *StateManager::shared()->getSavedData();
    saved.duration = 100.25f;
    saved.holderUseCount = 2;
    saved.rotateUseCount = 3;
    saved.resumeCount = 4;
    saved.continueCount = 1;
    saved.comboCounts = {5, 6, 7, 8, 9};
    game->increaseScore(77);
    advance(1.5f);
    // Read just before the report with no step between, so both see the same time. A play time of
    // 1.5 gives 100.25 + 1.5 = 101.75, sent as 101.
    const float playTime = game->getPlayTime();
    game->reportStatsEvent("Game_test");
    // The comparison is strict about types and keys: finish and level are strings, the rest are
    // numbers, and an extra parameter would fail it.
    const nlohmann::json expected = {
        {"finish", "12"}, {"level", "4"}, {"score", 77}, {"duration", static_cast<int>(100.25f + playTime)},
        {"holder", 2},    {"rotate", 3},  {"resume", 4}, {"revive", 1},
        {"combo2", 5},    {"combo3", 6},  {"combo4", 7}, {"combo5", 8},
        {"combo6", 9},
    };
    EXPECT_EQ(lastEventParams("Game_test"), expected);
}

}  // namespace
