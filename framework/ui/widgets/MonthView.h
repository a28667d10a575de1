#pragma once

#include "engine/ui/Widget.h"

#include <cstdint>

namespace zorvan {

class CalendarView;
class CalendarViewDelegate;
class DayView;

/// One month page of a calendar: a grid of day cells, seven columns from Sunday and six rows, built once
/// when the page first reaches an edge of the calendar or is selected. Keeps one selected day.
class MonthView : public engine::Widget {
public:
    MonthView() = default;
    /// Stores the month (1..12); nothing is built yet.
    bool init(int year, int month);

    void setDelegate(CalendarViewDelegate* delegate) { m_delegate = delegate; }
    /// Builds the day grid once (nothing without a delegate) and selects the delegate's default day.
    void active();
    [[nodiscard]] bool isBuilt() const { return m_built; }

    /// A tapped day: selectable ones become the selection, tell the delegate and play the click sound.
    virtual void onDayClick(engine::Ref* sender);
    /// Makes the day the selection and tells the delegate; no selectability test.
    void selectDay(DayView* day);
    /// Selects the cell of that day of the month; nothing when there is none.
    void setSelectedDate(int day);
    void selectDefaultDay();
    /// The selected day's date, 0 when none.
    [[nodiscard]] std::int64_t getSelectedDate() const;
    [[nodiscard]] DayView* getSelectedDayView() const { return m_selected; }

    /// The nearest calendar among the ancestors, or nullptr; its margin, or zero without one.
    [[nodiscard]] CalendarView* getCalendarView() const;
    [[nodiscard]] engine::Rect getMargin() const;

    [[nodiscard]] int getYear() const { return m_year; }
    [[nodiscard]] int getMonth() const { return m_month; }

private:
    CalendarViewDelegate* m_delegate = nullptr;  // not owned: outlives the calendar
    int m_year = 0;
    int m_month = 1;
    bool m_built = false;
    DayView* m_selected = nullptr;  // one of our children
};

}  // namespace zorvan
