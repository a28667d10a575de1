#pragma once

#include "game/board/BoardBits.h"

#include <string>
#include <vector>

/// The cell grid of one piece, parsed from a cells string ("10-11-01": rows from the top, '1' a block,
/// '0' a gap, any other character ends a row), turned in clockwise quarter turns. A plain value.
class ShapeData {
public:
    /// Largest side of a piece that a saved game may bring back.
    static constexpr int kMaxSavedSide = 5;
    /// Largest side of a piece that can fit: the board's. Of a grid wider or taller only the first
    /// kMaxSide + 1 columns and rows are kept, with a log line: it still never fits, and turning it costs
    /// what a piece costs instead of the square of the string's length.
    static constexpr int kMaxSide = 10;

    explicit ShapeData(const std::string& cells = std::string(), int id = 0);

    /// Parses the cells string and records it as the parsed orientation.
    void init(const std::string& cells, int id);

    /// The grid cell of the current orientation; false off the grid.
    [[nodiscard]] bool getValue(int column, int row) const;
    /// A quarter turn clockwise: the old top-left cell becomes the new top-right cell.
    void rotate();
    /// Back to the parsed orientation.
    void restore();
    /// The current grid differs from the parsed one.
    [[nodiscard]] bool isRotated() const;
    /// Whether a quarter turn changes the current grid.
    [[nodiscard]] bool checkIfCanRotate() const;
    /// The piece's blocks with its top-left grid cell on board cell (0, 0).
    [[nodiscard]] BoardBits getShapeBit() const { return m_mask; }

    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] int getRotation() const { return m_rotation; }
    [[nodiscard]] const std::string& getRaw() const { return m_raw; }
    [[nodiscard]] bool isRotatable() const { return m_rotatable; }
    /// Number of blocks in the grid.
    [[nodiscard]] int getBlockCount() const { return m_blockCount; }
    /// Board index offsets (c + 10·r) of the blocks that lie within a 10 × 10 grid, in grid order.
    [[nodiscard]] const std::vector<int>& getBlockOffsets() const { return m_blockOffsets; }

    /// Whether a cells string read back from outside (a saved game) is a sound piece: only '0', '1' and '-',
    /// rows of equal length, at least one block, at most kMaxSavedSide × kMaxSavedSide.
    [[nodiscard]] static bool isValidCells(const std::string& cells);

private:
    static bool isQuarterTurnInvariant(const std::vector<bool>& cells, int width, int height);
    void updateMask();

    int m_id = 0;
    int m_width = 1;
    int m_height = 1;
    int m_rotation = 0;
    std::vector<bool> m_cells;
    std::string m_raw;
    bool m_rotatable = true;
    int m_parsedWidth = 1;
    int m_parsedHeight = 1;
    std::vector<bool> m_parsedCells;
    BoardBits m_mask;
    std::vector<int> m_blockOffsets;
    int m_blockCount = 0;
};
