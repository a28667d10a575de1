// The end of a classic game: the action queue, no moves, the revive, game over and the next game.
#include "engine/render/Sprite.h"
#include "game/board/ComboStreakAnim.h"
#include "game/board/ContinueDialog.h"
#include "game/board/NoMoves.h"
#include "game/classic/DoneDialog.h"
#include "meta/CoinManager.h"
#include "meta/LevelManager.h"
#include "meta/LevelUpAnimation.h"
#include "online/AccountStore.h"
#include "tests/game/classic/GameSceneFixture.h"
#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <thread>

namespace {

using classic_test::GameSceneTest;

// Every row holds one hole on the diagonal: no two-cell piece fits anywhere.
const std::vector<std::string> kStuck = {".#########", "#.########", "##.#######", "###.######", "####.#####",
                                         "#####.####", "######.###", "#######.##", "########.#", "#########."};

// Looks at direct children only, so a dialog nested deeper would not be counted. The cast also
// accepts classes derived from T, and the bool it gives adds 0 or 1.
template <class T>
int countOn(engine::Node* scene) {
    int count = 0;
    for (engine::Node* child : scene->getChildren()) count += dynamic_cast<T*>(child) != nullptr;
    return count;
}

// Returns the first match in child order, or null when there is none, so tests that wait for a
// dialog poll this until it is non-null before they call into it. The scene keeps ownership of the
// result.
template <class T>
T* firstOn(engine::Node* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

// Shared setup for the end-of-game tests. They move scene time forward with advance, step and
// stepUntil, so where an expectation stands between two of these calls is part of what it checks.
class GameSceneGameEndTest : public GameSceneTest {
protected:
    /// A game whose board and tray leave no move: the tray reports it at once.
    GameScene* stuckGame() {
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed start is
        // passed on as null and the calling test asserts on it.
        GameScene* game = startGame();
        if (!game)
            return nullptr;
        // The board has to be set before the tray, because pieces are judged against the board as
        // it stands. "11" needs two free neighbours in a row, and each row of kStuck has a single
        // hole.
        setBoard(game, kStuck);
        setTray(game, {"11", "11", ""});
        return game;
    }
    // One cell without a freeze sprite is enough for false. A false result therefore means "not
    // completely frozen", not "no cell is frozen".
    static bool frozen(GameScene* game) {
        for (int i = 0; i < GameScene::kCellCount; ++i) {
            if (!game->getCell(i)->getFreezeSprite())
                return false;
        }
        return true;
    }
};

// An entry is an action with a hold in seconds. The hold delays the entry behind it, not its own
// action.
TEST_F(GameSceneGameEndTest, TheQueueStartsAtOnceHoldsAndWaitsForAnOpenEnd) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    std::vector<std::string> ran;
    game->queueAction([&ran] { ran.push_back("combo"); }, 0.6f);
    game->queueAction([&ran] { ran.push_back("dialog"); }, -1.0f);
    game->queueAction([&ran] { ran.push_back("after"); }, 0.6f);
    // Steps of 5 ms keep the checks close to the 0.6 s limit. "combo" has run by 0.015 s, the
    // queue still holds at 0.595 s, and "dialog" has run by 0.625 s.
    const float dt = 0.005f;
    advance(0.005f, dt);
    // Queueing does not run the action inside the call, and the first 5 ms do not run it either.
    EXPECT_TRUE(ran.empty());
    advance(0.01f, dt);
    EXPECT_EQ(ran, std::vector<std::string>{"combo"});
    advance(0.58f, dt);
    EXPECT_EQ(ran.size(), 1u) << "held for 0.6 s";
    advance(0.03f, dt);
    EXPECT_EQ(ran, (std::vector<std::string>{"combo", "dialog"}));
    advance(3.0f);
    EXPECT_EQ(ran.size(), 2u) << "a hold of -1 waits for whatever it started";
    // "combo" has left the queue. "dialog" stays in it while its open hold lasts, with "after"
    // waiting behind it.
    EXPECT_EQ(game->getActionQueue().size(), 2u);
}

TEST_F(GameSceneGameEndTest, NoMovesFreezesTheBoardThenOffersTheReviveOrEndsAsTheStoreSays) {
    struct Case {
        int reviveControl;
        bool offer;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.reviveControl);
        // The value must be in place before clearGameState, which reads it, and before the scene
        // is built.
        remote().set("revive_control", c.reviveControl);
        StateManager::shared()->clearGameState();  // reads the revive rule again
        GameScene* game = stuckGame();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->isNoMoves());
        EXPECT_TRUE(frozen(game));
        Shape* piece = game->getDrawer()->getShapeByIndex(0);
        // The touch lands on the piece itself, half its width in and 40 points up, so an empty
        // selection comes from the frozen board and not from a missed piece.
        dispatcher()->injectTouchBegan(1, piece->convertToWorldSpace({piece->getContentSize().width / 2, 40.0f}));
        dispatcher()->injectTouchEnded(1, {0.0f, 0.0f});
        EXPECT_EQ(game->getSelectedShape(), nullptr) << "the frozen board takes no touch";
        advance(1.1f);
        // The sum is 0 only if neither is showing. With the next check at 1.3 s, this places the
        // follow-up between 1.1 and 1.3 s after the freeze.
        EXPECT_EQ(countOn<ContinueDialog>(game) + countOn<NoMoves>(game), 0);
        advance(0.2f);
        // Both counts are checked in both rows, so the offer and the notice are shown to exclude
        // each other.
        EXPECT_EQ(countOn<ContinueDialog>(game), c.offer ? 1 : 0);
        EXPECT_EQ(countOn<NoMoves>(game), c.offer ? 0 : 1);
        if (!c.offer) {
            advance(2.5f);
            EXPECT_TRUE(game->isGameOver()) << "the notice ends the game when it reports";
        }
    }
}

TEST_F(GameSceneGameEndTest, ARevivalThawsDealsThreeSingleBlocksAndSaves) {
    GameScene* game = stuckGame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(stepUntil([game] { return firstOn<ContinueDialog>(game) != nullptr; }));
    // Drops the sounds recorded so far, so the count below covers just what the dismissal plays.
    engine::AudioEngine::recording()->clear();
    firstOn<ContinueDialog>(game)->dismiss(ContinueDialog::kRevived);
    // From here to the next advance no scene time passes: the flag, sound, count, event and
    // emptied queue are all effects of the dismiss call itself.
    EXPECT_FALSE(game->isNoMoves());
    EXPECT_EQ(plays(Sounds::kRevival), 1);
    EXPECT_EQ(StateManager::shared()->getSavedData()->continueCount, 1);
    EXPECT_EQ(countEvent("Game_revive_use"), 1);
    EXPECT_TRUE(game->getActionQueue().empty());
    // Gives the new pieces time to be dealt and the ice time to go. A single block fits any of the
    // ten holes on the diagonal, so the same board can be played again.
    advance(1.5f);
    std::vector<std::string> pieces;
    for (Shape* shape : game->getDrawer()->getAllShapes()) pieces.push_back(shape->getData().getRaw());
    EXPECT_EQ(pieces, (std::vector<std::string>{"1", "1", "1"}));
    // Cells are tested one by one, because frozen() would already be false with a single cell
    // thawed.
    for (int i = 0; i < GameScene::kCellCount; ++i) EXPECT_EQ(game->getCell(i)->getFreezeSprite(), nullptr);
    // The file holds the raised count, so the save came after the count grew.
    EXPECT_EQ(savedFile()["ctnm"], 1);
    EXPECT_FALSE(game->isGameOver());
}

TEST_F(GameSceneGameEndTest, DecliningTheReviveEndsTheGameWithoutASecondFreeze) {
    GameScene* game = stuckGame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(stepUntil([game] { return firstOn<ContinueDialog>(game) != nullptr; }));
    firstOn<ContinueDialog>(game)->dismiss(ContinueDialog::kClosed);
    // The flag is set within dismiss, before any step. The dialog gets up to 0.1 s to appear.
    EXPECT_TRUE(game->isGameOver());
    advance(0.1f);
    EXPECT_EQ(countOn<DoneDialog>(game), 1) << "the game-over dialog follows at once";
    EXPECT_EQ(countOn<NoMoves>(game), 0);
    EXPECT_EQ(countEvent("Game_done"), 1);
    EXPECT_FALSE(StateManager::shared()->hasSavedGame()) << "cleared as the dialog opens";
}

TEST_F(GameSceneGameEndTest, FinishedGamesAreCountedWithTheirMilestones) {
    struct Case {
        // Games finished before this one. The milestone is judged on the count after it, so 9
        // expects "Game_finish_10".
        int old;
        bool event;
    };
    java.handle(fenwa::kBridgeClass, "setFirebaseUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V");
    java.handle(fenwa::kAdsClass, "setGameLevel", "(I)V");
    // Counts 1, 10, 15, 30, 50, 100 and 300 send an event, while 11, 31, 102, 301 and 350 do not.
    // Neighbours such as 9 and 10 catch a check made on the old count.
    const Case cases[] = {{0, true},  {9, true},  {10, false},  {14, true},  {29, true},   {30, false},
                          {49, true}, {99, true}, {101, false}, {299, true}, {300, false}, {349, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        Settings::set(Settings::kFinishCount, c.old);
        // Drops the calls of earlier rows, so the single setGameLevel call expected below belongs
        // to this game.
        java.clear();
        GameScene* game = startGame();
        ASSERT_NE(game, nullptr);
        game->gameOver();
        const int finished = c.old + 1;
        EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), finished);
        EXPECT_EQ(countEvent("Game_finish_" + std::to_string(finished)), c.event ? 1 : 0);
        const auto property = java.callsOf("setFirebaseUserProperty");
        ASSERT_FALSE(property.empty());
        // The bridge records string arguments with their quotes and integers without, hence the
        // escaped quotes here and the plain number for setGameLevel.
        EXPECT_EQ(property.back().args,
                  (std::vector<std::string>{"\"max_lv\"", "\"" + std::to_string(finished) + "\""}));
        const auto level = java.callsOf("setGameLevel");
        ASSERT_EQ(level.size(), 1u);
        EXPECT_EQ(level[0].args[0], std::to_string(finished));
        EXPECT_EQ(lastEventParams("Game_done")["finish"], std::to_string(c.old)) << "sent before the count grows";
        game->gameOver();
        EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), finished) << "a second game over does nothing";
    }
}

TEST_F(GameSceneGameEndTest, GameOverShowsTheInterstitialUploadsAndSubmitsOnlyABeatenRecord) {
    testing_support::LoopbackServer server;
    useGameServer(server.baseUrl());
    server.on("POST", "/api/accountData/force", testing_support::LoopbackServer::Reply::with(200, "{}"));
    server.on("POST", "/api/user/ranking", testing_support::LoopbackServer::Reply::with(200, "{}"));
    const nlohmann::json account = {{"id", 5}, {"token", "tk"}, {"name", "Ann"}, {"type", 3}};
    const auto bytes = nlohmann::json::to_msgpack(account);
    // The account is stored as MessagePack, and it must be on disk before loadData reads it.
    ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), "guid"));
    AccountStore::shared()->loadData();
    remote().set("first_interstitial", 0);
    remote().set("done_ad_interval", 0);
    java.handle(fenwa::kAdsClass, "showAd", "(ILjava/lang/String;)V");

    struct Case {
        int score;
        bool submitted;
    };
    // 40 is below all four records set in the loop, 90 is above them.
    for (const Case& c : {Case{40, false}, Case{90, true}}) {
        SCOPED_TRACE(c.score);
        // Set again in each round, before the scene starts, so that one round's score cannot
        // change what the next one has to beat.
        setRecords(50, 80, 80, 80);
        java.clear();
        // The server's list keeps growing over both rounds, so this marks where the current round
        // begins. One request is due for the upload and a second for a beaten record.
        const std::size_t before = server.requests().size();
        GameScene* game = startGame();
        ASSERT_NE(game, nullptr);
        game->increaseScore(c.score);
        game->gameOver();
        const auto shows = java.callsOf("showAd");
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_EQ(shows[0].args[0], "1") << "the game-done interstitial";
        const std::size_t expected = before + (c.submitted ? 2 : 1);
        // Requests need real time as well as scene steps, so the poll sleeps 1 ms on each try.
        ASSERT_TRUE(stepUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return server.requests().size() >= expected;
        }));
        // Waiting on after the expected number has arrived lets a surplus request show up, which
        // the exact size check then catches.
        advance(0.5f);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), expected);
        int uploads = 0;
        int rankings = 0;
        for (std::size_t i = before; i < requests.size(); ++i) {
            uploads += requests[i].path == "/api/accountData/force";
            rankings += requests[i].path == "/api/user/ranking";
        }
        EXPECT_EQ(uploads, 1);
        EXPECT_EQ(rankings, c.submitted ? 1 : 0);
    }
}

TEST_F(GameSceneGameEndTest, ALevelUpDefersTheEndAndAParkedCoinDialogNoLongerStopsIt) {
    // The last move clears row 9 and column 9 over a coin block and reaches the next level; the two pieces
    // left (5 × 5) fit nowhere, and the coin-collect dialog is due at the same landing.
    remote().set("coin_interval", "0,1");
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    std::vector<std::string> board = kStuck;
    board[9] = "#########.";
    setBoard(game, board);
    // Index 90 is x 0 in row 9, as an index is 10 * y + x. The board's data and the cell are set
    // separately, and the cell is emptied before it takes the new value.
    game->getBoard().fill(90, 100);
    game->getCell(90)->empty();
    game->getCell(90)->fill(100);
    setTray(game, {"1", "11111-11111-11111-11111-11111", "11111-11111-11111-11111-11111"});
    ASSERT_FALSE(game->isNoMoves());
    LevelManager* levels = LevelManager::shared();
    // One point short of the next level, so the gain of the coming move is enough to reach it.
    levels->setExp(levels->getLevelUpNeedExp(levels->getLevel()) - 1);
    const int level = levels->getLevel();
    dropPiece(game, 0, 9, 9);
    advance(2.0f);
    ASSERT_EQ(levels->getLevel(), level + 1);
    LevelUpAnimation* levelUp = firstOn<LevelUpAnimation>(game);
    ASSERT_NE(levelUp, nullptr) << "the level-up shows";
    // The flag is already set although no sequence has begun: the level-up holds back what
    // follows, not the finding that no move is left.
    EXPECT_TRUE(game->isNoMoves());
    EXPECT_FALSE(frozen(game)) << "nothing happens while the level-up shows";
    EXPECT_EQ(game->getCoinCollectDialog(), nullptr);

    levelUp->dismiss();  // the display ends
    ASSERT_TRUE(stepUntil([game] { return frozen(game); }, 3.0f)) << "the no-moves sequence ran";
    EXPECT_NE(game->getCoinCollectDialog(), nullptr) << "and the coin-collect dialog after it";
    ASSERT_TRUE(stepUntil([game] { return firstOn<ContinueDialog>(game) != nullptr; }, 2.0f));
    firstOn<ContinueDialog>(game)->dismiss(ContinueDialog::kClosed);
    EXPECT_TRUE(game->isGameOver()) << "the game still ends";
}

TEST_F(GameSceneGameEndTest, TheTrayReportingTwiceStartsTheEndOnce) {
    GameScene* game = stuckGame();
    ASSERT_NE(game, nullptr);
    // The tray already reported once inside stuckGame. This call and the recheck below repeat the
    // report, and a second start would show as a second dialog or a further queue entry.
    game->onAllShapeDisabled();
    game->getDrawer()->updateAllShapeStatus();
    advance(3.0f);
    EXPECT_EQ(countOn<ContinueDialog>(game), 1);
    EXPECT_EQ(game->getActionQueue().size(), 1u);
}

TEST_F(GameSceneGameEndTest, QueuedComboEffectsPlayBeforeTheGameOverDialog) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    game->showScoreAnimation(40, 2, 1);
    game->showScoreAnimation(120, 3, 2);
    // Called while the effects are still queued, so the dialog has to line up behind them. The
    // effects start near 0 and 0.6 s and the dialog near 1.2 s, which the checks at 0.2, 0.8 and
    // 1.3 s enclose.
    game->gameOver();
    advance(0.2f);
    EXPECT_EQ(countOn<ComboStreakAnim>(game), 1);
    EXPECT_EQ(countOn<DoneDialog>(game), 0);
    advance(0.6f);
    EXPECT_EQ(countOn<ComboStreakAnim>(game), 2) << "0.6 s apart";
    EXPECT_EQ(countOn<DoneDialog>(game), 0);
    advance(0.5f);
    EXPECT_EQ(countOn<DoneDialog>(game), 1) << "after both effects";
}

TEST_F(GameSceneGameEndTest, ReplayFromTheGameOverDialogFallsAndRebuildsAFreshGame) {
    GameScene* game = stuckGame();
    ASSERT_NE(game, nullptr);
    // A score above 0 gives the later check for 0 a meaning.
    game->increaseScore(30);
    ASSERT_TRUE(stepUntil([game] { return firstOn<ContinueDialog>(game) != nullptr; }));
    firstOn<ContinueDialog>(game)->dismiss(ContinueDialog::kClosed);
    ASSERT_TRUE(stepUntil([game] { return firstOn<DoneDialog>(game) != nullptr; }));
    // Answer 1 asks for a replay. The reparented cells and the emptied tray are checked before any
    // step, so they are the call's direct result.
    firstOn<DoneDialog>(game)->notifyCallback(1);
    EXPECT_EQ(game->getCellContainer()->getParent(), game->getContent()) << "the cells fall from the content";
    EXPECT_TRUE(game->getDrawer()->getAllShapes().empty());
    advance(1.0f);
    EXPECT_EQ(GameScene::getCurrent(), game);
    // The new scene must differ from the old one and must exist, since a null current scene would
    // also differ. From here on the old pointer serves for comparison only.
    ASSERT_TRUE(stepUntil([game] { return GameScene::getCurrent() != game && GameScene::getCurrent(); }, 3.0f));
    step();
    GameScene* fresh = GameScene::getCurrent();
    EXPECT_EQ(running(), fresh);
    EXPECT_EQ(fresh->getScore(), 0);
    for (int i = 0; i < GameScene::kCellCount; ++i) EXPECT_FALSE(fresh->getBoard().isFilled(i)) << i;
    EXPECT_EQ(fresh->getDrawer()->getAllShapes().size(), 3u);
    const nlohmann::json file = savedFile();
    EXPECT_EQ(file["csc"], 0);
    for (const auto& filled : file["fid"]) EXPECT_FALSE(filled.get<bool>());
    // The replay adds nothing to the count: it still holds just the game that was declined.
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 1);
}

}  // namespace
