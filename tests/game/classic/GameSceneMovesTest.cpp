// One move of the classic game: the touch, the preview, the three kinds of release, scoring and clearing.
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "game/board/NewBestAnimation.h"
#include "meta/CoinManager.h"
#include "meta/LevelManager.h"
#include "tests/game/classic/GameSceneFixture.h"

namespace {

using classic_test::ClearRecord;
using classic_test::GameSceneTest;
using classic_test::RecordingGameScene;

// Ten rows of ten cells, where "." is free and "#" is filled. Character x of row y is cell 10 * y
// + x, so (2, 2) is cell 22.
const std::vector<std::string> kEmpty(10, "..........");

// Collects the direct children that are a T or derived from it, in child order. The pointers are
// not owning, so a test that needs a child after it leaves the scene has to hold a reference of
// its own.
template <class T>
std::vector<T*> childrenOf(engine::Node* node) {
    std::vector<T*> found;
    for (engine::Node* child : node->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    }
    return found;
}

// Shared setup for tests of single moves. Some use dropPiece for the whole move. Others send the
// touch themselves as began, moved and ended, with steps in between so that the scene can react
// before the next event.
class GameSceneMovesTest : public GameSceneTest {
protected:
    // Runs before the test body calls startGame, so the first pieces are already dealt under this
    // setting. A test may set the value again for itself.
    void SetUp() override {
        GameSceneTest::SetUp();
        // No coin cells in the pieces these tests deal.
        remote().set("coin_interval", "");
    }
    /// The world point at the middle of a tray piece.
    static engine::Vec2 middleOf(Shape* piece) {
        return piece->convertToWorldSpace({piece->getContentSize().width / 2, piece->getContentSize().height / 2});
    }
};

TEST_F(GameSceneMovesTest, TheBoardChangesAtReleaseTheCellsAtLandingAndTheFileAfterIt) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setTray(game, {"11", "1", "1"});
    // With false the call comes back before the piece lands, which lets the test see the board
    // already changed while the cells and the file are still old. (2, 2) and (3, 2) are cells 22
    // and 23.
    dropPiece(game, 0, 2, 2, false);
    EXPECT_TRUE(game->getBoard().isFilled(22));
    EXPECT_TRUE(game->getBoard().isFilled(23));
    EXPECT_FALSE(game->getCell(22)->isFilled()) << "the piece is still on its way";
    EXPECT_FALSE(savedFile()["fid"][22].get<bool>());
    advance(0.3f);
    EXPECT_TRUE(game->getCell(22)->isFilled());
    EXPECT_TRUE(game->getCell(23)->isFilled());
    EXPECT_EQ(game->getCell(22)->getDecor(), 1) << "the piece's decor";
    const nlohmann::json file = savedFile();
    EXPECT_TRUE(file["fid"][22].get<bool>());
    EXPECT_TRUE(file["fid"][23].get<bool>());
    // Nothing was cleared, so the two placed blocks score one point each.
    EXPECT_EQ(file["csc"], 2);
    EXPECT_EQ(file["shd"].size(), 2u) << "the two pieces left";
}

// Without a clear, the gain is the number of blocks times the score multiple, and the combo falls
// to 0. With a clear, the combo first grows by one and then multiplies the points for the lines,
// which are 10 for one, 20 for two and 60 for three. The placed blocks add nothing to a clear.
TEST_F(GameSceneMovesTest, AMoveScoresByItsLinesItsComboAndTheScoreMultiple) {
    // Row 9 and column 9 lack only their shared corner; rows 8 and 9 and column 9 lack the corner pair.
    const std::vector<std::string> oneRow = {"..........", "..........", "..........", "..........", "..........",
                                             "..........", "..........", "..........", "..........", "#########."};
    const std::vector<std::string> rowAndColumn = {".........#", ".........#", ".........#", ".........#",
                                                   ".........#", ".........#", ".........#", ".........#",
                                                   ".........#", "#########."};
    const std::vector<std::string> threeLines = {".........#", ".........#", ".........#", ".........#", ".........#",
                                                 ".........#", ".........#", ".........#", "#########.", "#########."};
    struct Case {
        const char* name;
        std::vector<std::string> board;
        const char* piece;
        // Where the piece goes, as column and row. For "1-1" at (9, 8) that means cells (9, 8) and
        // (9, 9).
        IVec2 at;
        // Level 1 leaves the gain as it is, level 3 triples it.
        int level;
        int comboBefore;
        // The combo before the move. A value of 2 makes the clear the third, so one line gives 10
        // * 3 = 30, and three lines on a combo of 1 give 60 * 2 = 120.
        int gain;
        int comboAfter;
    };
    const Case cases[] = {
        {"nothing cleared", kEmpty, "11", {0, 0}, 1, 3, 2, 0},
        {"nothing cleared, x3", kEmpty, "11", {0, 0}, 3, 0, 6, 0},
        {"one line, first clear", oneRow, "1", {9, 9}, 1, 0, 10, 1},
        {"one line, x3", oneRow, "1", {9, 9}, 3, 0, 30, 1},
        {"one line, third of a combo", oneRow, "1", {9, 9}, 1, 2, 30, 3},
        {"a row and a column", rowAndColumn, "1", {9, 9}, 1, 0, 20, 1},
        {"a row and a column, x3", rowAndColumn, "1", {9, 9}, 3, 0, 60, 1},
        {"three lines, second of a combo", threeLines, "1-1", {9, 8}, 1, 1, 120, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is set before the scene starts, and the experience goes back to 0 so that
        // gains from earlier rows do not add up to a level-up.
        LevelManager::shared()->setLevel(c.level);
        LevelManager::shared()->setExp(0);
        auto* game = startGame<RecordingGameScene>();
        ASSERT_NE(game, nullptr);
        setBoard(game, c.board);
        setTray(game, {c.piece, "1", "1"});
        // Set after the board and tray are ready and right before the move, so the move starts
        // from exactly this combo.
        game->setCombo(c.comboBefore);
        const int before = game->getScore();
        dropPiece(game, 0, c.at.x, c.at.y);
        EXPECT_EQ(game->getScore() - before, c.gain);
        EXPECT_EQ(game->getCombo(), c.comboAfter);
        advance(0.5f);
    }
}

TEST_F(GameSceneMovesTest, ScoreThresholdsAreReportedOnlyWhileTheBestIsBelowThem) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    // One call goes from 0 to 320 and passes both 100 and 300, so the thresholds cannot be handled
    // as one per move.
    game->increaseScore(320);
    EXPECT_EQ(countEvent("Game_score_100"), 1);
    EXPECT_EQ(countEvent("Game_score_300"), 1) << "several thresholds in one move";
    EXPECT_EQ(countEvent("Game_score_500"), 0);
    EXPECT_EQ(StateManager::shared()->getBestOfAllTime(), 320);

    GameScene* next = startGame();
    ASSERT_NE(next, nullptr);
    // Raised after the scene has started, so the check has to use the current best. Of the
    // thresholds below 600, just 500 lies above 350. The events of the first game are still
    // counted, which is why 100 and 300 stay at 1.
    StateManager::shared()->getSavedData()->highScore = 350;
    next->increaseScore(600);
    EXPECT_EQ(countEvent("Game_score_100"), 1) << "the best had passed it";
    EXPECT_EQ(countEvent("Game_score_300"), 1);
    EXPECT_EQ(countEvent("Game_score_500"), 1);
}

TEST_F(GameSceneMovesTest, TheNewBestBannerShowsOnlyWhenAMoveCrossesARecord) {
    // Today's best is 50 and the other three records are 80. The score then runs through 40, 50,
    // 55, 60 and 90.
    setRecords(50, 80, 80, 80);
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    game->increaseScore(40);
    EXPECT_TRUE(childrenOf<NewBestAnimation>(game).empty());
    game->increaseScore(10);
    EXPECT_TRUE(childrenOf<NewBestAnimation>(game).empty()) << "equal to today's best beats nothing";
    game->increaseScore(5);
    ASSERT_EQ(childrenOf<NewBestAnimation>(game).size(), 1u) << "today's 50 is beaten";
    EXPECT_EQ(childrenOf<NewBestAnimation>(game)[0]->getLocalZOrder(), 40);
    game->increaseScore(5);
    EXPECT_EQ(childrenOf<NewBestAnimation>(game).size(), 1u) << "60 beats no further record";
    game->increaseScore(30);
    // 90 passes three records of 80 at once, yet just one banner is added.
    EXPECT_EQ(childrenOf<NewBestAnimation>(game).size(), 2u) << "the week's 80";
}

TEST_F(GameSceneMovesTest, APieceOverTheFreeHolderIsParkedAndCounted) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setTray(game, {"111", "1", "1"});
    Shape* piece = game->getDrawer()->getShapeByIndex(0);
    const engine::Vec2 grab = middleOf(piece);
    dispatcher()->injectTouchBegan(1, grab);
    // The lifted piece needs a moment to reach its place above the finger. Block positions read
    // before that would give a wrong offset below.
    advance(0.1f);
    const engine::Vec2 holder = game->getDrawer()->getShapeWorldPosition(Drawer::kHolderIndex);
    // Block 1 is the middle one of "111". The piece follows the finger, so moving the finger by
    // holder minus block puts that block on the holder.
    const engine::Vec2 blocks = piece->getBlockPositions()[1];
    dispatcher()->injectTouchMoved(1, grab + (holder - blocks));
    step();
    EXPECT_TRUE(game->getHolderFrame()->isVisible()) << "the holder lights up under the piece";
    dispatcher()->injectTouchEnded(1, grab + (holder - blocks));
    step();
    EXPECT_FALSE(game->getHolderFrame()->isVisible());
    // The holder has the very same Shape object, not a copy made for it.
    EXPECT_EQ(game->getDrawer()->getHolder(), piece);
    EXPECT_EQ(StateManager::shared()->getSavedData()->holderUseCount, 1);
    EXPECT_EQ(lastEventParams("Game_holder_use"), nlohmann::json({{"finish", "0"}, {"time", 1}}));
    // Parking is not a placement, so the board has to stay empty.
    for (int i = 0; i < GameScene::kCellCount; ++i) EXPECT_FALSE(game->getBoard().isFilled(i));
}

TEST_F(GameSceneMovesTest, APieceReleasedWhereItCannotGoReturnsToItsSlot) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setTray(game, {"111", "1", "1"});
    Shape* piece = game->getDrawer()->getShapeByIndex(0);
    const engine::Vec2 home = piece->getHomePosition();
    // A release at a point that gives the piece neither a place on the board nor the holder.
    drag(middleOf(piece), {40.0f, 1300.0f});
    EXPECT_EQ(game->getSelectedShape(), nullptr);
    // Time for the way back. After it the piece must stand on its home position itself, not just
    // near it.
    advance(0.5f);
    EXPECT_EQ(game->getDrawer()->getShapeByIndex(0), piece);
    EXPECT_FLOAT_EQ(piece->getPositionX(), home.x);
    EXPECT_FLOAT_EQ(piece->getPositionY(), home.y);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(countEvent("Game_holder_use"), 0);
}

TEST_F(GameSceneMovesTest, InRotateModeOnlyAHoldOrADragRightOrUpLiftsAPiece) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    // The first piece is not symmetric, so each quarter turn gives a different shape.
    setTray(game, {"10-10-11", "11", "1"});
    game->toggleRotateMode();
    ASSERT_TRUE(game->getDrawer()->isRotateMode());
    Shape* piece = game->getDrawer()->getShapeByIndex(0);
    const engine::Vec2 grab = middleOf(piece);

    // Left and down, however far, within the hold's time.
    dispatcher()->injectTouchBegan(1, grab);
    // Together with the three steps in the loop this stays below the 0.2 s hold, so a lift here
    // could come only from the movement.
    step();
    for (const engine::Vec2& to :
         {grab + engine::Vec2(-20, 0), grab + engine::Vec2(-20, -30), grab + engine::Vec2(-60, -60)}) {
        dispatcher()->injectTouchMoved(1, to);
        step();
        EXPECT_EQ(game->getSelectedShape(), nullptr);
    }
    // Even a cancelled touch counts as a tap when the piece was not lifted, so the rotation goes
    // from 0 to 1.
    dispatcher()->injectTouchCancelled(1, grab + engine::Vec2(-60, -60));
    advance(0.3f);
    EXPECT_EQ(game->getSelectedShape(), nullptr);
    EXPECT_EQ(piece->getData().getRotation(), 1) << "a touch that never lifted is a tap";

    // A hold of 0.2 s.
    dispatcher()->injectTouchBegan(1, grab);
    // 0.15 s is short of the hold and the 0.1 s after it passes it, so the lift is pinned between
    // the two.
    advance(0.15f);
    EXPECT_EQ(game->getSelectedShape(), nullptr);
    advance(0.1f);
    EXPECT_EQ(game->getSelectedShape(), piece);
    dispatcher()->injectTouchEnded(1, grab);
    // The piece has to be back in its slot before the next touch starts at the same point.
    advance(0.5f);

    // A move of more than 5 points right.
    dispatcher()->injectTouchBegan(1, grab);
    step();
    // 6 points is just past the limit of 5, and the single step before it rules out the hold as
    // the cause.
    dispatcher()->injectTouchMoved(1, grab + engine::Vec2(6, 0));
    step();
    EXPECT_EQ(game->getSelectedShape(), piece);
    dispatcher()->injectTouchEnded(1, grab + engine::Vec2(6, 0));
    advance(0.5f);
    // Covers both lifts above, the one by holding and the one by dragging: the rotation is still
    // the 1 left by the first tap.
    EXPECT_EQ(piece->getData().getRotation(), 1) << "lifting never turns";

    // A tap turns it.
    tap(grab);
    EXPECT_EQ(piece->getData().getRotation(), 2);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), 2) << "a turn alone spends nothing";
}

TEST_F(GameSceneMovesTest, ThePieceThatFitsOnlyOnceShowsWhereItGoes) {
    // The free cells are (4, 4) and (5, 4), so "11" has exactly one place.
    const std::vector<std::string> oneGap = {"##########", "##########", "##########", "##########", "####..####",
                                             "##########", "##########", "##########", "##########", "##########"};
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setBoard(game, oneGap);
    setTray(game, {"11", "1", "1"});
    dispatcher()->injectTouchBegan(1, middleOf(game->getDrawer()->getShapeByIndex(0)));
    advance(0.1f);
    int shown = 0;
    // An entry may be null or hidden, and both mean that no hint is shown there.
    for (engine::NineSliceSprite* hint : game->getHintSprites()) {
        if (!hint || !hint->isVisible())
            continue;
        ++shown;
        // A hint's position is relative to the cell container, while the metrics expect a world
        // point, so it is converted before the cell is looked up.
        const IVec2 cell =
            game->getMetrics().getCellIndex(game->getCellContainer()->convertToWorldSpace(hint->getPosition()));
        EXPECT_EQ(cell.y, 4);
        EXPECT_TRUE(cell.x == 4 || cell.x == 5) << cell.x;
    }
    EXPECT_EQ(shown, 2);
    // Releasing away from the board sends the piece back and ends touch 1, which is used again
    // below. The hints must go with it.
    dispatcher()->injectTouchEnded(1, {40.0f, 1300.0f});
    step();
    for (engine::NineSliceSprite* hint : game->getHintSprites()) EXPECT_TRUE(!hint || !hint->isVisible());

    // Two places: no hint.
    dispatcher()->injectTouchBegan(1, middleOf(game->getDrawer()->getShapeByIndex(1)));
    advance(0.1f);
    for (engine::NineSliceSprite* hint : game->getHintSprites()) EXPECT_TRUE(!hint || !hint->isVisible());
    dispatcher()->injectTouchEnded(1, {40.0f, 1300.0f});
    step();
}

TEST_F(GameSceneMovesTest, TheDraggedPieceShowsItsShadowsAndTheLinesItWouldClear) {
    const std::vector<std::string> almostRow = {"..........", "..........", "..........", "..........", "..........",
                                                "..........", "..........", "..........", "..........", "########.."};
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    setBoard(game, almostRow);
    setTray(game, {"11", "1", "1"});
    Shape* piece = game->getDrawer()->getShapeByIndex(0);
    const engine::Vec2 grab = middleOf(piece);
    dispatcher()->injectTouchBegan(1, grab);
    advance(0.1f);
    // The lifted piece's anchor stands some way off from the finger. Taking that distance from the
    // centre of (8, 9) gives the finger position that puts the anchor on this cell.
    const engine::Vec2 target = game->getMetrics().getCellCenter({8, 9}) - (piece->getShapeAnchorPos() - grab);
    dispatcher()->injectTouchMoved(1, target);
    step();
    int visible = 0;
    // One visible shadow is expected for each of the two blocks.
    for (engine::Sprite* shadow : game->getShadows()) visible += shadow->isVisible();
    EXPECT_EQ(visible, 2);
    // Cells 90 to 97 are the filled part of row 9. The piece would fill 98 and 99 and so complete
    // the row. Cell 80, in the row next to it, shows that the highlight keeps to the line.
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(game->getCell(90 + x)->isHighlighted()) << x;
    EXPECT_FALSE(game->getCell(80)->isHighlighted());
    // Moving off the row without letting go must take the highlight back, or cells would stay lit
    // for a clear that no longer applies.
    dispatcher()->injectTouchMoved(1, target + engine::Vec2(0, 300));
    step();
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(game->getCell(90 + x)->isHighlighted()) << x;
    dispatcher()->injectTouchEnded(1, target + engine::Vec2(0, 300));
    step();
}

TEST_F(GameSceneMovesTest, ASingleLineShowsItsPointsBesideTheLine) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        IVec2 at;
        engine::Vec2 expected;  // from the metrics
    };
    const Metrics metrics;
    const std::vector<std::string> row3 = {"..........", "..........", "..........", "#########.", "..........",
                                           "..........", "..........", "..........", "..........", ".........."};
    // Column 0 is full except at row 6, where the single block goes. Column 9 is built the same
    // way with its gap at row 2.
    std::vector<std::string> column0(10, "#.........");
    column0[6] = "..........";
    std::vector<std::string> column9(10, ".........#");
    column9[2] = "..........";
    // The points sit near the middle of the line, 35 points along from cell 4 of its ten. For the
    // edge columns they are also moved inwards, by 20 to the right at column 0 and by 24 to the
    // left at column 9.
    const Case cases[] = {
        {"row 3", row3, {9, 3}, metrics.getCellCenter({4, 3}) + engine::Vec2(35, 0)},
        {"column 0", column0, {0, 6}, metrics.getCellCenter({0, 4}) + engine::Vec2(20, -35)},
        {"column 9", column9, {9, 2}, metrics.getCellCenter({9, 4}) + engine::Vec2(-24, -35)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* game = startGame();
        ASSERT_NE(game, nullptr);
        setBoard(game, c.board);
        setTray(game, {"1", "1", "1"});
        // Forgets the sounds of earlier rows, so exactly one clearing sound is expected for this
        // move.
        engine::AudioEngine::recording()->clear();
        dropPiece(game, 0, c.at.x, c.at.y, false);
        // Holds a reference, because the label is asked for its parent after it has been taken off
        // the scene.
        engine::RefPtr<engine::Label> points;
        for (engine::Label* label : childrenOf<engine::Label>(game)) {
            // The label is found by its text: one line as the first clear at a multiple of 1 is
            // worth 10.
            if (label->getString() == "+10")
                points = label;
        }
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->getLocalZOrder(), 10);
        EXPECT_NEAR(points->getPositionX(), c.expected.x, 0.01f);
        EXPECT_NEAR(points->getPositionY(), c.expected.y, 0.01f);
        EXPECT_EQ(plays(Sounds::kFillRow), 1);
        advance(2.0f);
        EXPECT_EQ(points->getParent(), nullptr) << "the action file removes it";
    }
}

TEST_F(GameSceneMovesTest, ClearedLinesRunTheirCellsInOrderAndACrossingCellOnce) {
    // Row 9 lacks (4, 9) and column 5 lacks (5, 8); the coin block sits where they cross, at (5, 9).
    std::vector<std::string> board(8, ".....#....");
    board.push_back("..........");
    board.push_back("####.#####");
    remote().set("coin_interval", "");  // the blocks pay at once
    auto* game = startGame<RecordingGameScene>();
    ASSERT_NE(game, nullptr);
    setBoard(game, board, 2);
    // Cell 95 is (5, 9). The value goes into both the board's data and the cell, since setBoard
    // has already filled them with ordinary blocks.
    game->getBoard().fill(95, 100);
    game->getCell(95)->empty();
    game->getCell(95)->fill(100);
    // Placed at (4, 8), "01-10" covers (5, 8) and (4, 9), the two gaps, so row 9 and column 5 are
    // completed by one move.
    setTray(game, {"01-10", "11", "11"});
    const int coins = CoinManager::shared()->getCount(VirtualItemType::Coins);
    const int vibrations = javaSide()->getVibrationCount();
    // Leaves just the clears of the coming move to compare.
    game->clears.clear();
    dropPiece(game, 0, 4, 8);
    advance(0.3f);
    std::vector<ClearRecord> expected;
    for (int x = 0; x < 10; ++x) expected.push_back({90 + x, x, 1});
    // Stops at row 8 because cell 95 was already cleared as place 5 of row 9. That makes 10 + 9 =
    // 19 records for 20 places on the two lines.
    for (int y = 0; y < 9; ++y) expected.push_back({5 + 10 * y, y, 1});
    EXPECT_EQ(game->clears, expected) << "the row first, each cell at its place on the line";
    // Checked 0.3 s after the drop, before the spin coin arrives, whose own vibration would
    // otherwise be counted here too.
    EXPECT_EQ(javaSide()->getVibrationCount(), vibrations + 1) << "two lines vibrate";
    advance(1.0f);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), coins + 2) << "one coin block pays two";
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::SpinCoin), 1) << "and flies one spin coin";

    // One line alone does not vibrate.
    setBoard(game, {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
                    "..........", "..........", "########.."});
    setTray(game, {"11", "", ""});
    // The pair fills (8, 9) and (9, 9) and completes row 9 alone. The total of 2 is one vibration
    // for the earlier double clear and one for the spin coin.
    dropPiece(game, 0, 8, 9);
    advance(0.3f);
    EXPECT_EQ(javaSide()->getVibrationCount(), vibrations + 2) << "the spin coin's arrival vibrated once, the line not";
}

}  // namespace
