/*
 * Gives every page a light wrapper and fills wrappers with real content only around the current
 * page. Each move of the inner container runs a window step, which asks the data source for
 * missing neighbours and moves content two pages away into the pool. A reload empties all
 * wrappers, rebuilds them from the source's count and holds the window step back until the page
 * index is restored.
 */
#include "framework/ui/widgets/RecyclePageView.h"

#include "engine/base/Log.h"
#include "framework/ui/util/NodeUtils.h"

namespace zorvan {

bool PageWrapper::init(const engine::Size& size) {
    if (!Widget::init())
        return false;
    setContentSize(size);
    return true;
}

void PageWrapper::setContent(engine::Widget* content) {
    if (m_content)
        removeChild(m_content);
    m_content = content;
    if (content)
        addChild(content);
}

engine::Widget* PageWrapper::recycle() {
    engine::Widget* content = m_content;
    if (!content)
        return nullptr;
    m_content = nullptr;
    // Held across the removal, since the parent's reference may be the last one. The autorelease
    // below balances it and leaves the caller time to take its own.
    content->retain();
    content->removeFromParentAndCleanup(false);
    content->autorelease();
    return content;
}

bool RecyclePageView::init(const engine::Size& size) {
    if (!PageView::init())
        return false;
    setContentSize(size);
    setDirection(Direction::Horizontal);
    setIndicatorEnabled(false);
    setBounceEnabled(true);
    return true;
}

void RecyclePageView::setDataSource(PageViewDataSource* source) {
    m_dataSource = source;
    reloadData();
}

// Out-of-range indices give nullptr, so the window step can pass -2 or the page count without
// checking the ends.
PageWrapper* RecyclePageView::wrapperAt(long index) const {
    if (index < 0 || index >= static_cast<long>(getPages().size()))
        return nullptr;
    return dynamic_cast<PageWrapper*>(getItem(static_cast<std::size_t>(index)));
}

void RecyclePageView::_recyclePage(PageWrapper* wrapper) {
    if (!wrapper)
        return;
    if (engine::Widget* content = wrapper->recycle()) {
        engine::log("recycle");
        m_pool.pushBack(content);
    }
}

void RecyclePageView::_recyclePageAt(long index) {
    _recyclePage(wrapperAt(index));
}

void RecyclePageView::_ensurePageAt(long index) {
    PageWrapper* wrapper = wrapperAt(index);
    // A filled slot is left alone, so the source is asked only for an empty one even though this
    // runs on each move.
    if (!wrapper || !m_dataSource || wrapper->getContent())
        return;
    wrapper->setContent(m_dataSource->getPageAt(static_cast<int>(index)));
}

// With page 3 current, pages 1 and 5 are emptied and 2, 3 and 4 filled; with page 0 current, -2
// and -1 are ignored.
void RecyclePageView::_ensureVisiblePages() {
    const long current = getCurrentPageIndex();
    _recyclePageAt(current - 2);
    _ensurePageAt(current - 1);
    _ensurePageAt(current);
    _ensurePageAt(current + 1);
    _recyclePageAt(current + 2);
}

void RecyclePageView::reloadData() {
    // The page list changes below move the pages around an index that is not yet the one kept: no window
    // step until it is, or pages would be filled only to be recycled at once.
    m_reloading = true;
    const long remembered = getCurrentPageIndex();
    const engine::RefVector<engine::Node> pages = getPages();
    // Contents must leave their wrappers before removeAllPages drops those, or they would go with
    // them instead of into the pool.
    for (engine::Node* page : pages) _recyclePage(dynamic_cast<PageWrapper*>(page));
    removeAllPages();
    // Without a source the count is 0, so setting a null source just clears the view.
    const int count = m_dataSource ? m_dataSource->getPageCount() : 0;
    for (int i = 0; i < count; ++i)
        if (PageWrapper* wrapper = zorvan::create<PageWrapper>(getContentSize()))
            addPage(wrapper);
    // -1 means that no page was current before, so there is none to go back to.
    if (remembered != -1)
        setCurrentPageIndex(remembered);
    m_reloading = false;
    _ensureVisiblePages();
}

void RecyclePageView::moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) {
    PageView::moveInnerContainer(deltaMove, canStartBounceBack);
    // Runs after the base class has moved the container, so that the window follows the page index
    // as it stands after the move.
    if (!m_reloading)
        _ensureVisiblePages();
}

}  // namespace zorvan
