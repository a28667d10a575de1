/*
 * Holds a piece as a row-major list of cells with a width and height, and derives from it the
 * board mask, block offsets and block count. Parsing also stores a copy of the cells and sides,
 * which restore puts back and isRotated compares against. Every change of the grid must end in
 * updateMask, or the derived values would describe the previous orientation. A separate static
 * check judges a cells string more strictly than the parser does.
 */
#include "game/board/ShapeData.h"

#include "engine/base/Log.h"

ShapeData::ShapeData(const std::string& cells, int id) {
    init(cells, id);
}

void ShapeData::init(const std::string& cells, int id) {
    m_raw = cells;
    m_cells.clear();
    m_width = 0;
    // Rows are counted by their separators, so the count starts at 1. An empty string gives width
    // 0, height 1 and no cells.
    m_height = 1;
    bool cut = false;
    for (char ch : cells) {
        if (ch == '0' || ch == '1') {
            if (m_width > kMaxSide) {
                cut = true;
                continue;
            }
            m_cells.push_back(ch == '1');
            ++m_width;
        } else {
            // Any character other than 0 and 1 starts a new row. The width restarts with it, so
            // the final width is that of the last row: "101-111" ends as 3 × 2.
            if (m_height > kMaxSide) {
                cut = true;
                break;
            }
            m_width = 0;
            ++m_height;
        }
    }
    if (cut)
        engine::log("[ShapeData] cells of piece %d are larger than the board: %.40s", id, cells.c_str());
    m_id = id;
    m_parsedCells = m_cells;
    m_rotation = 0;
    m_parsedWidth = m_width;
    m_parsedHeight = m_height;
    m_rotatable = checkIfCanRotate();
    updateMask();
}

bool ShapeData::getValue(int column, int row) const {
    if (column < 0 || column >= m_width || row < 0 || row >= m_height)
        return false;
    // An uneven string leaves fewer cells than width × height; the missing ones are gaps.
    const auto index = static_cast<std::size_t>(column + row * m_width);
    return index < m_cells.size() && m_cells[index];
}

void ShapeData::rotate() {
    const int oldHeight = m_height;
    std::vector<bool> turned(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), false);
    const int newWidth = m_height;
    const int newHeight = m_width;
    for (int y = 0; y < newHeight; ++y) {
        for (int x = 0; x < newWidth; ++x) {
            // The left column, read from the bottom up, becomes the top row. "111-100" (3 × 2)
            // turns into "11-01-01" (2 × 3): the new (0, 0) takes the old (0, 1), and the new (1,
            // 0) the old (0, 0).
            turned[static_cast<std::size_t>(x + y * newWidth)] = getValue(y, oldHeight - 1 - x);
        }
    }
    // The members change only after the loop, because getValue reads the old cells and sides.
    m_cells = std::move(turned);
    m_width = newWidth;
    m_height = newHeight;
    m_rotation = (m_rotation + 1) % 4;
    updateMask();
}

void ShapeData::restore() {
    m_width = m_parsedWidth;
    m_height = m_parsedHeight;
    m_cells = m_parsedCells;
    m_rotation = 0;
    updateMask();
}

bool ShapeData::isRotated() const {
    // Compares the grids instead of the turn count: "111" turned twice has m_rotation 2 but looks
    // as parsed, so it is not rotated.
    return m_width != m_parsedWidth || m_height != m_parsedHeight || m_cells != m_parsedCells;
}

bool ShapeData::checkIfCanRotate() const {
    if (m_cells.empty())
        return false;
    // With unequal sides a quarter turn swaps width and height, so the result must differ.
    if (m_width != m_height)
        return true;
    return !isQuarterTurnInvariant(m_cells, m_width, m_height);
}

bool ShapeData::isQuarterTurnInvariant(const std::vector<bool>& cells, int width, int height) {
    const int n = width;
    auto at = [&](int c, int r) {
        const auto index = static_cast<std::size_t>(c + r * width);
        return index < cells.size() && cells[index];
    };
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < n; ++i) {
            // Uses the same mapping as rotate. A full 2 × 2 square passes; "10-00" fails at once,
            // as (0, 0) is set and (0, 1) is not.
            if (at(i, j) != at(j, n - 1 - i))
                return false;
        }
    }
    return true;
}

void ShapeData::updateMask() {
    m_mask = BoardBits();
    m_blockOffsets.clear();
    m_blockCount = 0;
    for (int r = 0; r < m_height; ++r) {
        for (int c = 0; c < m_width; ++c) {
            if (!getValue(c, r))
                continue;
            // Counted before the limit below, so the count can exceed the number of offsets.
            ++m_blockCount;
            // Blocks beyond a 10 × 10 grid would wrap or fall off the set; such a piece never fits anyway.
            if (c >= 10 || r >= 10)
                continue;
            // Cells are numbered ten to a row whatever the piece's width: column 2 of row 1 is 12.
            m_mask.setCell(c + 10 * r);
            m_blockOffsets.push_back(c + 10 * r);
        }
    }
}

bool ShapeData::isValidCells(const std::string& cells) {
    int rowLength = 0;
    int firstRowLength = -1;
    int rows = 1;
    bool hasBlock = false;
    for (char ch : cells) {
        if (ch == '0' || ch == '1') {
            hasBlock = hasBlock || ch == '1';
            if (++rowLength > kMaxSavedSide)
                return false;
        } else if (ch == '-') {
            if (firstRowLength < 0)
                firstRowLength = rowLength;
            // Rejects an empty row, as in "-11" or "1--1", and a row whose length differs from the
            // first.
            if (rowLength == 0 || rowLength != firstRowLength)
                return false;
            if (++rows > kMaxSavedSide)
                return false;
            rowLength = 0;
        } else {
            return false;
        }
    }
    // The last row has no separator after it, so its length is compared here: "11-1" and "11-"
    // fail. A single row leaves firstRowLength at -1 and skips the test.
    if (firstRowLength >= 0 && rowLength != firstRowLength)
        return false;
    return rowLength > 0 && hasBlock;
}
