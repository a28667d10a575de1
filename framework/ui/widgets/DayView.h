#pragma once

#include "engine/ui/Widget.h"

#include <cstdint>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zorvan {

/// One 70 x 70 day cell of a month page: the day number, and a marker behind it while selected. Its tag is
/// its day number. Touch is on; the month page listens to its clicks.
class DayView : public engine::Widget {
public:
    static constexpr float kCellSize = 70.0f;

    DayView() = default;
    /// Stores the date (month 1..12), builds the content, tags the cell with the day, enables touch.
    bool init(int year, int month, int day);

    /// Today and earlier days can be selected; later ones cannot (local calendar dates).
    [[nodiscard]] virtual bool isSelectable() const;
    /// On: the marker "calendar/selector.png" behind the number (made on first use), the number white.
    /// Off: the marker hidden, the number in its own colour.
    virtual void setSelected(bool selected);
    /// Calendar seconds of local midnight of the day; the platform decides daylight saving.
    [[nodiscard]] virtual std::int64_t getDate() const;
    [[nodiscard]] virtual engine::Color4B getTextColor() const;

    [[nodiscard]] int getYear() const { return m_year; }
    [[nodiscard]] int getMonth() const { return m_month; }
    [[nodiscard]] int getDay() const { return m_day; }
    [[nodiscard]] engine::Label* getLabel() const { return m_label; }
    [[nodiscard]] engine::Sprite* getMarker() const { return m_marker; }

protected:
    virtual void makeContent(int year, int month, int day);

private:
    engine::Label* m_label = nullptr;    // child
    engine::Sprite* m_marker = nullptr;  // child, made on the first selection
    int m_year = 0;
    int m_month = 1;
    int m_day = 1;
};

}  // namespace zorvan
