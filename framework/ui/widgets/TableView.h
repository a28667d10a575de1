#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/ScrollView.h"

#include <map>
#include <vector>

namespace zorvan {

/// The type every cell of a table view has, so that its pool can hold cells of several classes.
class TableViewCell : public engine::Widget {
public:
    /// Made through zorvan::make / zorvan::create, which hand out an autoreleased cell.
    TableViewCell() = default;
    bool init() override { return engine::Widget::init(); }
};

/// What a table view asks of its owner. Row counts and heights are asked once per reload.
class TableViewDataSource {
public:
    virtual int numOfSections() = 0;
    virtual int numOfCellsInSection(int section) = 0;
    virtual float heightOfCell(int section, int row) = 0;
    /// A cell for the row: one from TableView::dequeueCell, or a new one. Must not be null.
    virtual TableViewCell* cellAtIndex(int section, int row) = 0;

protected:
    ~TableViewDataSource() = default;  // never deleted through the interface
};

/// A vertical list over sections and rows that keeps only the cells between the view's edges. Cells that
/// leave the view go to a recycle pool (without clean-up: their actions and timers stay) from which the data
/// source takes them back. Every move of the content (drag, inertia, bounce, automatic scroll, jumps) passes
/// the scroll view's move hook, so the visible cells always follow it.
class TableView : public engine::ScrollView {
public:
    TableView() = default;
    ~TableView() override;

    /// A vertical, bouncing view of that size. Made through zorvan::make / zorvan::create.
    bool init(const engine::Size& viewSize);

    /// Borrowed: the data source must outlive the table or be replaced first. Reloads at once.
    void setDataSource(TableViewDataSource* dataSource);
    [[nodiscard]] TableViewDataSource* getDataSource() const { return m_dataSource; }
    /// Space above the first and below the last cell, from the next reload on.
    void setPadding(float top, float bottom);

    /// Rebuilds from the data source; the content stays where it was when cells had been pooled before.
    void reloadData();
    /// Rebuilds keeping the distance between the content's top and the view's top.
    void reloadAndKeepPosition();
    void reloadAndJumpToItem(int section, int row);
    void reloadAndJumpToPosition(const engine::Vec2& innerPosition);
    void jumpToPosition(const engine::Vec2& innerPosition);
    void jumpToItem(int section, int row);
    /// Scrolls the row towards the view's middle over that time, slowing down.
    void scrollToItem(int section, int row, float seconds);

    /// The cell of the row, made when it is not shown; nullptr for a row out of range.
    TableViewCell* getCell(int section, int row);
    TableViewCell* getCellByIdx(int index);

    /// The oldest pooled cell that is a T, taken out of the pool and handed over autoreleased; nullptr
    /// when the pool holds none.
    template <class T>
    T* dequeueCell() {
        for (auto it = m_pool.begin(); it != m_pool.end(); ++it) {
            if (auto* cell = dynamic_cast<T*>(it->get())) {
                cell->retain();
                cell->autorelease();
                m_pool.erase(it);
                return cell;
            }
        }
        return nullptr;
    }

    /// Where jumpToItem puts the inner container: the row centred in the view as far as the content
    /// allows; (0, 0) for a row out of range.
    [[nodiscard]] engine::Vec2 itemPosition(int section, int row) const;
    /// The shown cells by flat index (borrowed) and the pooled ones, oldest first.
    [[nodiscard]] const std::map<int, TableViewCell*>& getVisibleCells() const { return m_visibleCells; }
    [[nodiscard]] const std::vector<engine::RefPtr<TableViewCell>>& getPool() const { return m_pool; }
    /// The y of each cell's bottom edge in the inner container, by flat index.
    [[nodiscard]] const std::vector<float>& getCellPositions() const { return m_cellPositions; }

protected:
    void moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) override;

private:
    void recycleAll();
    void recycle(int index);
    void rebuildLayout();
    void updateVisibleCells();
    void ensureCell(int index);
    [[nodiscard]] int flatIndex(int section, int row) const;

    TableViewDataSource* m_dataSource = nullptr;  // borrowed
    std::vector<engine::RefPtr<TableViewCell>> m_pool;
    std::map<int, TableViewCell*> m_visibleCells;  // children of the inner container
    std::vector<int> m_sectionEnds;
    std::vector<float> m_cellPositions;
    std::vector<float> m_cellHeights;
    float m_topPadding = 0.0f;
    float m_bottomPadding = 0.0f;
    bool m_rebuilding = false;  // the inner container's resize must not fill in cells half-way
    bool m_positionsDescending = true;
};

}  // namespace zorvan
