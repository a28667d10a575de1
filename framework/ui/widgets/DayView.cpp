/*
 * Builds a calendar cell for one date and switches its look between selected and plain. init
 * stores the date before it calls makeContent, since the number's colour depends on comparing that
 * date with today. The same comparison decides whether the day is selectable, and setSelected
 * falls back on it when the selection is removed.
 */
#include "framework/ui/widgets/DayView.h"

#include "engine/base/Clock.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "framework/ui/text/LabelFactory.h"

#include <ctime>
#include <string>

namespace zorvan {
namespace {

constexpr const char* kSelectorPicture = "calendar/selector.png";

// Packs a date so that plain integer order is calendar order: year 2000, month 3, day 9 becomes
// 20000309.
int dayNumber(int year, int month, int day) {
    return year * 10000 + month * 100 + day;
}

}  // namespace

bool DayView::init(int year, int month, int day) {
    if (!Widget::init())
        return false;
    m_year = year;
    m_month = month;
    m_day = day;
    makeContent(year, month, day);
    setTag(day);
    setTouchEnabled(true);
    return true;
}

void DayView::makeContent(int /*year*/, int /*month*/, int day) {
    setContentSize({kCellSize, kCellSize});
    m_label = makeBoldLabel(this, std::to_string(day), 32, getTextColor());
    if (m_label) {
        m_label->setAnchorPoint({0.5f, 0.5f});
        m_label->setPosition(kCellSize / 2, kCellSize / 2);
    }
}

bool DayView::isSelectable() const {
    const std::time_t now = engine::Clock::shared()->wallSeconds();
    std::tm today{};
    localtime_r(&now, &today);
    // The system structure counts years from 1900 and months from 0, hence the additions. Today
    // compares as equal and is selectable.
    return dayNumber(m_year, m_month, m_day) <= dayNumber(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
}

engine::Color4B DayView::getTextColor() const {
    return isSelectable() ? engine::Color4B(77, 89, 117, 255) : engine::Color4B(204, 206, 211, 255);
}

void DayView::setSelected(bool selected) {
    if (selected) {
        if (!m_marker) {
            // If the picture cannot be loaded the marker stays null, the number still turns white,
            // and the next selection tries again.
            if ((m_marker = engine::createSpriteFromFrameOrFile(kSelectorPicture))) {
                m_marker->setPosition(getContentSize().width / 2, getContentSize().height / 2);
                addChild(m_marker, -1);
            }
        }
        if (m_marker)
            m_marker->setVisible(true);
        if (m_label)
            m_label->setTextColor(engine::Color4B(255, 255, 255, 255));
        return;
    }
    if (m_marker)
        m_marker->setVisible(false);
    // The colour is worked out afresh, so a cell built for a future day takes the selectable
    // colour once that day has come.
    if (m_label)
        m_label->setTextColor(getTextColor());
}

std::int64_t DayView::getDate() const {
    // Hours, minutes and seconds stay zero, which gives midnight. mktime also normalises the
    // fields, so day 31 of a 30-day month becomes the first of the next.
    std::tm fields{};
    fields.tm_year = m_year - 1900;
    fields.tm_mon = m_month - 1;
    fields.tm_mday = m_day;
    fields.tm_isdst = -1;  // summer days are local midnight too, not an hour off
    return static_cast<std::int64_t>(std::mktime(&fields));
}

}  // namespace zorvan
