/*
 * Checks the 100-bit board mask BoardBits and the piece model ShapeData built on it. A cells
 * string such as "10-11-01" is parsed into a grid of rows, turning changes that grid, and the mask
 * follows from it with the top-left cell on the highest bit, ready to be shifted to a board
 * position. The tests compare grids and masks in readable form through two small helpers. Parsing
 * accepts uneven or oversized strings without failing, while isValidCells() is the separate,
 * stricter test for strings that come from a save.
 */
#include "game/board/ShapeData.h"

#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace {

/// The grid as rows of '0' and '1', for comparisons that read like the cells strings.
std::vector<std::string> rowsOf(const ShapeData& shape) {
    std::vector<std::string> rows;
    for (int r = 0; r < shape.getHeight(); ++r) {
        std::string row;
        for (int c = 0; c < shape.getWidth(); ++c) row += shape.getValue(c, r) ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

// Goes from bit 99 down, so the result lists cells in reading order, left to right and then top to
// bottom.
std::vector<int> setBits(const BoardBits& bits) {
    std::vector<int> out;
    for (int bit = 99; bit >= 0; --bit) {
        if (bits.testBit(bit))
            out.push_back(bit);
    }
    return out;
}

TEST(BoardBitsTest, CellIndexIsBitNinetyNineMinusIndex) {
    EXPECT_TRUE(BoardBits::cell(0).testBit(99));
    EXPECT_TRUE(BoardBits::cell(99).testBit(0));
    // The low word holds bits 0 to 63, so bit 99 is bit 99 − 64 = 35 of the high word.
    EXPECT_EQ(BoardBits::cell(0).highWord(), 1ull << 35);
    EXPECT_EQ(BoardBits::cell(99).lowWord(), 1ull);
    // Moving a mask towards the low bits by x + 10·y moves it to (x, y); a carry past column 9 wraps.
    EXPECT_EQ(BoardBits::cell(0) >> 23, BoardBits::cell(23));
    // The shift knows nothing of rows: cell 9 ends the top row and cell 10 starts the next.
    // Whoever places a mask must keep x within 10 minus the piece's width.
    EXPECT_EQ(BoardBits::cell(9) >> 1, BoardBits::cell(10));
    EXPECT_TRUE((BoardBits::cell(99) >> 1).none());
    EXPECT_TRUE((BoardBits::cell(0) << 1).none());
    // A count of exactly 100 shows that the complement sets no spare bits above the board, which
    // would upset counts and comparisons.
    EXPECT_EQ((~BoardBits()).count(), 100);
    // Shifting by the full width needs care, because C++ leaves a shift of a plain integer by its
    // width or more undefined.
    EXPECT_EQ(BoardBits::all() << 100, BoardBits());
}

TEST(BoardBitsTest, BorderMasksHoldTheirLines) {
    struct Case {
        BoardBits mask;
        int first;
        int step;
    };
    const Case cases[] = {
        {kTopRowMask, 0, 1}, {kBottomRowMask, 90, 1}, {kLeftColumnMask, 0, 10}, {kRightColumnMask, 9, 10}};
    for (const auto& c : cases) {
        BoardBits expected;
        // With first 9 and step 10, for example, this sets cells 9, 19 and so on to 99, the right
        // column.
        for (int k = 0; k < 10; ++k) expected.setCell(c.first + k * c.step);
        EXPECT_EQ(c.mask, expected);
        EXPECT_EQ(c.mask.count(), 10);
    }
}

TEST(ShapeDataTest, ParsesCellsStrings) {
    struct Case {
        std::string cells;
        int width;
        int height;
        std::vector<std::string> rows;
        bool rotatable;
    };
    // An empty string still yields one row, of width 0, hence height 1. The pieces expected not to
    // be rotatable are those that a quarter turn leaves unchanged, such as the plus and the full
    // square.
    const Case cases[] = {
        {"10-11-01", 2, 3, {"10", "11", "01"}, true},
        {"111-111-111", 3, 3, {"111", "111", "111"}, false},
        {"1", 1, 1, {"1"}, false},
        {"11", 2, 1, {"11"}, true},
        {"010-111-010", 3, 3, {"010", "111", "010"}, false},
        {"11-10", 2, 2, {"11", "10"}, true},
        {"", 0, 1, {""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        ShapeData shape(c.cells, 0);
        EXPECT_EQ(shape.getWidth(), c.width);
        EXPECT_EQ(shape.getHeight(), c.height);
        EXPECT_EQ(rowsOf(shape), c.rows);
        EXPECT_EQ(shape.isRotatable(), c.rotatable);
        EXPECT_EQ(shape.getRotation(), 0);
        EXPECT_EQ(shape.getRaw(), c.cells);
    }
}

TEST(ShapeDataTest, MaskPutsTheTopLeftCellOnBitNinetyNine) {
    // Rows start at bits 99, 89 and 79. The last row "01" has its block in column 1, which gives
    // 78.
    EXPECT_EQ(setBits(ShapeData("10-11-01").getShapeBit()), (std::vector<int>{99, 89, 88, 78}));
    EXPECT_EQ(setBits(ShapeData("111").getShapeBit()), (std::vector<int>{99, 98, 97}));
    EXPECT_TRUE(ShapeData("").getShapeBit().none());
}

TEST(ShapeDataTest, TurnsClockwiseAndRestores) {
    ShapeData shape("10-11-01");
    shape.rotate();
    EXPECT_EQ(shape.getWidth(), 3);
    EXPECT_EQ(shape.getHeight(), 2);
    // Each new row is an old column read from bottom to top: column 0 gives 011 and column 1 gives
    // 110.
    EXPECT_EQ(rowsOf(shape), (std::vector<std::string>{"011", "110"}));
    EXPECT_EQ(shape.getRotation(), 1);
    EXPECT_TRUE(shape.isRotated());
    EXPECT_EQ(shape.getRaw(), "10-11-01");
    EXPECT_EQ(shape.getShapeBit(), ShapeData("011-110").getShapeBit());

    // Together with the turn above this makes four, so the rotation counter has to wrap from 3 to
    // 0.
    for (int turn = 0; turn < 3; ++turn) shape.rotate();
    EXPECT_EQ(shape.getRotation(), 0);
    EXPECT_FALSE(shape.isRotated());
    EXPECT_EQ(rowsOf(shape), (std::vector<std::string>{"10", "11", "01"}));

    // A corner turns through all four orientations; restore() returns from any of them.
    ShapeData corner("001-001-111");
    corner.rotate();
    EXPECT_EQ(rowsOf(corner), (std::vector<std::string>{"100", "100", "111"}));
    corner.rotate();
    EXPECT_EQ(rowsOf(corner), (std::vector<std::string>{"111", "100", "100"}));
    corner.restore();
    EXPECT_EQ(corner.getRotation(), 0);
    EXPECT_FALSE(corner.isRotated());
    EXPECT_EQ(corner.getShapeBit(), ShapeData("001-001-111").getShapeBit());

    // A piece symmetric under a half turn is not rotated after two turns.
    ShapeData line("1111");
    line.rotate();
    EXPECT_TRUE(line.isRotated());
    line.rotate();
    // isRotated() depends on the grid and not on the counter, which stands at 2 here.
    EXPECT_FALSE(line.isRotated());
    EXPECT_EQ(line.getRotation(), 2);
}

TEST(ShapeDataTest, ValuesOffTheGridAreGaps) {
    ShapeData shape("11-11");
    EXPECT_FALSE(shape.getValue(-1, 0));
    EXPECT_FALSE(shape.getValue(shape.getWidth(), 0));
    EXPECT_FALSE(shape.getValue(0, shape.getHeight()));
    EXPECT_FALSE(shape.getValue(0, -1));
}

TEST(ShapeDataTest, UnevenStringsStayInsideTheirCells) {
    // Width counts the last row only, so the grid claims more cells than were parsed.
    ShapeData shape("1-11");
    EXPECT_EQ(shape.getWidth(), 2);
    EXPECT_EQ(shape.getHeight(), 2);
    // The last row reads "11", yet this cell is a gap: counted row by row at width 2 it is the
    // fourth cell, and the string supplied only three.
    EXPECT_FALSE(shape.getValue(1, 1));
    shape.rotate();
    shape.rotate();
    EXPECT_EQ(shape.getRotation(), 2);
    // A trailing separator ends with an empty row: width 0, no blocks.
    ShapeData trailing("11-");
    EXPECT_EQ(trailing.getWidth(), 0);
    EXPECT_TRUE(trailing.getShapeBit().none());
}

TEST(ShapeDataTest, SavedCellsStringsAreChecked) {
    struct Case {
        std::string cells;
        bool valid;
    };
    // Valid strings have one to five rows of equal length, one to five columns, no characters but
    // 0, 1 and the separator, and at least one block.
    const Case cases[] = {
        {"1", true},
        {"10-11-01", true},
        {"11111", true},
        {"1-1-1-1-1", true},
        {"11111-11111-11111-11111-11111", true},
        {"", false},
        {"0", false},
        {"00-00", false},
        {"111111", false},
        {"1-1-1-1-1-1", false},
        {"1-11", false},
        {"11-1", false},
        {"11-", false},
        {"-11", false},
        {"1--1", false},
        {"12", false},
        {"1 1", false},
        {"1_1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShapeData::isValidCells(c.cells), c.valid) << '"' << c.cells << '"';
    }
}

TEST(ShapeDataTest, GridsLargerThanTheBoardKeepElevenColumnsAndRows) {
    // A turn allocates width × height cells: uncut, this string of 4 KiB would ask for 4 Mi of them.
    const std::string wide = std::string(2000, '-') + std::string(2000, '1');
    ShapeData shape(wide, 3);
    // The first eleven rows are all empty, so the row of ones is never reached and the width,
    // taken from the last row kept, is 0.
    EXPECT_EQ(shape.getWidth(), 0);
    EXPECT_EQ(shape.getHeight(), ShapeData::kMaxSide + 1);
    EXPECT_EQ(shape.getRaw(), wide);
    ShapeData tall(std::string(30, '1'), 4);
    // Eleven is one more than the board's ten columns, so a piece that was cut still counts as too
    // wide to place.
    EXPECT_EQ(tall.getWidth(), ShapeData::kMaxSide + 1);
    EXPECT_EQ(tall.getBlockCount(), ShapeData::kMaxSide + 1);
    tall.rotate();
    EXPECT_EQ(tall.getHeight(), ShapeData::kMaxSide + 1);
    const ShapeData largest(std::string(10, '1') + "-" + std::string(10, '1'), 5);
    EXPECT_EQ(largest.getBlockCount(), 20) << "a piece as wide as the board is read whole";
}

}  // namespace
