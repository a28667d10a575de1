/*
 * Lays out one page per month and keeps the selection on the page at the centre. setDelegate
 * creates the pages in month order from the delegate's start date, so a page index equals a month
 * offset from that date. Pages are activated as scrolling or a date selection reaches them.
 * Selection queries are passed to the centre MonthView.
 */
#include "framework/ui/widgets/CalendarView.h"

#include "engine/base/Clock.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/CalendarViewDelegate.h"
#include "framework/ui/widgets/MonthView.h"

#include <ctime>

namespace zorvan {
namespace {

std::tm localFields(std::int64_t t) {
    const auto time = static_cast<std::time_t>(t);
    std::tm fields{};
    localtime_r(&time, &fields);
    return fields;
}

/// Months since year 0 of t's local month.
std::int64_t monthIndex(std::int64_t t) {
    const std::tm fields = localFields(t);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 gives 2024 * 12 + 2 = 24290. Plain
    // subtraction then works across year ends.
    return (static_cast<std::int64_t>(fields.tm_year) + 1900) * 12 + fields.tm_mon;
}

}  // namespace

int CalendarView::getNumOfMonth(std::int64_t a, std::int64_t b) {
    // The 1 counts the first month too: December 2023 to March 2024 is 24290 - 24287 + 1 = 4.
    return static_cast<int>(monthIndex(b) - monthIndex(a) + 1);
}

bool CalendarView::init() {
    if (!PageView::init())
        return false;
    setBounceEnabled(true);
    setScrollBarEnabled(false);
    return true;
}

void CalendarView::setDelegate(CalendarViewDelegate* delegate) {
    m_delegate = delegate;
    removeAllPages();
    // No page has this index, so the first move after a delegate change reports its page.
    m_lastPageIndex = -1;
    if (!delegate)
        return;
    const std::int64_t start = delegate->getStartDate();
    // A start date in a later month gives 0 or less, and the loop below makes no pages.
    const int pages = getNumOfMonth(start, engine::Clock::shared()->wallSeconds());
    const std::tm first = localFields(start);
    int year = first.tm_year + 1900;
    int month = first.tm_mon + 1;
    for (int i = 0; i < pages; ++i) {
        if (MonthView* page = make<MonthView>(this, year, month)) {
            page->setContentSize(getContentSize());
            page->setDelegate(delegate);
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

void CalendarView::moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) {
    PageView::moveInnerContainer(deltaMove, canStartBounceBack);
    const long current = getCurrentPageIndex();
    if (current < 0)
        return;
    engine::Node* edge = nullptr;
    // Content moving right uncovers the left side, so the leftmost page is the one about to be
    // seen; moving left is the mirror case. A purely vertical or zero move activates nothing.
    if (deltaMove.x > 0.0f)
        edge = getLeftmostItemInCurrentView();
    else if (deltaMove.x < 0.0f)
        edge = getRightmostItemInCurrentView();
    if (auto* page = dynamic_cast<MonthView*>(edge))
        page->active();
    if (current != m_lastPageIndex) {
        // Stored before the callback, so a delegate that moves the calendar from inside it does
        // not get the same page reported again.
        m_lastPageIndex = current;
        if (m_delegate)
            m_delegate->onPageChanged();
    }
}

void CalendarView::setSelectedDate(std::int64_t t) {
    if (!m_delegate)
        return;
    // With a start in November 2023, a date in January 2024 gives index 2, the third page.
    const std::int64_t index = monthIndex(t) - monthIndex(m_delegate->getStartDate());
    if (index < 0 || index >= static_cast<std::int64_t>(getPages().size()))
        return;
    setCurrentPageIndex(static_cast<long>(index));
    auto* page = dynamic_cast<MonthView*>(getItem(static_cast<std::size_t>(index)));
    if (!page)
        return;
    // The page is activated before its day is selected, since scrolling may not have reached it
    // yet.
    page->active();
    page->setSelectedDate(localFields(t).tm_mday);
}

MonthView* CalendarView::centrePage() const {
    // Gives nullptr when there is no centre item or it is not a MonthView, so each caller checks
    // the result.
    return dynamic_cast<MonthView*>(getCenterItemInCurrentView());
}

void CalendarView::selectDefaultDay() {
    if (MonthView* page = centrePage())
        page->selectDefaultDay();
}

std::int64_t CalendarView::getSelectedDate() const {
    const MonthView* page = centrePage();
    return page ? page->getSelectedDate() : 0;
}

DayView* CalendarView::getSelectedDayView() const {
    const MonthView* page = centrePage();
    return page ? page->getSelectedDayView() : nullptr;
}

}  // namespace zorvan
