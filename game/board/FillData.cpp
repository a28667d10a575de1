#include "game/board/FillData.h"

#include "game/board/ShapeData.h"

#include <algorithm>
#include <optional>

namespace {

/// For each piece size, the anchor cells at which the whole grid lies on the board.
struct AnchorTable {
    std::array<std::array<BoardBits, 11>, 11> masks{};

    AnchorTable() {
        for (int w = 1; w <= 10; ++w) {
            for (int h = 1; h <= 10; ++h) {
                BoardBits bits;
                for (int x = 0; x <= 10 - w; ++x) {
                    for (int y = 0; y <= 10 - h; ++y) bits.setCell(x + 10 * y);
                }
                masks[w][h] = bits;
            }
        }
    }
};

const AnchorTable& anchors() {
    static const AnchorTable table;
    return table;
}

// On a nearly empty board one of the first positions tried fits, at a shift and an AND each: sooner than
// combining the masks of every block, which win once the board fills. A full board pays these few tries
// and nothing else (counting its cells would cost more than them).
constexpr int kFirstTries = 2;

/// True when one of the first positions (row by row from the top left) fits; false when there are no
/// more positions and none fits; nothing when the masks must decide.
std::optional<bool> fitsAmongFirstPositions(const BoardBits& filled, const ShapeData& piece, int width, int height) {
    const BoardBits shape = piece.getShapeBit();
    int tries = 0;
    for (int y = 0; y + height <= FillData::kSide; ++y) {
        for (int x = 0; x + width <= FillData::kSide; ++x) {
            if (((shape >> (x + FillData::kSide * y)) & filled).none())
                return true;
            if (++tries == kFirstTries)
                return std::nullopt;
        }
    }
    return false;
}

}  // namespace

FillData::FillData() {
    for (int i = 0; i < kSide; ++i) {
        m_rowMasksBottomUp[i] = kBottomRowMask << (10 * i);
        m_columnMasksRightToLeft[i] = kRightColumnMask << i;
        m_rowMasks[i] = kTopRowMask >> (10 * i);
        m_columnMasks[i] = kLeftColumnMask >> i;
    }
}

void FillData::fill(int index, int value) {
    if (!inBoard(index))
        return;
    m_values[index] = value;
    m_filled[index] = true;
    m_fillBits.setCell(index);
}

void FillData::fill(const IVec2& cell, int value) {
    if (cell.x < 0 || cell.x >= kSide || cell.y < 0 || cell.y >= kSide)
        return;
    fill(cell.x + kSide * cell.y, value);
}

void FillData::empty(int index) {
    if (!inBoard(index))
        return;
    m_values[index] = 0;
    m_filled[index] = false;
    m_fillBits.resetCell(index);
}

void FillData::empty(int x, int y) {
    if (x < 0 || x >= kSide || y < 0 || y >= kSide)
        return;
    empty(x + kSide * y);
}

bool FillData::canPlaceShape(int x, int y, const ShapeData& piece) const {
    if (x < 0 || x > 9 || y < 0 || y > 9)
        return false;
    if (piece.getWidth() >= 1) {
        if (y + piece.getHeight() - 1 > 9 || x + piece.getWidth() - 1 > 9)
            return false;
    }
    return ((piece.getShapeBit() >> (x + 10 * y)) & m_fillBits).none();
}

bool FillData::canPlaceShape(const ShapeData& piece) const {
    const int width = piece.getWidth();
    const int height = piece.getHeight();
    if (width > 10 || height > 10)
        return false;
    // Without blocks only the bounds matter, and (0, 0) is the most lenient position for them.
    if (piece.getBlockOffsets().empty() || width <= 0 || height <= 0)
        return canPlaceShape(0, 0, piece);
    if (const std::optional<bool> quick = fitsAmongFirstPositions(m_fillBits, piece, width, height))
        return *quick;
    // Every anchor at once: an anchor survives when each of the piece's blocks, offset from it, is free.
    const BoardBits free = ~m_fillBits;
    BoardBits candidates = anchors().masks[width][height];
    for (int offset : piece.getBlockOffsets()) {
        candidates &= free << offset;
        if (candidates.none())
            return false;
    }
    return candidates.any();
}

int FillData::clearCompletedUnit(std::vector<int>& rows, std::vector<int>& columns) {
    const BoardBits filled = m_fillBits;
    for (int i = 0; i < kSide; ++i) {
        if (!filled.contains(m_rowMasks[i]))
            continue;
        for (int k = 0; k < kSide; ++k) m_clearFlags[10 * i + k] = true;
        rows.push_back(i);
    }
    for (int j = 0; j < kSide; ++j) {
        if (!filled.contains(m_columnMasks[j]))
            continue;
        for (int k = 0; k < kSide; ++k) m_clearFlags[j + 10 * k] = true;
        columns.push_back(j);
    }
    int count = 0;
    for (int index = 0; index < kCells; ++index) {
        if (!m_clearFlags[index])
            continue;
        m_clearFlags[index] = false;
        m_filled[index] = false;
        m_fillBits.resetCell(index);
        ++count;
    }
    return count;
}

void FillData::fillClearHintFlags(IVec2 cell, const ShapeData& piece) {
    // Rows and columns past the board have no mask to test.
    if (cell.x < 0 || cell.y < 0 || cell.x + piece.getWidth() > kSide || cell.y + piece.getHeight() > kSide)
        return;
    m_hintFlags.fill(false);
    const BoardBits united = m_fillBits | (piece.getShapeBit() >> (cell.x + 10 * cell.y));
    for (int row = cell.y; row < cell.y + piece.getHeight(); ++row) {
        if (!united.contains(m_rowMasks[row]))
            continue;
        for (int k = 0; k < kSide; ++k) m_hintFlags[10 * row + k] = true;
    }
    for (int column = cell.x; column < cell.x + piece.getWidth(); ++column) {
        if (!united.contains(m_columnMasks[column]))
            continue;
        for (int k = 0; k < kSide; ++k) m_hintFlags[column + 10 * k] = true;
    }
}

int FillData::checkFillNum(const BoardBits& b) const {
    int lines = 0;
    for (int i = 0; i < kSide; ++i) {
        if (b.contains(m_rowMasksBottomUp[i]))
            ++lines;
    }
    for (int i = 0; i < kSide; ++i) {
        if (b.contains(m_columnMasksRightToLeft[i]))
            ++lines;
    }
    return lines;
}

BoardBits FillData::clearFill(const BoardBits& b) const {
    std::vector<int> rows;
    std::vector<int> columns;
    for (int i = 0; i < kSide; ++i) {
        if (b.contains(m_rowMasks[i]))
            rows.push_back(i);
    }
    for (int j = 0; j < kSide; ++j) {
        if (b.contains(m_columnMasks[j]))
            columns.push_back(j);
    }
    BoardBits cleared;
    for (int row : rows) cleared |= m_rowMasks[row];
    for (int column : columns) cleared |= m_columnMasks[column];
    return b & ~cleared;
}

int FillData::calculateMaxClearLineCount(const ShapeData& piece) const {
    const BoardBits filled = m_fillBits;
    const int width = piece.getWidth();
    const int height = piece.getHeight();
    int result = 0;
    if (width > 10 || height > 10)
        return 0;
    const BoardBits mask = piece.getShapeBit();
    for (int x = 0; x <= 10 - width; ++x) {
        for (int y = 0; y <= 10 - height; ++y) {
            const BoardBits placed = mask >> (x + 10 * y);
            if ((placed & filled).any())
                continue;
            const int lines = checkFillNum(filled | placed);
            if (lines == 0)
                continue;
            const BoardBits after = clearFill(filled | placed);
            if (calculateShapeNoClearCount(after, placed) == 0)
                result = std::max(result, lines);
        }
    }
    return result;
}

int FillData::getBlank() const {
    return kCells - m_fillBits.count();
}

bool containsIndex(std::vector<IVec2> cells, int x, int y) {
    return std::find(cells.begin(), cells.end(), IVec2(x, y)) != cells.end();
}
