/*
 * Builds a view of six screen-sized pages in the headless engine and checks which pages are
 * visible, how often a page is told it came into view, and when the listener is told of a new
 * current page. The pages and the listener only count their calls; the tests move the view by
 * jumps or timed scrolls and then read the counters. Set-up ends with a step, so a test starts
 * from a view that has already run one frame.
 */
#include "framework/ui/widgets/GoodPageView.h"

#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

#include <vector>

namespace {

using testing_support::EngineTest;
using zorvan::GoodPageView;

class CountingPage : public engine::Widget, public zorvan::GoodPageItem {
public:
    bool init(const engine::Size& size) {
        if (!Widget::init())
            return false;
        setContentSize(size);
        return true;
    }
    void onFirstVisible() override { ++firstVisibleCalls; }
    int firstVisibleCalls = 0;
};

class Listener : public zorvan::GoodPageChangeListener {
public:
    void onPageChanged() override { ++changes; }
    int changes = 0;
};

class GoodPageViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before the view is made: the view gets no size of its own here, and the first
        // test expects it to be 750 x 1334.
        director()->setHeadlessVisibleSize({750, 1334});
        view = zorvan::make<GoodPageView>(scene());
        view->setPageChangeListener(&listener);
        for (int i = 0; i < 6; ++i) pages.push_back(zorvan::make<CountingPage>(view, engine::Size(750, 1334)));
        step();
    }
    std::vector<int> shownPages() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->isVisible())
                shown.push_back(static_cast<int>(i));
        return shown;
    }

    GoodPageView* view = nullptr;
    std::vector<CountingPage*> pages;
    Listener listener;
};

TEST_F(GoodPageViewTest, OnlyPagesOverlappingTheScreenAreShown) {
    EXPECT_EQ(view->getContentSize(), (engine::Size{750, 1334}));
    view->setCurrentPageIndex(3);
    EXPECT_EQ(shownPages(), std::vector<int>{3});

    // Half way through a scroll to page 4 both overlap the screen.
    view->scrollToPage(4, 1.0f);
    advance(0.5f);
    EXPECT_EQ(shownPages(), (std::vector<int>{3, 4}));
    // 0.5 s plus 0.6 s passes the scroll's 1 s, so page 3 has left the screen.
    advance(0.6f);
    EXPECT_EQ(shownPages(), std::vector<int>{4});
}

TEST_F(GoodPageViewTest, EachItemHearsOnceThatItBecameVisible) {
    // Two round trips between the end pages; the second shows that coming back into view adds no
    // call.
    for (int round = 0; round < 2; ++round) {
        view->scrollToPage(5);
        advance(0.5f);
        view->scrollToPage(0);
        advance(0.5f);
    }
    for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i]->firstVisibleCalls, 1) << "page " << i;
    EXPECT_GE(listener.changes, 3);
}

TEST_F(GoodPageViewTest, TheListenerHearsEachNewCurrentPage) {
    // Compared with a starting count, because set-up may already have caused a notification.
    const int before = listener.changes;
    view->setCurrentPageIndex(2);
    EXPECT_EQ(listener.changes, before + 1);
    view->setCurrentPageIndex(2);
    EXPECT_EQ(listener.changes, before + 1);
    view->setPageChangeListener(nullptr);
    view->setCurrentPageIndex(1);  // no listener: nothing to tell, nothing breaks
    EXPECT_EQ(shownPages(), std::vector<int>{1});
}

}  // namespace
