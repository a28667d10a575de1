/*
 * Hides the pages that lie outside the screen and lets the others build their content on first
 * sight. Each move of the inner container first tells the listener about a changed page index,
 * then works out again which pages overlap the screen. Pages that are GoodPageItems pass through a
 * one-time flag, so later passes cost them nothing.
 */
#include "framework/ui/widgets/GoodPageView.h"

#include "engine/scene/Director.h"

namespace zorvan {

void GoodPageItem::onPageVisible() {
    if (m_shown)
        return;
    // Set before the callback, so a nested call made while the content is being built returns at
    // once.
    m_shown = true;
    onFirstVisible();
}

bool GoodPageView::init() {
    if (!PageView::init())
        return false;
    setContentSize(engine::Director::shared()->getVisibleSize());
    setDirection(Direction::Horizontal);
    setIndicatorEnabled(false);
    setBounceEnabled(true);
    m_listener = nullptr;
    return true;
}

void GoodPageView::moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) {
    PageView::moveInnerContainer(deltaMove, canStartBounceBack);
    const long current = getCurrentPageIndex();
    if (current < 0)
        return;
    if (current != m_lastPageIndex) {
        // Stored before the listener runs, so a move it triggers does not report the same page
        // again.
        m_lastPageIndex = current;
        if (m_listener)
            m_listener->onPageChanged();
    }
    ensureVisiblePage();
}

void GoodPageView::ensureVisiblePage() {
    const engine::RefVector<engine::Node> pages = getPages();  // a retained copy: callbacks may change the list
    const float visibleWidth = engine::Director::shared()->getVisibleSize().width;
    const float offset = getInnerContainerPosition().x;
    const long count = static_cast<long>(pages.size());
    long first = 0;
    long last = count - 1;
    // Relies on pages ordered from left to right and positioned by their centres. With a screen
    // and pages 720 wide and an offset of -360, pages 0 and 1 overlap the screen; page 2 starts at
    // 1080, so last becomes 1 and the loop ends. A page that merely touches an edge counts as
    // outside.
    for (long i = 0; i < count; ++i) {
        const engine::Node* page = pages.at(static_cast<std::size_t>(i));
        const float x = page->getPositionX();
        const float halfWidth = page->getContentSize().width * page->getScaleX() / 2;
        if (offset + x + halfWidth <= 0.0f)
            first = i + 1;
        if (offset + x - halfWidth >= visibleWidth) {
            last = i - 1;
            break;
        }
    }
    for (long i = 0; i < count; ++i) {
        engine::Node* page = pages.at(static_cast<std::size_t>(i));
        const bool shown = i >= first && i <= last;
        page->setVisible(shown);
        if (shown)
            if (auto* item = dynamic_cast<GoodPageItem*>(page))
                item->onPageVisible();
    }
}

}  // namespace zorvan
