#pragma once

#include "engine/base/Geometry.h"
#include "game/board/IVec2.h"

/// Where the classic board lies on screen: 70-point cells, centred horizontally, its top edge 490 points above
/// the middle of the visible area. Screen y grows upwards, so row 0 lies just below `top`.
class Metrics {
public:
    /// Reads the director's visible size once; the geometry never changes afterwards.
    Metrics();

    [[nodiscard]] int getCellSize() const { return m_cellSize; }
    [[nodiscard]] int getTop() const { return m_top; }
    [[nodiscard]] float getLeft() const { return m_left; }

    /// The bottom-left corner of the cell.
    [[nodiscard]] engine::Vec2 getCellOrigin(const IVec2& cell) const;
    [[nodiscard]] engine::Vec2 getCellCenter(const IVec2& cell) const;
    /// The cell under the point: −1 left of or above the board, no upper bound (callers test placement).
    [[nodiscard]] IVec2 getCellIndex(const engine::Vec2& point) const;

private:
    int m_cellSize = 70;
    int m_top = 0;
    float m_left = 0.0f;
};
