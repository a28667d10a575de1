#pragma once

#include "engine/ui/PageView.h"

#include <cstdint>

namespace zorvan {

class CalendarViewDelegate;
class DayView;
class MonthView;

/// A horizontally paged view of months, one MonthView page per month from the delegate's start date to the
/// current month. Empty until a delegate is set. Local time of the engine's clock.
class CalendarView : public engine::PageView {
public:
    /// Months from a's local month through b's, both counted (0 or less when b's month comes first).
    [[nodiscard]] static int getNumOfMonth(std::int64_t a, std::int64_t b);

    CalendarView() = default;
    /// Bouncing on, scroll bar off.
    bool init() override;

    /// Stores the delegate (not owned: it must outlive the calendar) and makes the pages.
    void setDelegate(CalendarViewDelegate* delegate);
    [[nodiscard]] CalendarViewDelegate* getDelegate() const { return m_delegate; }
    /// Insets of the day grid: origin x left, origin y top, width right, height bottom.
    void setMargin(const engine::Rect& margin) { m_margin = margin; }
    [[nodiscard]] const engine::Rect& getMargin() const { return m_margin; }

    /// Jumps to t's month, builds it and selects t's day; a month outside the pages changes nothing.
    void setSelectedDate(std::int64_t t);
    /// The page at the centre selects the delegate's default day.
    void selectDefaultDay();
    /// The centre page's selected date, or 0.
    [[nodiscard]] std::int64_t getSelectedDate() const;
    [[nodiscard]] DayView* getSelectedDayView() const;

protected:
    /// After the move: the page at the edge the content moves away from is built, and a new current
    /// page is reported to the delegate.
    void moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) override;

private:
    [[nodiscard]] MonthView* centrePage() const;

    CalendarViewDelegate* m_delegate = nullptr;  // not owned
    engine::Rect m_margin;
    std::int64_t m_lastPageIndex = -1;
};

}  // namespace zorvan
