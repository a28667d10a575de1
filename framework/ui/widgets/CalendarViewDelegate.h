#pragma once

#include <cstdint>

namespace zorvan {

class DayView;

/// What the owner of a calendar supplies. Calendars and their month pages hold it as a plain pointer:
/// it must outlive them.
class CalendarViewDelegate {
public:
    virtual ~CalendarViewDelegate() = default;

    /// Calendar seconds whose (local) month is the first page.
    virtual std::int64_t getStartDate() = 0;
    /// A new day cell for the date (month 1..12), DayView or derived, autoreleased; nullptr leaves the day out.
    virtual DayView* createDayView(int year, int month, int day) = 0;
    /// The day selected when a month page is built or asked for its default.
    virtual int getDefaultDay(int year, int month) = 0;
    virtual void onPageChanged() = 0;
    virtual void onDateSelected() = 0;
};

}  // namespace zorvan
