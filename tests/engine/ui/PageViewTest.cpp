#include "engine/ui/PageView.h"

#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::PageView;
using engine::Vec2;
using engine::Widget;

/// Counts the changes of the page list and the moves that pass the hook.
class CountingPageView : public PageView {
public:
    static CountingPageView* create() {
        auto* view = new CountingPageView();
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    }
    int listChanges = 0;
    int moves = 0;

protected:
    void onItemListChanged() override {
        PageView::onItemListChanged();
        ++listChanges;
    }
    void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) override {
        PageView::moveInnerContainer(deltaMove, canStartBounceBack);
        ++moves;
    }
};

class PageViewTest : public ui_test::UiFixture {
protected:
    // Three pages of 300 x 200 in a 300 x 200 view at the origin: page i spans [300 i, 300 (i + 1)].
    CountingPageView* addPages(int count = 3) {
        CountingPageView* view = CountingPageView::create();
        view->setContentSize({300, 200});
        scene()->addChild(view);
        for (int i = 0; i < count; ++i) {
            Widget* page = Widget::create();
            page->setContentSize({300, 200});
            view->addChild(page);
        }
        step();
        return view;
    }
    static long indexOf(PageView* view, engine::Node* page) { return view->getIndex(page); }
};

TEST_F(PageViewTest, AddingAWidgetChildAppendsAPage) {
    CountingPageView* view = addPages(0);
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    Widget* page = Widget::create();
    page->setContentSize({300, 200});
    view->addChild(page);
    EXPECT_EQ(view->getPages().size(), 1u);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_EQ(view->listChanges, 1);
    step();
    EXPECT_EQ(page->getPosition(), Vec2(150, 100));  // pages are centred on their positions

    engine::RefVector<engine::Node> copy = view->getPages();  // a copy keeps the pages alive
    view->removeAllPages();
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    EXPECT_EQ(view->listChanges, 2);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy.at(0)->getParent(), nullptr);
}

TEST_F(PageViewTest, EdgeAndCentreQueriesCountThePageHoldingThePointAndTheLowerIndexOnATie) {
    struct Case {
        float innerX;
        long left, centre, right;
    };
    const Case cases[] = {
        {0, 0, 0, 0},                      // page 0 fills the view; the right edge touches page 1 too: lower index
        {-150, 0, 0, 1},                   // straddling: the centre sits on the seam between 0 and 1
        {-200, 0, 1, 1}, {-300, 0, 1, 1},  // page 1 fills the view; its left edge touches page 0 too
        {-600, 1, 2, 2},
    };
    CountingPageView* view = addPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerX);
        view->setInnerContainerPosition({c.innerX, 0});
        EXPECT_EQ(indexOf(view, view->getLeftmostItemInCurrentView()), c.left);
        EXPECT_EQ(indexOf(view, view->getCenterItemInCurrentView()), c.centre);
        EXPECT_EQ(indexOf(view, view->getRightmostItemInCurrentView()), c.right);
    }
}

TEST_F(PageViewTest, ReleaseTurnsAPageOrReturnsThroughTheHook) {
    CountingPageView* view = addPages();
    struct Case {
        const char* name;
        float fromX, toX;
        long page;
    };
    const Case cases[] = {
        {"long drag left turns forward", 250, 100, 1}, {"short drag returns", 150, 120, 1},
        {"long drag left again", 250, 100, 2},         {"past the last page stays on it", 250, 50, 2},
        {"long drag right turns back", 50, 250, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = view->moves;
        drag({{c.fromX, 100}, {(c.fromX + c.toX) / 2, 100}, {c.toX, 100}});
        EXPECT_EQ(view->getCurrentPageIndex(), c.page);
        advance(0.5f);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-300.0f * static_cast<float>(c.page), 0));
        EXPECT_GT(view->moves, before);
    }
}

TEST_F(PageViewTest, SetCurrentPageJumpsAndStaysWithinThePages) {
    CountingPageView* view = addPages();
    view->setCurrentPageIndex(2);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-600, 0));
    view->setCurrentPageIndex(7);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    view->scrollToPage(0);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    advance(0.5f);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));

    // A page added later keeps the current page in view.
    view->setCurrentPageIndex(2);
    Widget* extra = Widget::create();
    extra->setContentSize({300, 200});
    view->addPage(extra);
    step();
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-600, 0));
    view->removePage(extra);

    // Removing the current last page moves the index onto the new last one.
    view->setCurrentPageIndex(2);
    view->removePageAtIndex(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

}  // namespace
