// The classic scene's structure, its start and resume, its labels, its life cycle, the back key and the menu.
#include "app/HomeScene.h"
#include "app/MenuDialog.h"
#include "app/YesNoConfirmDialog.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/ui/documents/TransitionCustom.h"
#include "framework/ui/scenes/SceneState.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/BlockDecorManager.h"
#include "game/board/RewardHelper.h"
#include "game/fallingblock/DropScene.h"
#include "meta/CoinManager.h"
#include "services/AdManager.h"
#include "tests/game/classic/GameSceneFixture.h"

namespace {

using classic_test::GameSceneTest;

// Starts classic scenes through the fixture, from nothing or from a saved game written beforehand,
// and checks that board model, cell sprites, tray, labels and saved file agree. Leaving and
// returning is followed through the real dialogs and scene changes, where a new scene may become
// current before it is the one running. Time passes only through the stepping calls, so what
// happens at once can be told from what takes frames. The search helper looks at direct children
// only and gives the first of the wanted type or null, which also serves to show that no dialog is
// open.
template <class T>
T* onScene(engine::Node* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

// Checks the starting layout, before any piece has been touched: shadows and cells share one
// container under the frame, and shadows, cells and holder frame are all still unused.
TEST_F(GameSceneTest, TheBoardHasItsCellsAndShadowsUnderTheFrame) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    engine::Node* container = game->getCellContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getParent(), zorvan::findChildById(game->getContent(), "frame"));
    ASSERT_EQ(game->getShadows().size(), 9u);
    for (engine::Sprite* shadow : game->getShadows()) {
        EXPECT_FALSE(shadow->isVisible());
        EXPECT_EQ(shadow->getParent(), container);
        EXPECT_EQ(shadow->getOpacity(), 76);
    }
    for (int i = 0; i < GameScene::kCellCount; ++i) {
        CellSprite* cell = game->getCell(i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->getParent(), container);
        EXPECT_FALSE(cell->isFilled());
        // Under the frame the cell still stands at its board cell on screen.
        const engine::Vec2 world = container->convertToWorldSpace(cell->getPosition());
        // Indices run row by row, ten to a row, so 57 is column 7 of row 5. Comparing in world
        // space catches an offset in any parent between the cell and the screen.
        const engine::Vec2 expected = game->getMetrics().getCellCenter({i % 10, i / 10});
        EXPECT_NEAR(world.x, expected.x, 0.01f) << i;
        EXPECT_NEAR(world.y, expected.y, 0.01f) << i;
    }
    // The cells draw above the shadows.
    const auto& children = container->getChildren();
    EXPECT_EQ(children.front(), game->getShadows().front());
    EXPECT_FALSE(game->getHolderFrame()->isVisible());
}

// The gap under the board is 210 up to a visible width of 900 and 200 above it, so 900 and 901
// test both sides of the limit.
TEST_F(GameSceneTest, TheTrayHangsUnderTheBoardByTheVisibleWidth) {
    struct Case {
        float width;
        float gap;
    };
    for (const Case& c : {Case{900.0f, 210.0f}, Case{901.0f, 200.0f}, Case{750.0f, 210.0f}}) {
        SCOPED_TRACE(c.width);
        // Has to come before the scene is created, since the layout is checked straight after
        // creation, without the scene ever being put on the stage.
        director()->setHeadlessVisibleSize({c.width, 1400.0f});
        GameScene* game = zorvan::create<GameScene>();
        ASSERT_NE(game, nullptr);
        const Metrics& metrics = game->getMetrics();
        const engine::Vec2 origin = metrics.getCellOrigin({5, 4});
        const engine::Vec2 tray = game->getDrawer()->convertToWorldSpace({0, 0});
        // Column 5 of 10 starts at the board's middle, so the tray's origin lies on the centre
        // line.
        EXPECT_FLOAT_EQ(tray.x, origin.x);
        // The tray's origin lies `gap` below the board's bottom edge.
        EXPECT_FLOAT_EQ(tray.y, metrics.getCellOrigin({0, 9}).y - c.gap);
        // The same height reached from row 4: five rows of 70 down to row 9 and then the gap, 350
        // + 210 = 560 in the usual case.
        EXPECT_FLOAT_EQ(tray.y, origin.y - (5.0f * 70.0f + c.gap));
    }
}

// The save covers a normal row, a coin block, two cells whose decor cannot be drawn and a tray
// with its middle slot empty. It must be written before startGame, which is where it is read.
TEST_F(GameSceneTest, ASavedGameResumesItsBoardPiecesAndScore) {
    SavedData saved;
    saved.score = 120;
    saved.shapeRound = 7;
    saved.fillStates.assign(100, false);
    saved.fillDecors.assign(100, 0);
    for (int x = 0; x < 5; ++x) {
        saved.fillStates[90 + x] = true;
        // Cells 90 to 93 get decor 2 and cell 94 the coin decor 100, so both kinds have to come
        // through unchanged.
        saved.fillDecors[90 + x] = x == 4 ? 100 : 2;
    }
    saved.fillStates[0] = true;
    saved.fillDecors[0] = 57;    // no picture has that decor
    saved.fillStates[1] = true;  // "dec" is shorter than "fid" below
    saved.fillDecors.resize(100);
    // The first number is the tray slot. Slot 1 is missing and has to stay empty after the resume
    // instead of being dealt a new piece.
    saved.savedShapes = {{0, 3, "11"}, {2, 4, "1-1"}};
    writeSavedGame(saved);

    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getScore(), 120);
    EXPECT_EQ(game->getShownScore(), 120) << "the label shows the saved score at once";
    // The deal count goes on from the saved round and does not start again at 0.
    EXPECT_EQ(game->getDrawer()->getDealCount(), 7);
    EXPECT_EQ(StateManager::shared()->getSavedData()->resumeCount, 1);
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(game->getCell(90 + x)->isFilled());
        EXPECT_EQ(game->getCell(90 + x)->getDecor(), 2);
    }
    EXPECT_EQ(game->getCell(94)->getDecor(), 100);
    for (int index : {0, 1}) {
        // A decor no cell can show becomes a colour, as pieces do.
        const int decor = game->getBoard().getValue(index);
        EXPECT_TRUE(decor >= 1 && decor <= 4) << index << ": " << decor;
        // The replacement is put into the board and the sprite alike; if each picked its own, the
        // picture and the next save would differ.
        EXPECT_EQ(game->getCell(index)->getDecor(), decor);
    }
    ASSERT_NE(game->getDrawer()->getShapeByIndex(0), nullptr);
    EXPECT_EQ(game->getDrawer()->getShapeByIndex(0)->getData().getRaw(), "11");
    EXPECT_EQ(game->getDrawer()->getShapeByIndex(1), nullptr);
    EXPECT_EQ(game->getDrawer()->getShapeByIndex(2)->getData().getRaw(), "1-1");
    EXPECT_EQ(countEvent("Game_enter"), 1);
    EXPECT_EQ(countEvent("Game_done"), 0);
}

// A saved game with no move left is closed on entering: its score counts for today, its end is
// reported, and a new game takes its place in the same scene.
TEST_F(GameSceneTest, ASavedTrayThatCannotMoveIsCountedForTodayAndDiscarded) {
    SavedData saved;
    saved.score = 340;
    saved.fillStates.assign(100, true);
    // A single free cell cannot take two or three in a row, and with no full-size gap elsewhere
    // the whole tray is stuck.
    saved.fillStates[0] = false;  // one hole: neither saved piece fits
    saved.fillDecors.assign(100, 1);
    saved.savedShapes = {{0, 1, "11"}, {1, 2, "111"}};
    writeSavedGame(saved);

    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(StateManager::shared()->getBestOfToday(), 340);
    EXPECT_EQ(countEvent("Game_done"), 1);
    EXPECT_EQ(lastEventParams("Game_done")["score"], 0) << "sent with the fresh game's parameters";
    EXPECT_EQ(game->getScore(), 0);
    // Starting over does not count as a resume, unlike the playable save in the test above.
    EXPECT_EQ(StateManager::shared()->getSavedData()->resumeCount, 0);
    for (int i = 0; i < GameScene::kCellCount; ++i) {
        EXPECT_FALSE(game->getBoard().isFilled(i)) << i;
        EXPECT_FALSE(game->getCell(i)->isFilled()) << i;
    }
    EXPECT_EQ(game->getDrawer()->getAllShapes().size(), 3u) << "a new tray was dealt";
    EXPECT_FALSE(game->isNoMoves());
}

// Small gains tick by 1 and larger ones by more, no faster than 30 ticks a second. A gain of 8 is
// spread over 0.3 s, which is 0.0375 s a tick; 480 goes by 20 and needs 24 ticks, 0.8 s.
TEST_F(GameSceneTest, TheScoreLabelCountsUpByTheGain) {
    struct Case {
        int gain;
        int step;        // the label's step per tick
        float interval;  // seconds per tick
    };
    // A real quotient decides: 20 counts at 1/30 s (not 0.3/20 s) and 50 by 2 (not by 1).
    const Case cases[] = {
        {8, 1, 0.3f / 8.0f},   {20, 1, 1.0f / 30.0f},   {40, 1, 1.0f / 30.0f},
        {50, 2, 1.0f / 30.0f}, {480, 20, 1.0f / 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        GameScene* game = startGame();
        ASSERT_NE(game, nullptr);
        // Read instead of taken as 0, so the checks hold whatever score the game starts with.
        const int before = game->getShownScore();
        game->increaseScore(c.gain);
        const float tick = c.interval;
        const float slice = tick / 8.0f;
        // The checks fall at 0.5, 1.5 and 2.5 ticks, halfway between two ticks, where small
        // rounding of the frame times cannot change the count. For a gain of 50 the label shows
        // +0, +2 and +4.
        advance(tick * 0.5f, slice);
        EXPECT_EQ(game->getShownScore(), before) << "nothing before the first tick";
        advance(tick, slice);
        EXPECT_EQ(game->getShownScore(), before + c.step);
        advance(tick, slice);
        EXPECT_EQ(game->getShownScore(), before + 2 * c.step);
        // Longer than the slowest case, 40 ticks at 1/30 s or about 1.3 s, so the label must have
        // arrived at the full score.
        advance(5.0f);
        EXPECT_EQ(game->getShownScore(), game->getScore());
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(game->getScore()));
    }
}

TEST_F(GameSceneTest, WideNumbersShrinkToTheirLabelsWidths) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    // Both numbers have ten digits and fit a 32-bit int. The score stays one below the record, so
    // the record label keeps its own text. The reload is needed for the value written into the
    // saved data to reach the manager.
    StateManager::shared()->getSavedData()->highScore = 2000000000;
    StateManager::shared()->reloadHighScores();
    game->increaseScore(1999999999);
    advance(10.0f);
    engine::Label* score = game->getScoreLabel();
    // The drawn width is the content width times the scale, so the text is shrunk to fit and not
    // cut: 160 for the score and 118 for the record.
    EXPECT_NEAR(score->getContentSize().width * score->getScaleX(), 160.0f, 0.01f);
    engine::Label* record = game->getRecordLabel();
    EXPECT_EQ(record->getString(), "2000000000");
    EXPECT_NEAR(record->getContentSize().width * record->getScaleX(), 118.0f, 0.01f);
}

TEST_F(GameSceneTest, TheGameEnterInterstitialWaitsForTheSecondSceneAndABest) {
    remote().set("first_interstitial", 0);
    remote().set("enter_ad_interval", 0);
    java.handle("com/vornix/ad/FenwaAds", "showAd", "(ILjava/lang/String;)V");
    // Counts the showAd calls whose first argument is "0", so that other kinds of ad do not
    // disturb the numbers. The count is never reset, which is why it reads 0, 1 and then still 1.
    auto interstitials = [this] {
        int count = 0;
        for (const auto& call : java.callsOf("showAd")) count += call.args[0] == "0";
        return count;
    };
    // With a best already there, the first scene can go without an ad only because it is the
    // first.
    StateManager::shared()->setBestOfAllTime(50);
    ASSERT_NE(startGame(), nullptr);
    EXPECT_EQ(interstitials(), 0) << "never on the first classic scene after launch";
    ASSERT_NE(startGame(), nullptr);
    EXPECT_EQ(interstitials(), 1);

    // The third scene would qualify by its number, so the missing best is the one thing that holds
    // the ad back.
    StateManager::shared()->getSavedData()->highScore = 0;
    ASSERT_NE(startGame(), nullptr);
    EXPECT_EQ(interstitials(), 1) << "not without a best above 0";
}

// Key codes 6 and 7 both bring up the question; one round cancels it and the other confirms it.
TEST_F(GameSceneTest, TheBackKeyAsksBeforeGoingHome) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setTray(game, {"1", "11", "111"});
    // One single cell at (2, 2) gives a score of 1 and fills index 22, the two values looked for
    // in the saved file at the end.
    dropPiece(game, 0, 2, 2);
    advance(0.5f);

    dispatcher()->injectKeyReleased(static_cast<engine::KeyCode>(6));
    step();
    auto* question = onScene<YesNoConfirmDialog>(game);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getQuestion(), "Back Home?");
    tapOn(zorvan::findChildById(question, "btn_cancel"));
    advance(1.0f);
    EXPECT_EQ(running(), game) << "cancel keeps the game";
    EXPECT_EQ(onScene<YesNoConfirmDialog>(game), nullptr);

    dispatcher()->injectKeyReleased(static_cast<engine::KeyCode>(7));
    step();
    question = onScene<YesNoConfirmDialog>(game);
    ASSERT_NE(question, nullptr);
    tapOn(zorvan::findChildById(question, "btn_yes"));
    step();
    // Right after the answer the transition is the running scene, and the home scene follows only
    // when it has ended, hence the wait by condition.
    EXPECT_NE(dynamic_cast<zorvan::TransitionCustom*>(director()->getRunningScene()), nullptr) << "trans/home_game";
    ASSERT_TRUE(stepUntil([] { return dynamic_cast<HomeScene*>(engine::Director::shared()->getRunningScene()); }));
    const nlohmann::json file = savedFile();
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["csc"], 1);
    EXPECT_EQ(file["fid"][22], true) << "the board was saved before leaving";
}

TEST_F(GameSceneTest, TheBackKeyDoesNothingOnceTheGameIsOver) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    game->gameOver();
    step();
    dispatcher()->injectKeyReleased(static_cast<engine::KeyCode>(6));
    // The same single step is enough for the question to appear in a live game, so its absence
    // here means the key was ignored.
    step();
    EXPECT_EQ(onScene<YesNoConfirmDialog>(game), nullptr);
}

TEST_F(GameSceneTest, HomeFromTheMenuSavesAndTheHomeScenesPlayBringsTheGameBack) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    const engine::RefPtr<GameScene> old(game);  // so the resumed scene cannot take its address
    setTray(game, {"1", "11", "111"});
    // The two cells land on 44 and 45 and score 2, which the resumed game has to show again. The
    // single piece in slot 0 is left unplayed to prove that the tray is saved too.
    dropPiece(game, 1, 4, 4);
    advance(0.5f);
    tapOn(zorvan::findChildById(game, "btn_menu"));
    auto* menu = onScene<MenuDialog>(game);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(countEvent("Game_menu"), 1);
    tapOn(zorvan::findChildById(menu, "btn_home"));
    ASSERT_TRUE(stepUntil([] { return dynamic_cast<HomeScene*>(engine::Director::shared()->getRunningScene()); }));
    auto* home = dynamic_cast<HomeScene*>(director()->getRunningScene());
    advance(0.6f);
    tapOn(zorvan::findChildById(home, "btn_play"));
    ASSERT_TRUE(stepUntil([] {
        // A new scene makes itself current when it is initialised, before the transition to it is
        // over, so being current is not enough and it must be running as well.
        return GameScene::getCurrent() && engine::Director::shared()->getRunningScene() == GameScene::getCurrent();
    }));
    GameScene* resumed = GameScene::getCurrent();
    EXPECT_NE(resumed, game);
    EXPECT_EQ(resumed->getScore(), 2);
    EXPECT_TRUE(resumed->getBoard().isFilled(44));
    EXPECT_TRUE(resumed->getBoard().isFilled(45));
    EXPECT_TRUE(resumed->getCell(45)->isFilled());
    EXPECT_EQ(resumed->getDrawer()->getShapeByIndex(0)->getData().getRaw(), "1");
}

// The classic scene's state waits on the global stack while the other mode runs, and going back
// takes it off again, so the stack must end empty.
TEST_F(GameSceneTest, TheFallingBlockModeKeepsTheClassicStateAndLeavingRebuildsIt) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    tapOn(zorvan::findChildById(game, "btn_menu"));
    auto* menu = onScene<MenuDialog>(game);
    ASSERT_NE(menu, nullptr);
    menu->notifyCallback(2);  // the in-game menu itself never reports 2
    step();
    auto* drop = dynamic_cast<DropScene*>(director()->getRunningScene());
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(zorvan::SceneStack::globalStack.size(), 1u);
    // The old scene clears the current pointer when it leaves, and the falling-block scene does
    // not set it.
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    dispatcher()->injectKeyReleased(static_cast<engine::KeyCode>(6));
    step();
    step();
    EXPECT_NE(dynamic_cast<GameScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(GameScene::getCurrent(), director()->getRunningScene());
    EXPECT_TRUE(zorvan::SceneStack::globalStack.empty());
}

// Restarts at the worst moment, with a piece in flight whose landing would normally deal and save.
// The score and the empty cells are dealt with at once, and the scene is replaced only after the
// wave.
TEST_F(GameSceneTest, ReplayFromTheMenuShowsTheWaveAndEndsInAFreshScene) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setTray(game, {"1", "", "111"});
    dropPiece(game, 2, 0, 0);
    advance(0.5f);
    ASSERT_EQ(game->getScore(), 3);
    tapOn(zorvan::findChildById(game, "btn_menu"));
    // The reference keeps the menu alive after it is dismissed, so that its callback can still be
    // fired later, once the piece is in the air.
    engine::RefPtr<MenuDialog> menu(onScene<MenuDialog>(game));
    ASSERT_NE(menu, nullptr);
    menu->dismiss();
    advance(0.5f);
    // The last piece is still on its way to the board when the game restarts; its landing deals.
    dropPiece(game, 0, 5, 5, false);
    ASSERT_EQ(game->getScore(), 4) << "scored at the release";
    menu->notifyCallback(0);
    EXPECT_EQ(countEvent("Game_menu_replay"), 1);
    // The 3 points of the first piece and the 1 of the second are recorded as today's best before
    // the game is thrown away.
    EXPECT_EQ(StateManager::shared()->getBestOfToday(), 4);
    for (int i = 0; i < GameScene::kCellCount; ++i) EXPECT_FALSE(game->getCell(i)->isFilled()) << i;
    EXPECT_TRUE(game->isGameOver()) << "no touch, no save from now on";
    step();

    advance(0.5f);
    EXPECT_EQ(running(), game) << "the wave and the highlight first";
    // Waits for a different scene to become current and then steps once more, so that it is
    // running when it is checked.
    ASSERT_TRUE(stepUntil([game] { return GameScene::getCurrent() && GameScene::getCurrent() != game; }, 3.0f));
    step();
    GameScene* fresh = GameScene::getCurrent();
    EXPECT_EQ(running(), fresh);
    EXPECT_EQ(fresh->getScore(), 0);
    for (int i = 0; i < GameScene::kCellCount; ++i) EXPECT_FALSE(fresh->getBoard().isFilled(i)) << i;
    const nlohmann::json file = savedFile();
    EXPECT_EQ(file["csc"], 0);
    // The late landing in the old scene must not have written its blocks into the new game's save.
    for (const auto& filled : file["fid"]) EXPECT_FALSE(filled.get<bool>());
}

TEST_F(GameSceneTest, TheSceneListensOnlyWhileOnTheStage) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GameScene::getCurrent(), game);
    // Two rotators at the start and three added make 5, so the label has followed the wallet.
    CoinManager::shared()->add(VirtualItemType::Rotate, 3, 0.0f);
    auto* count = zorvan::findChildById<engine::Label>(game, "rotate_count");
    EXPECT_EQ(count->getString(), "5") << "the wallet's listener";

    director()->replaceScene(zorvan::create<HomeScene>());
    step();
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    stepFrames(3);  // the old scene is gone; a listener left behind would be a dangling pointer
    // The calls from here on have no checks of their own. They notify the wallet, the tasks and
    // the rewarded video after the scene has gone, and the test passes if nothing calls into the
    // freed scene.
    CoinManager::shared()->add(VirtualItemType::Rotate, 1, 0.0f);
    DailyTaskManager::shared()->onGotScore(10);
    AdManager::shared()->showRewarded(GameScene::kRotatorPlacement);
    advance(2.0f);
}

TEST_F(GameSceneTest, TheCurrentSceneFollowsARebuild) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    zorvan::SceneState* state = game->getState();
    // Builds the new scene while the old one is still on the stage, so for a moment both exist and
    // the newer one is current.
    auto* rebuilt = dynamic_cast<GameScene*>(state->restore());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(GameScene::getCurrent(), rebuilt) << "set by init";
    director()->replaceScene(rebuilt);
    step();
    // On leaving, a scene may clear the current pointer only if it still points to itself;
    // clearing it regardless would leave the rebuilt scene running without a current one.
    EXPECT_EQ(GameScene::getCurrent(), rebuilt) << "the old scene's exit leaves it alone";
}

TEST_F(GameSceneTest, AMinuteWithoutATouchChangesNothingAndIdleTimeStartsAgain) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    const std::size_t children = game->getChildrenCount();
    advance(59.0f, 0.25f);
    EXPECT_GT(game->getIdleTime(), 58.0f);
    // The total is now about 60.5 s. The idle time passed the minute and began again, so it stands
    // near 0.5, while the play time checked below keeps running.
    advance(1.5f, 0.25f);
    EXPECT_LT(game->getIdleTime(), 1.0f);
    EXPECT_EQ(game->getChildrenCount(), children) << "the idle pause shows nothing";
    EXPECT_GT(game->getPlayTime(), 60.0f);
}

}  // namespace
