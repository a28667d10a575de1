/*
 * Turns the list into pages, with one current page that is kept in the middle of the view as far
 * as the scroll bounds allow. The current index is clamped whenever the list changes and is -1
 * while it is empty. Layout passes move the container back to that page, and the end of a drag
 * picks the same page or a neighbour and scrolls to it.
 */
#include "engine/ui/PageView.h"

#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

PageView* PageView::create() {
    auto* view = new PageView();
    return finishCreate(view, view->init());
}

bool PageView::init() {
    if (!ListView::init())
        return false;
    // These follow the base init so that they replace its defaults. With inertia off, a released
    // drag does not glide on past the page that handleReleaseLogic() picks.
    setDirection(Direction::Horizontal);
    setBounceEnabled(true);
    setInertiaScrollEnabled(false);
    setScrollBarEnabled(false);
    setGravity(Gravity::CenterVertical);
    return true;
}

void PageView::removePage(Widget* page) {
    if (getIndex(page) >= 0)
        removeChild(page, true);
}

long PageView::clampPage(long index) const {
    const long count = static_cast<long>(getItems().size());
    // std::clamp needs a range that is not reversed, so the empty list is handled first. With 3
    // pages, 5 becomes 2 and -2 becomes 0.
    if (count == 0)
        return -1;
    return std::clamp(index, 0L, count - 1);
}

void PageView::onItemListChanged() {
    if (getItems().empty()) {
        m_currentPageIndex = -1;
    } else {
        // The number is kept, not the page: inserting before the current page makes another page
        // current. The first page added turns -1 into 0.
        m_currentPageIndex = clampPage(std::max(m_currentPageIndex, 0L));
    }
    ListView::onItemListChanged();
}

// Lines up the page's middle with the view's on the scrolling axis. In a view 300 wide, a page
// from x = 600 to 900 gives 150 - 750 = -600 when the anchor offset is 0. An unknown index returns
// the present position.
Vec2 PageView::destinationOfPage(long index) const {
    layoutIfDirty();
    const Vec2 position = getInnerContainerPosition();
    Node* page = getItem(static_cast<std::size_t>(index));
    if (!page)
        return position;
    const Size& view = Layout::getContentSize();
    const Rect box = page->getBoundingBox();
    const Vec2 anchor = getInnerContainer()->getAnchorPointInPoints();
    Vec2 destination = position;
    if (getDirection() == Direction::Vertical) {
        destination.y = view.height * 0.5f - box.getMidY() + anchor.y;
    } else {
        destination.x = view.width * 0.5f - box.getMidX() + anchor.x;
    }
    return clampToBounds(destination);
}

void PageView::doLayout() {
    ListView::doLayout();
    // A drag or a running scroll owns the position; moving the container here would break it off.
    if (m_currentPageIndex < 0 || isDragging() || isAutoScrolling())
        return;
    const Vec2 position = getInnerContainerPosition();
    const Vec2 destination = destinationOfPage(m_currentPageIndex);
    if (destination != position)
        moveInnerContainer(destination - position, false);
}

void PageView::setCurrentPageIndex(long index) {
    const long page = clampPage(index);
    if (page < 0)
        return;
    // Stored before the destination is worked out, because that may run a pending pass, which
    // centres whatever page is current.
    m_currentPageIndex = page;
    jumpToDestination(destinationOfPage(page));
}

void PageView::scrollToPage(long index, float seconds) {
    const long page = clampPage(index);
    if (page < 0)
        return;
    m_currentPageIndex = page;
    // The scroll takes a distance, not a position: from -300 to -600 is -300. The target already
    // counts as current while the scroll runs.
    startAutoScroll(destinationOfPage(page) - getInnerContainerPosition(), seconds, true);
}

void PageView::handleReleaseLogic(Touch* touch) {
    // Read before the base call, which may end the drag.
    const bool wasDragging = isDragging();
    ListView::handleReleaseLogic(touch);
    if (!wasDragging || m_currentPageIndex < 0)
        return;
    const Size& view = Layout::getContentSize();
    const Vec2 drag = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    const bool vertical = getDirection() == Direction::Vertical;
    const float along = vertical ? drag.y : drag.x;
    const float extent = vertical ? view.height : view.width;
    long target = m_currentPageIndex;
    if (std::fabs(along) > extent * kTurnDistanceRatio) {
        // Content dragged left (or up in a vertical view) brings the next page in.
        const bool forward = vertical ? along > 0.0f : along < 0.0f;
        // One release turns at most one page. Past the last page the target is out of range, and
        // scrollToPage() clamps it, so the view returns to the last page.
        target += forward ? 1 : -1;
    }
    scrollToPage(target);
}

}  // namespace engine
