/*
 * Checks that a paged view builds content only around its current page and moves the rest into a
 * pool. A data source supplies the page count and makes content on request, recording the indexes
 * asked for; the wrappers stay in place while their content comes and goes. The tests change the
 * page or reload, let the engine step or advance, and compare which wrappers are filled with the
 * pool and the log.
 */
#include "framework/ui/widgets/RecyclePageView.h"

#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using testing_support::EngineTest;
using zorvan::PageWrapper;
using zorvan::RecyclePageView;

class Source : public zorvan::PageViewDataSource {
public:
    explicit Source(int count) : count(count) {}
    int getPageCount() override { return count; }
    // Makes a new widget on each request and names it after its index, so a test can tell whose
    // content a wrapper holds.
    engine::Widget* getPageAt(int index) override {
        requested.push_back(index);
        engine::Widget* content = engine::Widget::create();
        content->setName("content " + std::to_string(index));
        return content;
    }
    int count = 0;
    std::vector<int> requested;
};

class RecyclePageViewTest : public EngineTest {
protected:
    RecyclePageView* makeView() { return zorvan::make<RecyclePageView>(scene(), engine::Size(600, 800)); }
    // Returns the indexes of filled wrappers and also checks that each one holds the content made
    // for its own index.
    static std::vector<int> pagesWithContent(RecyclePageView* view) {
        std::vector<int> filled;
        for (std::size_t i = 0; i < view->getPages().size(); ++i) {
            auto* wrapper = dynamic_cast<PageWrapper*>(view->getItem(i));
            if (wrapper && wrapper->getContent()) {
                EXPECT_EQ(wrapper->getContent()->getName(), "content " + std::to_string(i));
                filled.push_back(static_cast<int>(i));
            }
        }
        return filled;
    }
};

TEST_F(RecyclePageViewTest, ContentLivesOnTheCurrentPageAndItsNeighbours) {
    Source source(6);
    RecyclePageView* view = makeView();
    view->setDataSource(&source);
    step();
    ASSERT_EQ(view->getPages().size(), 6u);
    EXPECT_EQ(view->getItem(0)->getContentSize(), (engine::Size{600, 800}));
    // Page 0 has no left neighbour, so two pages are filled and not three.
    EXPECT_EQ(pagesWithContent(view), (std::vector<int>{0, 1}));

    view->setCurrentPageIndex(3);
    step();
    // With c = 3 only pages 1 and 5 are emptied. Page 0 is further away, so it keeps its content.
    EXPECT_EQ(pagesWithContent(view), (std::vector<int>{0, 2, 3, 4}));  // a jump recycles only c - 2 and c + 2
    view->scrollToPage(4);
    advance(0.5f);
    // With c = 4, page 2 is emptied, page 6 does not exist and page 5 is filled; page 0 is still
    // out of reach.
    EXPECT_EQ(pagesWithContent(view), (std::vector<int>{0, 3, 4, 5}));
    // One log line for each pooled widget.
    EXPECT_EQ(view->getRecycledPool().size(), logs().count("recycle"));
    EXPECT_GE(view->getRecycledPool().size(), 1u);
}

TEST_F(RecyclePageViewTest, ThreePagesWithTheLastCurrentKeepTheFirstRecycled) {
    Source source(3);
    RecyclePageView* view = makeView();
    view->setDataSource(&source);
    step();
    view->setCurrentPageIndex(2);
    step();
    // With c = 2, c - 2 is page 0, the one page that loses its content.
    EXPECT_EQ(pagesWithContent(view), (std::vector<int>{1, 2}));
    ASSERT_EQ(view->getRecycledPool().size(), 1u);
    EXPECT_EQ(view->getRecycledPool().at(0)->getName(), "content 0");
    // The pooled widget has left its wrapper, so the pool is what keeps it alive.
    EXPECT_EQ(view->getRecycledPool().at(0)->getParent(), nullptr);
    EXPECT_EQ(logs().count("recycle"), 1u);
}

TEST_F(RecyclePageViewTest, ReloadingRecyclesEverythingAndKeepsTheCurrentPage) {
    Source source(5);
    RecyclePageView* view = makeView();
    view->setDataSource(&source);
    view->setCurrentPageIndex(2);
    step();
    const std::size_t pooled = view->getRecycledPool().size();
    // Cleared so that only the requests caused by the reload are compared.
    source.requested.clear();
    view->reloadData();
    step();
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(pagesWithContent(view), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(source.requested, (std::vector<int>{1, 2, 3}));  // nothing made only to be recycled
    // Pages 1, 2 and 3 were filled before the reload, and their three widgets join the pool while
    // new ones are made.
    EXPECT_EQ(view->getRecycledPool().size(), pooled + 3);
    EXPECT_EQ(logs().count("recycle"), view->getRecycledPool().size());
}

TEST_F(RecyclePageViewTest, RecycledContentKeepsItsActions) {
    Source source(3);
    RecyclePageView* view = makeView();
    view->setDataSource(&source);
    step();
    auto* wrapper = dynamic_cast<PageWrapper*>(view->getItem(0));
    engine::Widget* content = wrapper->getContent();
    // The delay of 10 s is far longer than the test runs, so the timer is still pending when it is
    // checked.
    content->scheduleOnce([](float) {}, 10.0f, "later");
    engine::RefPtr<engine::Widget> kept(wrapper->recycle());
    EXPECT_EQ(wrapper->getContent(), nullptr);
    EXPECT_EQ(kept.get(), content);
    // Detaching must not cancel the content's timers.
    EXPECT_TRUE(content->isScheduled("later"));
    // A wrapper that is already empty has nothing to hand over.
    EXPECT_EQ(wrapper->recycle(), nullptr);
}

}  // namespace
