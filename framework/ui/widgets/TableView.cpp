/*
 * Lays the rows of every section out in one column and keeps cell nodes for just the range of rows
 * around the view. rebuildLayout turns the data source's counts and heights into bottom edges
 * stored by flat index, a row's number counted through all sections. updateVisibleCells compares
 * those edges with the scrolled window, recycles the cells outside it and has ensureCell fetch the
 * rest. Reloads empty m_visibleCells before rebuilding, because its keys belong to the old layout;
 * later moves arrive through moveInnerContainer and reuse the stored edges.
 */
#include "framework/ui/widgets/TableView.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace zorvan {

TableView::~TableView() = default;

bool TableView::init(const engine::Size& viewSize) {
    if (!engine::ScrollView::init())
        return false;
    setContentSize(viewSize);
    setBounceEnabled(true);
    setDirection(Direction::Vertical);
    return true;
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    m_dataSource = dataSource;
    reloadData();
}

void TableView::setPadding(float top, float bottom) {
    m_topPadding = top;
    m_bottomPadding = bottom;
}

void TableView::reloadData() {
    recycleAll();
    if (!m_dataSource)
        return;
    const engine::Vec2 position = getInnerContainerPosition();
    // Read after recycleAll, so cells shown a moment ago count too. On a first fill the pool is
    // empty and the position stays as the resize leaves it.
    const bool hadPooledCells = !m_pool.empty();
    rebuildLayout();
    if (hadPooledCells)
        setInnerContainerPosition(position);
    updateVisibleCells();
}

void TableView::reloadAndKeepPosition() {
    if (!m_dataSource)
        return;
    const engine::Size oldSize = getInnerContainerSize();
    const engine::Vec2 oldPosition = getInnerContainerPosition();
    recycleAll();
    rebuildLayout();
    // A scroll still running would carry on from the old layout and move the content away from the
    // position set below.
    stopAutoScroll();
    const float viewHeight = engine::Layout::getContentSize().height;
    const float newHeight = getInnerContainerSize().height;
    // With a view of 400 and content growing from 1000 to 1200, y goes from -500 to -700: the
    // window's top edge was at 900 and is now at 1100, 100 below the content's top both times.
    // Content that was shorter than the view starts at its top instead.
    const float y = oldSize.height < viewHeight ? viewHeight - newHeight : oldPosition.y - (newHeight - oldSize.height);
    setInnerContainerPosition({oldPosition.x, y});
    updateVisibleCells();
}

void TableView::reloadAndJumpToItem(int section, int row) {
    if (!m_dataSource)
        return;
    recycleAll();
    rebuildLayout();
    stopAutoScroll();
    setInnerContainerPosition(itemPosition(section, row));
    updateVisibleCells();
}

void TableView::reloadAndJumpToPosition(const engine::Vec2& innerPosition) {
    if (!m_dataSource)
        return;
    recycleAll();
    rebuildLayout();
    stopAutoScroll();
    setInnerContainerPosition(innerPosition);
    updateVisibleCells();
}

void TableView::jumpToPosition(const engine::Vec2& innerPosition) {
    stopAutoScroll();
    // Goes through the override below, which also refreshes the cells.
    moveInnerContainer(innerPosition - getInnerContainerPosition(), false);
}

void TableView::jumpToItem(int section, int row) {
    jumpToPosition(itemPosition(section, row));
}

void TableView::scrollToItem(int section, int row, float seconds) {
    startAutoScroll(itemPosition(section, row) - getInnerContainerPosition(), seconds, true);
}

TableViewCell* TableView::getCell(int section, int row) {
    return getCellByIdx(flatIndex(section, row));
}

TableViewCell* TableView::getCellByIdx(int index) {
    if (index < 0 || index >= static_cast<int>(m_cellPositions.size()))
        return nullptr;
    // A cell made here for a row outside the window joins m_visibleCells, and the next
    // updateVisibleCells recycles it again.
    ensureCell(index);
    const auto found = m_visibleCells.find(index);
    return found == m_visibleCells.end() ? nullptr : found->second;
}

// m_sectionEnds holds running row totals: sections of 3 and 2 rows give {3, 5}, so section 1 row 1
// is 3 + 1 = 4, while row 2 reaches 5 and gives -1.
int TableView::flatIndex(int section, int row) const {
    if (section < 0 || section >= static_cast<int>(m_sectionEnds.size()))
        return -1;
    const int start = section == 0 ? 0 : m_sectionEnds[static_cast<std::size_t>(section) - 1];
    if (row < 0 || start + row >= m_sectionEnds[static_cast<std::size_t>(section)])
        return -1;
    return start + row;
}

engine::Vec2 TableView::itemPosition(int section, int row) const {
    const int index = flatIndex(section, row);
    if (index < 0)
        return engine::Vec2::ZERO;
    const auto slot = static_cast<std::size_t>(index);
    const float viewHeight = engine::Layout::getContentSize().height;
    const float innerHeight = getInnerContainerSize().height;
    // v is how far the view's bottom edge must lie above the content's bottom to centre the row.
    // With a view of 400, content of 1000 and a row of height 100 at 500, v is 350 and y is -350;
    // the limits are 0 and -600.
    const float v = m_cellPositions[slot] + m_cellHeights[slot] / 2 - viewHeight / 2;
    float y = v < 0.0f ? 0.0f : -v;
    y = std::max(y, -(innerHeight - viewHeight));
    return {0.0f, y};
}

void TableView::moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) {
    engine::ScrollView::moveInnerContainer(deltaMove, canStartBounceBack);
    if (!m_rebuilding)
        updateVisibleCells();
}

void TableView::recycle(int index) {
    const auto found = m_visibleCells.find(index);
    if (found == m_visibleCells.end())
        return;
    TableViewCell* cell = found->second;
    // The pool must hold the cell before it leaves its parent, because m_visibleCells has only a
    // plain pointer and the removal could drop the last reference.
    m_pool.emplace_back(cell);
    // Without clean-up: a recycled cell keeps its actions and timers for when it comes back.
    cell->removeFromParentAndCleanup(false);
    m_visibleCells.erase(found);
}

// Starts from begin() each time, as recycle erases the entry it is given.
void TableView::recycleAll() {
    while (!m_visibleCells.empty()) recycle(m_visibleCells.begin()->first);
}

void TableView::rebuildLayout() {
    m_sectionEnds.clear();
    m_cellPositions.clear();
    m_cellHeights.clear();
    const int sections = m_dataSource->numOfSections();
    int rows = 0;
    float heightSum = 0.0f;
    for (int section = 0; section < sections; ++section) {
        const int count = m_dataSource->numOfCellsInSection(section);
        // A negative count adds no rows here and none in the loop below, so the section ends stay
        // in step with the cell lists.
        rows += std::max(count, 0);
        m_sectionEnds.push_back(rows);
        for (int row = 0; row < count; ++row) {
            const float height = m_dataSource->heightOfCell(section, row);
            heightSum += height;
            m_cellPositions.push_back(heightSum);
            m_cellHeights.push_back(height);
        }
    }
    if (m_cellPositions.empty())
        return;
    const engine::Size view = engine::Layout::getContentSize();
    const float innerHeight = std::max(view.height, heightSum + m_topPadding + m_bottomPadding);
    // The sums run down from the top, but y grows upwards, so they are flipped once the full
    // height is known. Heights 100 and 50 with top padding 10 in content of 400 give bottom edges
    // 290 and 240.
    for (float& position : m_cellPositions) position = innerHeight - position - m_topPadding;
    m_positionsDescending = std::is_sorted(m_cellPositions.rbegin(), m_cellPositions.rend());
    m_rebuilding = true;
    setInnerContainerSize({view.width, innerHeight});
    m_rebuilding = false;
}

// The window spans bottom to top in content coordinates. Ten rows of 100 at innerY -550 in a view
// of 400 give 550 to 950: the first edge below 950 is row 0 at 900, the first below 550 is row 4
// at 500, so rows 0 to 4 stay.
void TableView::updateVisibleCells() {
    const int count = static_cast<int>(m_cellPositions.size());
    if (count == 0 || !m_dataSource)
        return;
    const float viewHeight = engine::Layout::getContentSize().height;
    const float innerY = getInnerContainerPosition().y;
    const float top = viewHeight - innerY;
    const float bottom = -innerY;
    const auto begin = m_cellPositions.cbegin();
    // With heights of zero or more the bottom edges only go down, so each search is a binary one; a data
    // source that gave a negative height gets the plain scans, with the same answers.
    const auto firstBelow = [&](float edge, std::vector<float>::const_iterator end) {
        if (m_positionsDescending)
            return std::partition_point(begin, end, [edge](float bottom) { return !(bottom < edge); });
        return std::find_if(begin, end, [edge](float bottom) { return bottom < edge; });
    };
    const auto firstHit = firstBelow(top, m_cellPositions.cend());
    const int first = firstHit == m_cellPositions.cend() ? 0 : static_cast<int>(firstHit - begin);
    int last = 0;
    if (count > 1) {
        // The last row is left out of the search because it is the answer anyway when no earlier
        // edge lies below the window.
        const auto searchEnd = begin + (std::max(count, 2) - 1);
        const auto lastHit = firstBelow(bottom, searchEnd);
        last = lastHit == searchEnd ? count - 1 : static_cast<int>(lastHit - begin);
    }
    std::vector<int> gone;
    for (const auto& [index, cell] : m_visibleCells) {
        if (index < first || index > last)
            gone.push_back(index);
    }
    // Recycling comes first so that the data source can reuse these cells for the rows requested
    // next.
    for (int index : gone) recycle(index);
    for (int index = first; index <= last; ++index) ensureCell(index);
}

void TableView::ensureCell(int index) {
    if (m_visibleCells.count(index) != 0 || !m_dataSource)
        return;
    int section = 0;
    int row = index;
    for (std::size_t s = 0; s < m_sectionEnds.size(); ++s) {
        // The strict comparison skips empty sections: with ends {3, 3, 5}, index 3 belongs to
        // section 2, row 0.
        if (m_sectionEnds[s] > index) {
            section = static_cast<int>(s);
            row = index - (s == 0 ? 0 : m_sectionEnds[s - 1]);
            break;
        }
    }
    TableViewCell* cell = m_dataSource->cellAtIndex(section, row);
    // The row is not recorded, so the next update asks for it again.
    if (!cell) {
        engine::log("[TableView] no cell for section %d row %d", section, row);
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    const float viewWidth = engine::Layout::getContentSize().width;
    cell->setPosition(viewWidth / 2, m_cellPositions[slot] + m_cellHeights[slot] / 2);
    getInnerContainer()->addChild(cell);
    m_visibleCells[index] = cell;
}

}  // namespace zorvan
