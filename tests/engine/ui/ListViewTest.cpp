/*
 * Checks that ListView keeps its items, the size of its inner container and its scroll position
 * consistent while items are added, removed, resized or jumped to. The tests fill a 300 x 250 list
 * with rows and let step() lay them out. The inner container is as long as its content but never
 * smaller than the view, and its position is relative to the view's bottom left corner. With the
 * content's top showing, its y is therefore the view height minus the inner height.
 */
#include "engine/ui/ListView.h"

#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::ListView;
using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::Widget;

class ListViewTest : public ui_test::UiFixture {
protected:
    // A vertical 300 x 250 list at the origin.
    ListView* addList() {
        ListView* list = ListView::create();
        list->setContentSize({300, 250});
        scene()->addChild(list);
        return list;
    }
    // Rows are 200 wide, narrower than the list, so a test can tell centring (x = 150) from left
    // alignment (x = 100).
    static Widget* row(float height = 100, const std::string& name = "") {
        Widget* widget = Widget::create();
        widget->setContentSize({200, height});
        widget->setName(name);
        return widget;
    }
    // Reads the names in item order, which lets one matcher check membership and order together.
    static std::vector<std::string> names(const ListView* list) {
        std::vector<std::string> out;
        for (Node* item : list->getItems()) out.push_back(item->getName());
        return out;
    }
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithMarginAndPadding) {
    ListView* list = addList();
    list->setItemsMargin(20);
    list->setPadding(0, 5, 0, 0);
    std::vector<Widget*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(row());
        list->addChild(rows.back());  // a plain addChild appends an item
    }
    step();
    EXPECT_EQ(list->getItems().size(), 3u);
    // 5 + 3 x 100 + 2 x 20 = 345 high, top aligned with the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 345));
    // Top alignment means 250 - 345 = -95.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -95));
    // The top padding lowers the first row's top edge to 345 - 5 = 340, hence the centre at 290.
    // Each further row is one height plus one margin lower: 290 - 120 = 170, then 50.
    EXPECT_EQ(rows[0]->getPosition(), Vec2(150, 290));
    EXPECT_EQ(rows[1]->getPosition(), Vec2(150, 170));
    EXPECT_EQ(rows[2]->getPosition(), Vec2(150, 50));
}

TEST_F(ListViewTest, EveryWayOfChangingTheItemsKeepsTheListInStep) {
    ListView* list = addList();
    list->pushBackCustomItem(row(100, "a"));
    list->pushBackCustomItem(row(100, "b"));
    Node* line = Node::create();  // a plain node, such as a separator sprite, is an item too
    line->setContentSize({300, 2});
    line->setName("line");
    list->addChild(line);
    list->insertCustomItem(row(100, "first"), 0);
    EXPECT_THAT(names(list), ::testing::ElementsAre("first", "a", "b", "line"));
    EXPECT_EQ(list->getItem(0)->getName(), "first");
    // An index past the end gives null instead of failing.
    EXPECT_EQ(list->getItem(9), nullptr);
    EXPECT_EQ(list->getIndex(line), 3);
    step();
    // Three rows of 100 and the 2 high line. The line is last, so its bottom edge is at 0.
    EXPECT_EQ(list->getInnerContainerSize().height, 302.0f);
    EXPECT_EQ(line->getPosition(), Vec2(0, 0));  // the plain node's anchor is (0, 0)

    // The item takes itself out, as a button hiding itself does: the list follows and closes the gap.
    list->getItem(1)->removeFromParentAndCleanup(true);
    EXPECT_THAT(names(list), ::testing::ElementsAre("first", "b", "line"));
    step();
    // The content is now only 202 high, so the container is raised to the view's 250 and the rows
    // hang from that top edge: "first" fills 250 to 150 and b 150 to 50, centre 100.
    EXPECT_EQ(list->getInnerContainerSize().height, 250.0f);
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(150, 100));

    // Takes out "first" at the front and then "line" at the end, which leaves b.
    list->removeItem(0);
    list->removeLastItem();
    EXPECT_THAT(names(list), ::testing::ElementsAre("b"));
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_TRUE(list->getContentChildren().empty());
}

TEST_F(ListViewTest, ItemGrowingLaysTheListOutAgain) {
    ListView* list = addList();
    Widget* a = row(100, "a");
    Widget* b = row(100, "b");
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    step();
    // Two rows need 200, less than the view, so they hang from 250 and b's centre is 250 - 100 -
    // 50.
    EXPECT_EQ(b->getPosition().y, 100.0f);
    a->setContentSize({200, 200});
    step();
    // The container grows past the view to 300; a fills 300 to 100 and b ends at the bottom,
    // centre 50.
    EXPECT_EQ(list->getInnerContainerSize().height, 300.0f);
    EXPECT_EQ(b->getPosition().y, 50.0f);
}

TEST_F(ListViewTest, HorizontalListRunsFromTheLeft) {
    ListView* list = addList();
    list->setDirection(ListView::Direction::Horizontal);
    list->setItemsMargin(10);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(row(100));
    step();
    // The rows' widths count now: 3 x 200 + 2 x 10 = 620. The third row starts at 2 x 210 = 420
    // and has its centre at 520; across the list the rows are centred at 125.
    EXPECT_EQ(list->getInnerContainerSize(), Size(620, 250));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 125));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(520, 125));
}

// The first vector is a point in the view and the second one a point in the item, both as
// fractions from the bottom left. No frame runs before the first jump, so the call itself has to
// work with an up-to-date layout. The y range is 250 - 600 = -350 up to 0.
TEST_F(ListViewTest, JumpToItemPutsTheItemsCornerOnTheViewsCorner) {
    ListView* list = addList();
    for (int i = 0; i < 6; ++i) list->pushBackCustomItem(row(100));  // inner 600 high
    list->jumpToItem(2, Vec2::ZERO, Vec2::ZERO);                     // item 2's bottom edge at inner y 300
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -300));
    list->jumpToItem(5, Vec2::ZERO, Vec2::ZERO);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    // The item's top at inner y 600 meets the view's top at 250, which gives -350.
    list->jumpToItem(0, Vec2(0, 1), Vec2(0, 1));  // first item's top at the view's top
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -350));
}

TEST_F(ListViewTest, EdgeQueriesOfAVerticalList) {
    ListView* list = addList();
    for (int i = 0; i < 5; ++i) list->pushBackCustomItem(row(100, std::to_string(i)));  // inner 500 high
    step();
    // At the top: items 0 and 1 fill [500, 300] of the inner container, the view shows [500, 250].
    EXPECT_EQ(list->getTopmostItemInCurrentView()->getName(), "0");
    // The middle of the view is at inner y 375, within item 1's [400, 300]; its bottom edge at 250
    // is within item 2's [300, 200].
    EXPECT_EQ(list->getCenterItemInCurrentView()->getName(), "1");
    EXPECT_EQ(list->getBottommostItemInCurrentView()->getName(), "2");
    list->jumpToBottom();
    EXPECT_EQ(list->getTopmostItemInCurrentView()->getName(), "2");  // 250 is inside item 2 alone
    EXPECT_EQ(list->getBottommostItemInCurrentView()->getName(), "4");
    // With no items left the query has to return null rather than a stale item.
    list->removeAllItems();
    EXPECT_EQ(list->getCenterItemInCurrentView(), nullptr);
}

}  // namespace
