#pragma once

#include "engine/ui/ListView.h"

namespace engine {

/// A list of pages side by side that settles on one page after each drag. Pages are the list's items:
/// adding a child (a widget) appends a page. Pages keep their own size; centred across the view by
/// default. Defaults: anchor (0, 0), horizontal, bouncing on, inertia off, scroll bar off, indicator off.
///
/// The current page index is -1 without pages; adding the first page makes it 0. A release after a
/// drag of more than kTurnDistanceRatio of the view's width (height when vertical) turns one page in the
/// drag's direction, a shorter one returns to the page; either way the current index changes at the
/// release and the pages then scroll into place through moveInnerContainer().
class PageView : public ListView {
public:
    static constexpr float kTurnDistanceRatio = 0.15f;
    static constexpr float kPageScrollDuration = 0.3f;

    /// Returns an autoreleased page view, or nullptr if init() failed.
    static PageView* create();

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, std::size_t index) { insertCustomItem(page, index); }
    void removePage(Widget* page);
    void removePageAtIndex(std::size_t index) { removeItem(index); }
    void removeAllPages() { removeAllItems(); }
    /// The pages in order; copying the vector retains them.
    [[nodiscard]] const RefVector<Node>& getPages() const { return getItems(); }

    /// -1 when there is no page.
    [[nodiscard]] long getCurrentPageIndex() const { return m_currentPageIndex; }
    /// Jumps to the page (kept within the pages).
    void setCurrentPageIndex(long index);
    /// Scrolls to the page over that time (kept within the pages).
    void scrollToPage(long index, float seconds = kPageScrollDuration);

    void setIndicatorEnabled(bool enabled) { m_indicatorEnabled = enabled; }
    [[nodiscard]] bool isIndicatorEnabled() const { return m_indicatorEnabled; }

protected:
    PageView() = default;
    bool init() override;
    void handleReleaseLogic(Touch* touch) override;
    /// Lays the pages out and keeps the current page in view (a grown page list would otherwise show
    /// the first page under a later index).
    void doLayout() override;
    /// Keeps the current index on a page; overrides call the base.
    void onItemListChanged() override;

    /// The inner position that centres the page in the view, kept inside the bounds.
    [[nodiscard]] Vec2 destinationOfPage(long index) const;

private:
    [[nodiscard]] long clampPage(long index) const;

    long m_currentPageIndex = -1;
    bool m_indicatorEnabled = false;
};

}  // namespace engine
