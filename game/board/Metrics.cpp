/*
 * Converts both ways between board cells and screen points, using the left edge and top fixed in
 * the constructor. On a 720 by 1280 visible area the left edge is 10 and the top 1130, so cell (0,
 * 0) has its origin at (10, 1060) and its centre at (45, 1095).
 */
#include "game/board/Metrics.h"

#include "engine/scene/Director.h"

namespace {

/// Truncation toward zero that stays defined for points far off the screen.
int truncateToInt(float value) {
    constexpr float kLimit = 1.0e9f;
    // Written as a negated test so that NaN, which fails every comparison, also returns here
    // instead of reaching the cast.
    if (!(value > -kLimit))
        return -static_cast<int>(kLimit);
    if (!(value < kLimit))
        return static_cast<int>(kLimit);
    return static_cast<int>(value);
}

}  // namespace

Metrics::Metrics() {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    m_left = (visible.width - 700.0f) * 0.5f;
    m_top = truncateToInt(visible.height * 0.5f + static_cast<float>(5 * m_cellSize) + 140.0f);
}

engine::Vec2 Metrics::getCellOrigin(const IVec2& cell) const {
    return {m_left + static_cast<float>(m_cellSize * cell.x), static_cast<float>(m_top - m_cellSize * (cell.y + 1))};
}

engine::Vec2 Metrics::getCellCenter(const IVec2& cell) const {
    const float half = static_cast<float>(m_cellSize) * 0.5f;
    return getCellOrigin(cell) + engine::Vec2(half, half);
}

IVec2 Metrics::getCellIndex(const engine::Vec2& point) const {
    const float size = static_cast<float>(m_cellSize);
    // Truncating −0.5 would give column 0, so points left of the edge are caught before the
    // division.
    const int column = point.x < m_left ? -1 : truncateToInt((point.x - m_left) / size);
    const float top = static_cast<float>(m_top);
    const int row = point.y > top ? -1 : truncateToInt((top - point.y) / size);
    return {column, row};
}
