/*
 * Lays out one month's day cells, supplied by a delegate, and keeps track of the selected one. The
 * work waits until active runs, which needs the delegate and a final content size, since positions
 * are computed once. Taps, the default day and selection by number all end in selectDay, which
 * updates the cells before it tells the delegate.
 */
#include "framework/ui/widgets/MonthView.h"

#include "framework/core/TimeUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/widgets/CalendarView.h"
#include "framework/ui/widgets/CalendarViewDelegate.h"
#include "framework/ui/widgets/DayView.h"

namespace zorvan {

bool MonthView::init(int year, int month) {
    if (!Widget::init())
        return false;
    m_year = year;
    m_month = month;
    return true;
}

CalendarView* MonthView::getCalendarView() const {
    for (engine::Node* node = getParent(); node; node = node->getParent())
        if (auto* calendar = dynamic_cast<CalendarView*>(node))
            return calendar;
    return nullptr;
}

engine::Rect MonthView::getMargin() const {
    const CalendarView* calendar = getCalendarView();
    return calendar ? calendar->getMargin() : engine::Rect::ZERO;
}

void MonthView::active() {
    if (!m_delegate || m_built)
        return;
    // Set before the cells are made, so a delegate that returns no first cell leaves the page
    // empty and a later call does not try again.
    m_built = true;
    const int days = daysInMonth(m_year, m_month);
    int column = getWeekDay(m_year, m_month, 1);  // weeks start on Sunday
    int row = 0;

    DayView* first = m_delegate->createDayView(m_year, m_month, 1);
    if (!first)
        return;
    // The first cell's size stands for all the others.
    const engine::Size cell = first->getContentSize();
    const engine::Size& own = getContentSize();
    const float width = own.width * getScaleX();
    const float height = own.height * getScaleY();
    // The margin reads as insets: origin x left, origin y top, width right, height bottom.
    const engine::Rect margin = getMargin();
    const float left = margin.origin.x;
    const float top = margin.origin.y;
    const float right = margin.size.width;
    const float bottom = margin.size.height;
    // Seven columns have six gaps: with a width of 700, side margins of 10 and cells 80 wide, each
    // gap is 20 and the pitch 100, so centres run from 50 to 650. Six rows are enough even for 31
    // days starting on a Saturday.
    const float pitchX = cell.width + (width - left - right - 7 * cell.width) / 6;
    const float pitchY = cell.height + (height - top - bottom - 6 * cell.height) / 5;
    const float x0 = left + cell.width / 2;
    const float y0 = height - cell.height / 2 - top;

    auto place = [&](DayView* day) {
        day->setPosition(x0 + pitchX * static_cast<float>(column), y0 - pitchY * static_cast<float>(row));
        day->addClickEventListener([this](engine::Ref* sender) { onDayClick(sender); });
        addChild(day);
    };
    place(first);
    for (int d = 2; d <= days; ++d) {
        // The column moves on before the cell is made, so a day the delegate leaves out keeps its
        // gap in the grid.
        if (column == 6) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
        if (DayView* day = m_delegate->createDayView(m_year, m_month, d))
            place(day);
    }
    // Comes last because the default day is looked up among the cells just added.
    selectDefaultDay();
}

void MonthView::onDayClick(engine::Ref* sender) {
    auto* day = dynamic_cast<DayView*>(sender);
    if (!day || !day->isSelectable())
        return;
    selectDay(day);
    Sounds::playEffect(Sounds::kBtnClick);
}

void MonthView::selectDay(DayView* day) {
    // Cleared first, so choosing the same day again leaves it selected. A null day clears the
    // selection, and the delegate is told of that too.
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = day;
    if (day)
        day->setSelected(true);
    if (m_delegate)
        m_delegate->onDateSelected();
}

void MonthView::setSelectedDate(int day) {
    // The lookup is by tag, so cells must carry their day number as their tag; active does not set
    // it.
    if (auto* view = dynamic_cast<DayView*>(getChildByTag(day)))
        selectDay(view);
}

void MonthView::selectDefaultDay() {
    if (m_delegate)
        setSelectedDate(m_delegate->getDefaultDay(m_year, m_month));
}

std::int64_t MonthView::getSelectedDate() const {
    return m_selected ? m_selected->getDate() : 0;
}

}  // namespace zorvan
