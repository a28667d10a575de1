/*
 * Checks that a table view builds cells only for the rows in view and keeps them right while its
 * content moves or reloads. A data source supplies heights and cells; the table lays the rows out
 * from the top of an inner container, shows cells under flat row indexes, and moves those that
 * leave the view into a pool from which the source can take them again. The content's y is the
 * view height minus the content height at the top and 0 at the bottom, so scrolling down raises
 * it. A shared helper works out from that y which rows should be shown.
 */
#include "framework/ui/widgets/TableView.h"

#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/TableViewRow.h"
#include "tests/framework/ui/widgets/WidgetFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using engine::Size;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zorvan::TableView;
using zorvan::TableViewCell;

// The serial is given when a cell is made and kept through reuse, so a test can tell which cell
// came back from the pool.
class RankCell : public TableViewCell {
public:
    int serial = 0;
};
class LoadingCell : public TableViewCell {};

/// Sections of row heights; cells are new unless `reuse` takes them from the pool.
class Rows : public zorvan::TableViewDataSource {
public:
    // Row heights by section. A test may edit them at any time, but the table takes them up only
    // on a reload.
    std::vector<std::vector<float>> sections;
    bool reuse = false;
    TableView* table = nullptr;
    int made = 0;
    // The section and row of each cell request, in the order the table made them.
    std::vector<std::pair<int, int>> asked;

    int numOfSections() override { return static_cast<int>(sections.size()); }
    int numOfCellsInSection(int section) override { return static_cast<int>(sections[section].size()); }
    float heightOfCell(int section, int row) override { return sections[section][row]; }
    TableViewCell* cellAtIndex(int section, int row) override {
        asked.emplace_back(section, row);
        // An empty pool gives null, so reuse falls back to a new cell and `made` counts only cells
        // really created.
        RankCell* cell = reuse ? table->dequeueCell<RankCell>() : nullptr;
        if (!cell) {
            cell = zorvan::create<RankCell>();
            cell->serial = made++;
        }
        cell->setContentSize({300, sections[section][row]});
        return cell;
    }
};

class TableViewTest : public widget_test::WidgetFixture {
protected:
    TableView* addTable(Rows& rows, const Size& size = {300, 250}) {
        TableView* table = zorvan::make<TableView>(scene(), size);
        // Must come before setDataSource, which already asks for the visible cells; with `reuse`
        // on, cellAtIndex then calls back through this pointer.
        rows.table = table;
        table->setDataSource(&rows);
        return table;
    }
    // Flat row indexes, counted across the sections.
    static std::vector<int> visible(const TableView* table) {
        std::vector<int> indexes;
        for (const auto& [index, cell] : table->getVisibleCells()) indexes.push_back(index);
        return indexes;
    }
    /// The shown cells are exactly those between the view's edges, each in the middle of its slot.
    static void expectCellsFollowTheContent(const TableView* table) {
        // Holds only for a 250-high view with 100-high rows, the numbers used in this check.
        const float height = 250;
        const float y = table->getInnerContainerPosition().y;
        const auto& bottoms = table->getCellPositions();
        for (std::size_t i = 0; i < bottoms.size(); ++i) {
            const float top = bottoms[i] + 100;
            // In content coordinates the view spans -y to 250 - y. At y = -250 that is 250..500,
            // so the row at 200..300 is shown and the one at 100..200 is not. A row that only
            // touches the lower edge counts as shown, one that only touches the upper edge does
            // not.
            const bool between = bottoms[i] < height - y && top >= -y;
            const bool shown = table->getVisibleCells().count(static_cast<int>(i)) != 0;
            EXPECT_EQ(shown, between) << "row " << i << " at inner y " << y;
            if (shown) {
                EXPECT_FLOAT_EQ(table->getVisibleCells().at(static_cast<int>(i))->getPositionY(), bottoms[i] + 50);
            }
        }
    }
};

TEST_F(TableViewTest, OnlyTheRowsBetweenTheEdgesExist) {
    Rows rows;
    rows.sections = {{100, 100, 100, 100, 100}};
    TableView* table = addTable(rows);
    EXPECT_EQ(table->getInnerContainerSize(), Size(300, 500));
    // Bottom edges measured from the bottom of the content, so the first row has the largest: 500
    // - 100 = 400.
    EXPECT_THAT(table->getCellPositions(), ElementsAre(400, 300, 200, 100, 0));
    EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, -250)) << "the content starts at its top";
    EXPECT_THAT(visible(table), ElementsAre(0, 1, 2));
    EXPECT_EQ(table->getVisibleCells().at(0)->getPosition(), Vec2(150, 450));

    table->jumpToBottom();
    EXPECT_THAT(visible(table), ElementsAre(2, 3, 4));
    // Rows 0 and 1 left the view and were pooled in that order, detached from the table; row 2 is
    // in view at both ends and keeps its cell.
    ASSERT_EQ(table->getPool().size(), 2u);
    EXPECT_EQ(static_cast<RankCell*>(table->getPool()[0].get())->serial, 0);
    EXPECT_EQ(static_cast<RankCell*>(table->getPool()[1].get())->serial, 1);
    EXPECT_EQ(table->getPool()[0]->getParent(), nullptr);
}

TEST_F(TableViewTest, SectionsAreFlattenedInOrder) {
    Rows rows;
    rows.sections = {{50}, {}, {60, 70}};
    TableView* table = addTable(rows);
    // All 180 points of rows fit in the view, so the request list holds all the rows. The empty
    // section takes no flat index, which makes row 1 of section 2 index 2.
    EXPECT_THAT(rows.asked, ElementsAre(std::make_pair(0, 0), std::make_pair(2, 0), std::make_pair(2, 1)));
    EXPECT_EQ(table->getCell(2, 1), table->getVisibleCells().at(2));
    EXPECT_EQ(table->getCell(1, 0), nullptr) << "an empty section has no row 0";
    EXPECT_EQ(table->getCellByIdx(3), nullptr);
}

TEST_F(TableViewTest, ShortContentStartsAtTheTopUnderThePadding) {
    Rows rows;
    rows.sections = {{50, 50}};
    // Built without addTable because the padding has to be set before the data source triggers the
    // layout.
    TableView* table = zorvan::make<TableView>(scene(), Size(300, 250));
    rows.table = table;
    table->setPadding(20, 10);
    table->setDataSource(&rows);
    EXPECT_EQ(table->getInnerContainerSize(), Size(300, 250));
    // Rows and padding need 130 points, so the content is stretched to the view's 250. The first
    // row's bottom is 250 - 20 - 50 = 180 and its centre 25 higher.
    EXPECT_THAT(table->getCellPositions(), ElementsAre(180, 130));
    EXPECT_FLOAT_EQ(table->getVisibleCells().at(0)->getPositionY(), 205);
}

TEST_F(TableViewTest, ItemPositionCentresTheRowWithinTheContent) {
    Rows rows;
    rows.sections = {std::vector<float>(10, 100)};  // inner height 1000 in a 250-high view
    TableView* table = addTable(rows);
    EXPECT_EQ(table->itemPosition(0, 0), Vec2(0, -750)) << "the first row cannot go lower than the top";
    EXPECT_EQ(table->itemPosition(0, 9), Vec2(0, 0)) << "the last row cannot go past the bottom";
    // Row 5 has its bottom at 400 and its centre at 450; less half the view, 125, that puts the
    // view's lower edge at 325. The same sum gives 825 for row 0 and -75 for row 9, which are held
    // to 750 and 0.
    EXPECT_EQ(table->itemPosition(0, 5), Vec2(0, -(400 + 50 - 125)));
    for (const auto& [section, row] : {std::pair{0, 10}, std::pair{0, -1}, std::pair{1, 0}})
        EXPECT_EQ(table->itemPosition(section, row), Vec2(0, 0)) << section << "," << row;

    table->jumpToItem(0, 5);
    EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, -325));
    expectCellsFollowTheContent(table);
    // An unknown item has the position (0, 0), so jumping to it ends at the bottom of the content.
    table->jumpToItem(3, 3);
    EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, 0));
    expectCellsFollowTheContent(table);
}

TEST_F(TableViewTest, ReloadWithoutRowsKeepsTheInnerSize) {
    Rows rows;
    rows.sections = {{100, 100, 100, 100, 100}};
    TableView* table = addTable(rows);
    rows.sections = {{}};
    // The three shown cells all go to the pool, while the container keeps the size of the last
    // layout that had rows.
    table->reloadData();
    EXPECT_EQ(table->getInnerContainerSize(), Size(300, 500));
    EXPECT_THAT(visible(table), IsEmpty());
    EXPECT_EQ(table->getPool().size(), 3u);
}

TEST_F(TableViewTest, DequeueGivesTheOldestPooledCellOfItsClass) {
    Rows rows;
    rows.sections = {{100, 100, 100, 100, 100}};
    TableView* table = addTable(rows);
    table->jumpToBottom();
    ASSERT_EQ(table->getPool().size(), 2u);
    // A class with no pooled cell gives null and leaves the pool as it was.
    EXPECT_EQ(table->dequeueCell<LoadingCell>(), nullptr);
    RankCell* first = table->dequeueCell<RankCell>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->serial, 0);
    EXPECT_EQ(table->getPool().size(), 1u);
    EXPECT_EQ(table->dequeueCell<RankCell>()->serial, 1);
    EXPECT_EQ(table->dequeueCell<RankCell>(), nullptr);
    step();  // handed over autoreleased: nothing leaks once the frame ends
}

TEST_F(TableViewTest, RecycledCellsComeBackThroughTheDataSource) {
    Rows rows;
    rows.reuse = true;
    rows.sections = {std::vector<float>(10, 100)};
    TableView* table = addTable(rows);
    table->jumpToBottom();
    // Three rows are in view at either end. Asking for the new ones before pooling the old would
    // find the pool empty and bring the count to 6.
    EXPECT_EQ(rows.made, 3) << "the cells leaving the view are pooled before the new rows are asked for";
    EXPECT_THAT(table->getPool(), IsEmpty());
    expectCellsFollowTheContent(table);
    table->jumpToTop();
    expectCellsFollowTheContent(table);
    EXPECT_EQ(rows.made, 3);
}

TEST_F(TableViewTest, ReloadAndKeepPositionKeepsTheDistanceFromTheTop) {
    Rows rows;
    rows.sections = {std::vector<float>(10, 100)};
    TableView* table = addTable(rows);
    table->jumpToPosition({0, -500});  // 250 below the content's top
    // The top was at y = -750 and is at 250 - 1300 = -1050 after three more rows; adding the 250
    // already scrolled gives -800. The distance is kept, not the rows: what was in view moves down
    // by three.
    rows.sections[0].insert(rows.sections[0].begin(), 3, 100.0f);
    table->reloadAndKeepPosition();
    EXPECT_EQ(table->getInnerContainerSize().height, 1300);
    EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, -800));
    expectCellsFollowTheContent(table);

    // One row fills less than the view, so the position was 0 and nothing was scrolled. With 400
    // points of rows the top lies at -150, and keeping a plain y of 0 would have shown the bottom
    // instead.
    Rows shortRows;
    shortRows.sections = {{100}};
    TableView* grown = addTable(shortRows);
    shortRows.sections = {std::vector<float>(4, 100)};
    grown->reloadAndKeepPosition();
    EXPECT_EQ(grown->getInnerContainerPosition(), Vec2(0, 250 - 400)) << "content that was shorter than the view";
}

TEST_F(TableViewTest, ReloadVariantsMoveThenRefresh) {
    Rows rows;
    rows.sections = {std::vector<float>(10, 100)};
    TableView* table = addTable(rows);
    table->reloadAndJumpToItem(0, 5);
    EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, -325));
    expectCellsFollowTheContent(table);
    table->reloadAndJumpToPosition({0, -100});
    EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, -100));
    expectCellsFollowTheContent(table);
    table->jumpToPosition({0, -600});
    table->reloadData();
    EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, -600)) << "cells were pooled: the position stays";
    expectCellsFollowTheContent(table);
}

TEST_F(TableViewTest, EveryMoveOfTheContentRefreshesTheCells) {
    struct Case {
        const char* name;
        std::function<void(TableView*)> move;
    };
    // The ways differ in who moves the content: a finger, the motion after it lifts, a timed
    // scroll and a direct jump. In the second the finger travels just 100 points, so passing the
    // required 100 needs the motion afterwards. The third is checked halfway through its 0.5 s,
    // while the content is still moving.
    const Case cases[] = {
        {"drag",
         [this](TableView*) {
             drag({150, 50}, {150, 210}, 8);
         }},
        {"inertia",
         [this](TableView*) {
             drag({150, 50}, {150, 150}, 2);
             advance(0.5f);
         }},
        {"automatic scroll",
         [this](TableView* table) {
             table->scrollToItem(0, 6, 0.5f);
             advance(0.25f);
         }},
        {"jump", [](TableView* table) { table->jumpToBottom(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows;
        rows.sections = {std::vector<float>(10, 100)};
        TableView* table = addTable(rows);
        step();
        const Vec2 before = table->getInnerContainerPosition();
        c.move(table);
        EXPECT_GT(table->getInnerContainerPosition().y, before.y + 100) << "the content moved up by a row or more";
        expectCellsFollowTheContent(table);
        // Leaves one table in the scene per case, and takes it away while its data source still
        // exists.
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, RowSpacesItsWidgetsBetweenTheMargins) {
    std::vector<engine::Widget*> widgets;
    for (int i = 0; i < 4; ++i) {
        auto* widget = zorvan::create<TableViewCell>();
        widget->setContentSize({100, 120});
        widgets.push_back(widget);
    }
    auto* row = zorvan::create<zorvan::TableViewRow>(widgets);
    row->setMargin({8, 9, 8, 9});
    TableView* table = zorvan::make<TableView>(scene(), Size(480, 400));
    table->getInnerContainer()->addChild(row);
    // The row takes its width from the 480-wide table when it is added; its height is the widget's
    // 120 plus 9 above and below.
    EXPECT_EQ(row->getContentSize(), Size(480, 138));
    // Between the margins lie 464 points, of which the widgets take 400, so the three gaps are
    // 21.333 each. Centres start at 8 + 50 = 58 and go up by 121.333, and the last widget ends at
    // 472, the right margin.
    const float expected[] = {58, 179.333333f, 300.666667f, 422};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(widgets[i]->getPositionX(), expected[i], 1e-3);
        EXPECT_FLOAT_EQ(widgets[i]->getPositionY(), 69);
    }

    // With one widget there are no gaps, and dividing the free space by the count less one would
    // divide by zero. It is centred instead in the 460 points right of the left margin: 20 + 230 =
    // 250.
    auto* single = zorvan::create<TableViewCell>();
    single->setContentSize({100, 100});
    auto* lone = zorvan::create<zorvan::TableViewRow>(std::vector<engine::Widget*>{single});
    lone->setMargin({20, 0, 0, 0});
    table->getInnerContainer()->addChild(lone);
    EXPECT_FLOAT_EQ(lone->getContentSize().width, 480);
    EXPECT_FLOAT_EQ(single->getPositionX(), 20 + 460 / 2.0f) << "one widget is centred between the margins";
    EXPECT_FALSE(std::isnan(single->getPositionX()));
}

}  // namespace
