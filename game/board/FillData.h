#pragma once

#include "game/board/BoardBits.h"
#include "game/board/IVec2.h"

#include <array>
#include <vector>

class ShapeData;

/// The classic 10 × 10 board: per cell whether it holds a block and which decor it shows, with the placement
/// and line tests on 100-bit sets. A plain value; main thread only.
class FillData {
public:
    static constexpr int kSide = 10;
    static constexpr int kCells = 100;

    FillData();

    /// Fills the cell with the decor value; an index off the board is ignored.
    void fill(int index, int value);
    void fill(const IVec2& cell, int value);
    /// Empties the cell and resets its value to 0; a cell off the board is ignored.
    void empty(int index);
    void empty(int x, int y);

    /// The filled cells.
    [[nodiscard]] BoardBits getFillBit() const { return m_fillBits; }
    /// Whether the piece may go with its top-left grid cell on (x, y): its whole grid on the board, no block
    /// on a filled cell.
    [[nodiscard]] bool canPlaceShape(int x, int y, const ShapeData& piece) const;
    /// Whether the piece may go anywhere.
    [[nodiscard]] bool canPlaceShape(const ShapeData& piece) const;
    /// Whether the two sets share no cell.
    [[nodiscard]] static bool canPlaceShape(const BoardBits& a, const BoardBits& b) { return (a & b).none(); }

    /// Empties every full row and column, appends their numbers (rows, then columns, ascending) and returns
    /// the number of cells emptied. Values of the emptied cells are kept.
    int clearCompletedUnit(std::vector<int>& rows, std::vector<int>& columns);
    /// Marks the cells of every row and column that the piece would complete at the cell. A position at which
    /// the piece's grid does not lie on the board leaves the flags unchanged.
    void fillClearHintFlags(IVec2 cell, const ShapeData& piece);
    /// Full rows plus full columns of b (0 to 20).
    [[nodiscard]] int checkFillNum(const BoardBits& b) const;
    /// b without the cells of its full rows and columns.
    [[nodiscard]] BoardBits clearFill(const BoardBits& b) const;
    [[nodiscard]] BoardBits getClearFill(const BoardBits& b) const { return clearFill(b); }
    /// Cells set in both: the piece's cells that survive a clear.
    [[nodiscard]] int calculateShapeNoClearCount(const BoardBits& board, const BoardBits& piece) const {
        return (board & piece).count();
    }
    /// The most lines one placement of the piece completes while every one of its cells clears.
    [[nodiscard]] int calculateMaxClearLineCount(const ShapeData& piece) const;
    /// Number of empty cells.
    [[nodiscard]] int getBlank() const;

    [[nodiscard]] int getValue(int index) const { return inBoard(index) ? m_values[index] : 0; }
    [[nodiscard]] bool isFilled(int index) const { return inBoard(index) && m_filled[index]; }
    [[nodiscard]] bool getHintFlag(int index) const { return inBoard(index) && m_hintFlags[index]; }
    [[nodiscard]] const std::array<int, kCells>& getValues() const { return m_values; }
    [[nodiscard]] const std::array<bool, kCells>& getFilled() const { return m_filled; }
    [[nodiscard]] const std::array<bool, kCells>& getHintFlags() const { return m_hintFlags; }

private:
    static bool inBoard(int index) { return index >= 0 && index < kCells; }

    std::array<int, kCells> m_values{};
    std::array<bool, kCells> m_filled{};
    std::array<bool, kCells> m_clearFlags{};
    std::array<bool, kCells> m_hintFlags{};
    std::array<BoardBits, kSide> m_rowMasksBottomUp{};
    std::array<BoardBits, kSide> m_columnMasksRightToLeft{};
    std::array<BoardBits, kSide> m_rowMasks{};
    std::array<BoardBits, kSide> m_columnMasks{};
    // Mirrors m_filled, so every test is a few word operations instead of a walk over the cells.
    BoardBits m_fillBits;
};

/// Whether some element equals (x, y).
bool containsIndex(std::vector<IVec2> cells, int x, int y);
