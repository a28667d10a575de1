/*
 * Checks a ten by ten board whose filled cells are held as bits: filling and emptying cells,
 * clearing full rows and columns, deciding whether a piece fits, and marking the lines a placement
 * would complete. Hand-made boards pin the edge cases, with cells numbered x + 10 * y. A
 * randomized test then compares the board's answers with slow reference functions that read one
 * cell at a time and use no masks of their own.
 */
#include "game/board/FillData.h"

#include "game/board/ShapeData.h"
#include "tests/game/board/BoardTestHelpers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using board_test::boardFromRows;

// Plain cell-by-cell references for the word-level tests.
bool referenceFitsAt(const FillData& board, int x, int y, const ShapeData& piece) {
    // The origin is checked apart from the extent below, because a piece of width 0 skips that
    // second check and must still be refused off the board.
    if (x < 0 || x > 9 || y < 0 || y > 9)
        return false;
    // The sum may equal 10: a piece 2 wide at x = 8 covers columns 8 and 9 and passes, while at x
    // = 9 the sum is 11 and it is refused. The whole grid counts here, including its empty cells.
    if (piece.getWidth() >= 1 && (x + piece.getWidth() > 10 || y + piece.getHeight() > 10))
        return false;
    for (int r = 0; r < piece.getHeight(); ++r) {
        for (int c = 0; c < piece.getWidth(); ++c) {
            // Only the piece's set cells can collide, so a filled board cell under a gap in the
            // piece is allowed. The checks above keep the index between 0 and 99.
            if (piece.getValue(c, r) && board.isFilled(x + c + 10 * (y + r)))
                return false;
        }
    }
    return true;
}

// Tries all 100 origins and stops at the first that fits. The scan order cannot change the answer,
// since only the existence of a position is reported.
bool referenceFitsAnywhere(const FillData& board, const ShapeData& piece) {
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            if (referenceFitsAt(board, x, y, piece))
                return true;
        }
    }
    return false;
}

// Unpacks the bits into one bool per cell, so that the line references below need no shifts. Cell
// (3, 4) lands at index 43.
std::vector<bool> cellsOf(const BoardBits& bits) {
    std::vector<bool> cells(100);
    for (int i = 0; i < 100; ++i) cells[i] = bits.testCell(i);
    return cells;
}

bool referenceRowFull(const std::vector<bool>& cells, int row) {
    for (int x = 0; x < 10; ++x) {
        if (!cells[x + 10 * row])
            return false;
    }
    return true;
}

bool referenceColumnFull(const std::vector<bool>& cells, int column) {
    for (int y = 0; y < 10; ++y) {
        if (!cells[column + 10 * y])
            return false;
    }
    return true;
}

// Each bool adds 0 or 1, so a full row and a full column that cross count as two lines although
// they share a cell.
int referenceLineCount(const BoardBits& bits) {
    const auto cells = cellsOf(bits);
    int lines = 0;
    for (int k = 0; k < 10; ++k) lines += referenceRowFull(cells, k) + referenceColumnFull(cells, k);
    return lines;
}

// Every line is judged on the untouched copy in cells, while the result is built in out. Clearing
// in place would break a full column as soon as a row crossing it was removed.
BoardBits referenceClear(const BoardBits& bits) {
    const auto cells = cellsOf(bits);
    BoardBits out;
    for (int i = 0; i < 100; ++i) {
        // For i = 43 this asks about row 4 and column 3; the cell survives only if neither is
        // full.
        if (cells[i] && !referenceRowFull(cells, i / 10) && !referenceColumnFull(cells, i % 10))
            out.setCell(i);
    }
    return out;
}

TEST(FillDataTest, EmptyBoard) {
    FillData board;
    std::vector<int> rows;
    std::vector<int> columns;
    EXPECT_EQ(board.getBlank(), 100);
    EXPECT_EQ(board.checkFillNum(board.getFillBit()), 0);
    EXPECT_EQ(board.clearCompletedUnit(rows, columns), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(columns.empty());
    EXPECT_TRUE(board.canPlaceShape(ShapeData("11111-11111-11111-11111-11111")));
}

TEST(FillDataTest, FillAndEmptyIgnoreCellsOffTheBoard) {
    FillData board;
    board.fill(100, 3);
    board.fill(-1, 3);
    // The coordinates have to be checked before they become an index: (10, 0) would give 10, which
    // is the valid cell (0, 1).
    board.fill(IVec2(10, 0), 3);
    board.fill(IVec2(0, -1), 3);
    board.empty(100);
    board.empty(-1, 0);
    EXPECT_EQ(board.getBlank(), 100);
    EXPECT_TRUE(board.getFillBit().none());

    board.fill(IVec2(3, 4), 2);
    EXPECT_TRUE(board.isFilled(43));
    EXPECT_EQ(board.getValue(43), 2);
    // Cell 43 sits at bit 99 - 43 = 56. Cell 0 therefore has the highest bit in use, and a right
    // shift moves a mask towards later cells.
    EXPECT_TRUE(board.getFillBit().testBit(99 - 43));
    board.empty(3, 4);
    EXPECT_FALSE(board.isFilled(43));
    EXPECT_EQ(board.getValue(43), 0);
    EXPECT_TRUE(board.getFillBit().none());
}

TEST(FillDataTest, ClearsRowAndColumnTogetherKeepingValues) {
    FillData board;
    for (int k = 0; k < 10; ++k) {
        board.fill(k, 2);       // row 0
        board.fill(10 * k, 3);  // column 0; cell 0 ends with 3
    }
    board.fill(55, 4);
    std::vector<int> rows{7};  // appended to, not replaced
    std::vector<int> columns;
    // Ten cells in the row and ten in the column share cell 0, so 19 are removed and only cell 55
    // stays filled.
    EXPECT_EQ(board.clearCompletedUnit(rows, columns), 19);
    EXPECT_EQ(rows, (std::vector<int>{7, 0}));
    EXPECT_EQ(columns, (std::vector<int>{0}));
    EXPECT_EQ(board.getBlank(), 99);
    EXPECT_TRUE(board.isFilled(55));
    EXPECT_FALSE(board.isFilled(0));
    // Clearing a line drops the fill bits but leaves the values, unlike empty(), which sets the
    // value back to 0. A value alone therefore does not tell whether a cell is filled.
    EXPECT_EQ(board.getValue(0), 3);
    EXPECT_EQ(board.getValue(5), 2);
    EXPECT_EQ(board.getValue(90), 3);
    EXPECT_EQ(board.getFillBit(), BoardBits::cell(55));
}

TEST(FillDataTest, ClearsSeveralLinesInOrder) {
    FillData board = boardFromRows({
        "##########",
        ".#..#....#",
        "##########",
        ".#..#....#",
        ".#..#....#",
        ".#..#....#",
        ".#..#....#",
        ".#..#....#",
        ".#..#....#",
        ".#..#....#",
    });
    std::vector<int> rows;
    std::vector<int> columns;
    EXPECT_EQ(board.checkFillNum(board.getFillBit()), 5);
    // Two rows and three columns cross in 2 * 3 = 6 cells, each counted once, which gives 44. Both
    // lists come back in ascending order.
    EXPECT_EQ(board.clearCompletedUnit(rows, columns), 20 + 30 - 6);
    EXPECT_EQ(rows, (std::vector<int>{0, 2}));
    EXPECT_EQ(columns, (std::vector<int>{1, 4, 9}));
    EXPECT_EQ(board.getBlank(), 100);
}

TEST(FillDataTest, PlacementNeedsTheWholeGridOnTheBoard) {
    FillData board;
    const ShapeData gapRight("10-10");  // an empty last column
    EXPECT_TRUE(board.canPlaceShape(8, 0, gapRight));
    EXPECT_FALSE(board.canPlaceShape(9, 0, gapRight));  // its blocks would be on column 9, its grid is not
    // The dash starts a new row, so this piece is 2 high and would reach y = 11.
    EXPECT_FALSE(board.canPlaceShape(0, 9, ShapeData("1-1")));
    EXPECT_FALSE(board.canPlaceShape(-1, 0, ShapeData("1")));
    EXPECT_FALSE(board.canPlaceShape(0, 10, ShapeData("1")));
    EXPECT_TRUE(board.canPlaceShape(9, 9, ShapeData("1")));
    EXPECT_FALSE(board.canPlaceShape(ShapeData("11111111111")));

    board.fill(IVec2(5, 5), 1);
    // At (4, 4) the lower right cell of a 2 by 2 grid falls on the filled (5, 5). The first piece
    // has a block there; the second has a gap and passes.
    EXPECT_FALSE(board.canPlaceShape(4, 4, ShapeData("11-11")));
    EXPECT_TRUE(board.canPlaceShape(4, 4, ShapeData("10-10")));
}

TEST(FillDataTest, SingleCellFitsExactlyWhenABlankRemains) {
    FillData board = board_test::fullBoard();
    EXPECT_FALSE(board.canPlaceShape(ShapeData("1")));
    // With a single blank cell there is no blank neighbour, so one block fits and two do not.
    board.empty(77);
    EXPECT_EQ(board.getBlank(), 1);
    EXPECT_TRUE(board.canPlaceShape(ShapeData("1")));
    EXPECT_FALSE(board.canPlaceShape(ShapeData("11")));
}

TEST(FillDataTest, HintsMarkTheLinesAPlacementWouldComplete) {
    FillData board = boardFromRows({
        "#########.",
        ".........#",
        ".........#",
        ".........#",
        ".........#",
        ".........#",
        ".........#",
        ".........#",
        ".........#",
        ".........#",
    });
    board.fillClearHintFlags(IVec2(9, 0), ShapeData("1"));
    // The block at (9, 0) completes row 0 and column 9, so exactly those 19 cells are hinted.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(board.getHintFlag(i), i < 10 || i % 10 == 9) << i;
    }
    // A placement that completes nothing resets the previous hints.
    board.fillClearHintFlags(IVec2(0, 5), ShapeData("1"));
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(board.getHintFlag(i));
    // An overhanging position is refused and leaves the flags as they were.
    board.fillClearHintFlags(IVec2(9, 0), ShapeData("1"));
    board.fillClearHintFlags(IVec2(9, 0), ShapeData("11"));
    // Cell 0 was hinted by the accepted call just before the refused one, so a reset on refusal
    // would show here.
    EXPECT_TRUE(board.getHintFlag(0));
    board.fillClearHintFlags(IVec2(-1, 0), ShapeData("1"));
    EXPECT_TRUE(board.getHintFlag(0));
}

TEST(FillDataTest, MaxClearLineCountCountsOnlyPlacementsThatClearTheWholePiece) {
    FillData board;
    for (int x = 0; x < 10; ++x) {
        if (x != 3)
            board.fill(IVec2(x, 4), 1);
    }
    EXPECT_EQ(board.calculateMaxClearLineCount(ShapeData("1")), 1);
    // A vertical pair can fill the gap at (3, 4) and complete row 4, but its other cell at (3, 3)
    // or (3, 5) would stay on the board, so the placement does not count.
    EXPECT_EQ(board.calculateMaxClearLineCount(ShapeData("1-1")), 0);

    FillData cross = boardFromRows({
        "...#......",
        "...#......",
        "...#......",
        "...#......",
        "###.######",
        "...#......",
        "...#......",
        "...#......",
        "...#......",
        "...#......",
    });
    // The one gap lies where row 4 and column 3 cross, so a single block completes both. The
    // eleven-wide piece fits nowhere and yields 0.
    EXPECT_EQ(cross.calculateMaxClearLineCount(ShapeData("1")), 2);
    EXPECT_EQ(cross.calculateMaxClearLineCount(ShapeData("11111111111")), 0);
}

TEST(FillDataTest, ContainsIndex) {
    EXPECT_TRUE(containsIndex({{1, 2}, {3, 4}}, 3, 4));
    // The pair is ordered: {3, 4} does not match 4, 3.
    EXPECT_FALSE(containsIndex({{1, 2}, {3, 4}}, 4, 3));
    EXPECT_FALSE(containsIndex({}, 0, 0));
}

TEST(FillDataTest, FirstPositionsTriedBeforeTheMasksAnswerAsTheReference) {
    // The first positions are tried before the masks; where they are blocked, or are all there is, the
    // answer must not change.
    struct Case {
        std::vector<int> filled;
        std::string piece;
        bool fits;
    };
    const std::string fullBoard =
        "1111111111-1111111111-1111111111-1111111111-1111111111-1111111111-1111111111-1111111111-1111111111-1111111111";
    const std::string nineRows =
        "1111111111-1111111111-1111111111-1111111111-1111111111-1111111111-1111111111-1111111111-1111111111";
    const std::vector<Case> cases = {
        {{}, "11111-11111-11111-11111-11111", true},
        {{0}, "1", true},                                      // the second position
        {{0, 1}, "1", true},                                   // the masks find the third
        {{1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, "11-11", true},  // every position of the top two rows blocked
        {{}, fullBoard, true},
        {{0}, fullBoard, false},  // the only position
        {{99}, nineRows, true},   // the first of two
        {{0}, nineRows, true},    // the second of two
        {{0, 99}, nineRows, false},
        {{55}, "111111-111111-111111-111111-111111-111111", false},  // each of the 25 positions covers it
        {{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}, "111111", false},  // a full column splits every row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        FillData board;
        for (int cell : c.filled) board.fill(cell, 1);
        const ShapeData piece(c.piece);
        // The table's expectation is first checked against the reference, so that a wrong entry is
        // told apart from a wrong answer by the board.
        EXPECT_EQ(referenceFitsAnywhere(board, piece), c.fits);
        EXPECT_EQ(board.canPlaceShape(piece), c.fits);
    }
}

TEST(FillDataTest, WordTestsAgreeWithCellByCellReference) {
    const std::vector<std::string> pieces = {
        "1",     "11",        "1-1",         "111",         "1-1-1",    "11-10",   "01-11",
        "11-11", "1111",      "1-1-1-1",     "111-010",     "10-11-01", "011-110", "111-111-111",
        "11111", "1-1-1-1-1", "111-100-100", "001-001-111", "10-10",    "1-11",    "",
    };
    // The fixed seed makes a failing round come back on each run.
    std::mt19937 random(20260115u);
    for (int round = 0; round < 3000; ++round) {
        FillData board;
        // A density of 0 leaves the board empty and 100 fills it completely, since the draw below
        // is at most 99.
        const int density = static_cast<int>(random() % 101);
        for (int i = 0; i < 100; ++i) {
            if (static_cast<int>(random() % 100) < density)
                board.fill(i, 1);
        }
        ShapeData piece(pieces[random() % pieces.size()]);
        const int turns = static_cast<int>(random() % 4);
        for (int t = 0; t < turns; ++t) piece.rotate();
        SCOPED_TRACE("round " + std::to_string(round) + " piece " + piece.getRaw());

        ASSERT_EQ(board.canPlaceShape(piece), referenceFitsAnywhere(board, piece));
        // Gives -1 to 10, one step beyond the board on either side, so that refused origins are
        // drawn too.
        const int x = static_cast<int>(random() % 12) - 1;
        const int y = static_cast<int>(random() % 12) - 1;
        ASSERT_EQ(board.canPlaceShape(x, y, piece), referenceFitsAt(board, x, y, piece)) << x << "," << y;

        // Lines of arbitrary sets, not only of boards reachable in play.
        BoardBits bits = board.getFillBit();
        for (int k = 0; k < 10; ++k) {
            // Shifting by 10 * k moves the top row to row k, and shifting by k moves the left
            // column to column k. Each line is added with a chance of one in four, so crossing
            // full lines turn up often.
            if (random() % 4 == 0)
                bits |= kTopRowMask >> (10 * k);
            if (random() % 4 == 0)
                bits |= kLeftColumnMask >> k;
        }
        ASSERT_EQ(board.checkFillNum(bits), referenceLineCount(bits));
        ASSERT_EQ(board.clearFill(bits), referenceClear(bits));
        ASSERT_EQ(board.getClearFill(bits), referenceClear(bits));
    }
}

}  // namespace
