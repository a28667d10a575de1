/*
 * Checks a paged calendar: one page per month from the delegate's start date to the current month,
 * with day cells built lazily page by page. The delegate supplies the start date, the cells and
 * the default day, and counts what the calendar asks of it and reports to it. Expected values rest
 * on the fixture's clock, so page counts, indices and the days that can be chosen all follow from
 * its current date. Layout tests read cell positions by tag, while selection tests go through
 * injected touches and setSelectedDate.
 */
#include "framework/ui/widgets/CalendarView.h"

#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/CalendarViewDelegate.h"
#include "framework/ui/widgets/DayView.h"
#include "framework/ui/widgets/MonthView.h"
#include "tests/support/EngineTest.h"

#include <map>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using testing_support::EngineTest;
using zorvan::CalendarView;
using zorvan::DayView;
using zorvan::MonthView;

// Calendar seconds of 00:00 UTC on a few days (the fixture's zone is UTC; now is 2026-01-15 12:00).
constexpr std::int64_t kAug10 = 1754784000;  // 2025-08-10
constexpr std::int64_t kNov20 = 1763596800;  // 2025-11-20
constexpr std::int64_t kJan31 = 1738281600;  // 2025-01-31
constexpr std::int64_t kDay = 86400;

// Stands in for the calendar's owner and records the calls. The calendar is handed its address, so
// in these tests the delegate is declared before the calendar that uses it.
class RecordingDelegate : public zorvan::CalendarViewDelegate {
public:
    explicit RecordingDelegate(std::int64_t start) : start(start) {}
    std::int64_t getStartDate() override { return start; }
    DayView* createDayView(int year, int month, int day) override {
        // The key for July 2025 is 2025 x 100 + 7 = 202507. Cells are counted, not builds, so
        // building a 31-day month twice would show as 62.
        ++made[year * 100 + month];
        return zorvan::create<DayView>(year, month, day);
    }
    int getDefaultDay(int, int) override { return defaultDay; }
    void onPageChanged() override { ++pageChanges; }
    void onDateSelected() override { ++selections; }

    std::int64_t start = 0;
    int defaultDay = 1;
    std::map<int, int> made;  // yyyymm -> day cells made
    int pageChanges = 0;
    int selections = 0;
};

class CalendarViewTest : public EngineTest {
protected:
    // Size, margin and delegate are in place before the frame runs, so the pages the tests read
    // come from the finished setup. The Rect is used as four insets, not as a position and size.
    CalendarView* makeCalendar(RecordingDelegate& delegate, const engine::Rect& margin = engine::Rect::ZERO) {
        auto* calendar = zorvan::make<CalendarView>(scene());
        calendar->setContentSize({700, 600});
        calendar->setMargin(margin);
        calendar->setDelegate(&delegate);
        step();
        return calendar;
    }
    // Gives null when the item is not a MonthView; the callers use the result unchecked, so an
    // index must lie within the pages.
    static MonthView* page(CalendarView* calendar, std::size_t index) {
        return dynamic_cast<MonthView*>(calendar->getItem(index));
    }
    // Indices come out in ascending order, which lets tests compare them with a plain vector.
    static std::vector<std::size_t> builtPages(CalendarView* calendar) {
        std::vector<std::size_t> built;
        for (std::size_t i = 0; i < calendar->getPages().size(); ++i)
            if (page(calendar, i)->isBuilt())
                built.push_back(i);
        return built;
    }
    // Touches the middle of the node, with began and ended at the same point so that nothing is
    // dragged, then runs a frame.
    void tap(engine::Node* node) {
        const Vec2 point =
            node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
        director()->getEventDispatcher()->injectTouchBegan(0, point);
        director()->getEventDispatcher()->injectTouchEnded(0, point);
        step();
    }
    // Counts the plays recorded so far, not those of one tap, so tests compare the numbers before
    // and after.
    static int clickSounds() {
        int plays = 0;
        for (const auto& call : engine::AudioEngine::recording()->calls())
            plays += call.op == "play" && call.path == "sfx/e_common_btn_click.mp3";
        return plays;
    }
};

TEST_F(CalendarViewTest, OnePagePerMonthFromTheStartToNow) {
    const std::int64_t now = engine::Clock::shared()->wallSeconds();
    // Both end months count. With now in January 2026, a start on 20 November gives November,
    // December and January, so 3 pages; 31 January 2025 gives 12 + 1 = 13; a start in the future
    // gives none.
    const std::pair<std::int64_t, std::size_t> cases[] = {
        {now - 5 * kDay, 1}, {kNov20, 3}, {kJan31, 13}, {now + 30 * kDay, 0}};
    for (const auto& [start, pages] : cases) {
        RecordingDelegate delegate(start);
        CalendarView* calendar = makeCalendar(delegate);
        EXPECT_EQ(calendar->getPages().size(), pages) << start;
        if (pages > 0) {
            EXPECT_EQ(page(calendar, 0)->getContentSize(), (engine::Size{700, 600}));
            EXPECT_EQ(page(calendar, pages - 1)->getYear(), 2026);
            EXPECT_EQ(page(calendar, pages - 1)->getMonth(), 1);
        }
        // Takes the calendar out of the scene while its delegate, local to this loop pass, still
        // exists.
        calendar->removeFromParent();
    }
    EXPECT_EQ(CalendarView::getNumOfMonth(kJan31, kNov20), 11);
    RecordingDelegate november(kNov20);
    CalendarView* calendar = makeCalendar(november);
    EXPECT_EQ(page(calendar, 1)->getMonth(), 12);
    EXPECT_EQ(page(calendar, 2)->getYear(), 2026);
}

TEST_F(CalendarViewTest, DaysFillWeeksFromSundayOverSixRows) {
    RecordingDelegate delegate(kAug10);
    CalendarView* calendar = makeCalendar(delegate);
    ASSERT_EQ(calendar->getPages().size(), 6u);
    // Page 3 counts from August at 0. Selecting a date in the month is enough to get its page
    // built, with no frame run in between.
    calendar->setSelectedDate(kNov20);  // November 2025 starts on a Saturday
    MonthView* november = page(calendar, 3);
    ASSERT_TRUE(november->isBuilt());
    // Pitch 70 + (700 - 7 x 70) / 6 = 105 across and 70 + (600 - 6 x 70) / 5 = 106 down; first centre (35, 565).
    EXPECT_EQ(november->getChildByTag(1)->getPosition(), (Vec2{35 + 6 * 105, 565}));
    EXPECT_EQ(november->getChildByTag(2)->getPosition(), (Vec2{35, 565 - 106}));
    // Six empty cells precede the 1st, so the 30th has index 6 + 29 = 35: column 0 of row 5, the
    // sixth and last row.
    EXPECT_EQ(november->getChildByTag(30)->getPosition(), (Vec2{35, 565 - 5 * 106}));

    calendar->setSelectedDate(kAug10);  // August 2025: 31 days from a Friday
    MonthView* august = page(calendar, 0);
    EXPECT_EQ(august->getChildByTag(1)->getPosition(), (Vec2{35 + 5 * 105, 565}));
    EXPECT_EQ(august->getChildByTag(31)->getPosition(), (Vec2{35, 565 - 5 * 106}));
    // The page's children are its day cells alone, so the empty places before the 1st hold no
    // nodes.
    EXPECT_EQ(august->getChildrenCount(), 31u);
}

TEST_F(CalendarViewTest, MarginsAreLeftTopRightBottomInsets) {
    RecordingDelegate delegate(kNov20);
    CalendarView* calendar = makeCalendar(delegate, engine::Rect(10, 20, 30, 40));
    calendar->setSelectedDate(kNov20);
    MonthView* november = page(calendar, 0);
    // Insets narrow the area shared by seven columns and six rows: (660 - 490) / 6 = 28.33 between
    // columns and (540 - 420) / 5 = 24 between rows. The first centre lies 10 + 35 = 45 from the
    // left and 20 + 35 = 55 below the top.
    const float pitchX = 70 + (700.0f - 10 - 30 - 490) / 6;
    const float pitchY = 70 + (600.0f - 20 - 40 - 420) / 5;
    EXPECT_EQ(november->getChildByTag(1)->getPosition(), (Vec2{45 + 6 * pitchX, 600 - 35 - 20}));
    EXPECT_EQ(november->getChildByTag(2)->getPosition(), (Vec2{45, 600 - 35 - 20 - pitchY}));
}

TEST_F(CalendarViewTest, PagesAreBuiltAtTheEdgeOnceAndSelectTheirDefaultDay) {
    RecordingDelegate delegate(kJan31);
    delegate.defaultDay = 3;
    CalendarView* calendar = makeCalendar(delegate);
    const std::vector<std::size_t> atStart = builtPages(calendar);
    EXPECT_LE(atStart.size(), 1u);

    calendar->setCurrentPageIndex(6);  // a jump: only the page that arrives at the right edge is built
    std::vector<std::size_t> expected = atStart;
    // Index 6 is July 2025, counted from January at 0. Appending it keeps the ascending order only
    // because a page built at the start would come before it.
    expected.push_back(6);
    EXPECT_EQ(builtPages(calendar), expected);
    EXPECT_EQ(delegate.made[202507], 31);
    EXPECT_EQ(page(calendar, 6)->getSelectedDayView()->getDay(), 3);
    EXPECT_EQ(calendar->getSelectedDayView(), page(calendar, 6)->getSelectedDayView());

    // Scrolling back builds the pages that pass the left edge; coming back to a page builds nothing again.
    calendar->scrollToPage(5);
    advance(0.5f);
    calendar->scrollToPage(6);
    advance(0.5f);
    calendar->scrollToPage(5);
    advance(0.5f);
    // July was left and entered again since it was built, and its count is still that of one
    // build.
    EXPECT_EQ(delegate.made[202507], 31);
    EXPECT_EQ(delegate.made[202506], 30);
    EXPECT_EQ(page(calendar, 5)->getChildrenCount(), 30u);
    // The lower bound matches the three scrolls and leaves open whether the jump is reported too.
    EXPECT_GE(delegate.pageChanges, 3);
}

TEST_F(CalendarViewTest, SelectionFollowsTheRulesOfTapsAndDates) {
    RecordingDelegate delegate(kNov20);
    delegate.defaultDay = 99;  // no such day: a built page starts without a selection
    CalendarView* calendar = makeCalendar(delegate);
    const std::int64_t now = engine::Clock::shared()->wallSeconds();
    calendar->setSelectedDate(now);
    step();
    MonthView* january = page(calendar, 2);
    ASSERT_NE(january->getSelectedDayView(), nullptr);
    EXPECT_EQ(january->getSelectedDayView()->getDay(), 15);
    // Selecting by date may already have been counted, so the later checks are relative to these
    // values.
    const int selections = delegate.selections;
    const int sounds = clickSounds();

    tap(january->getChildByTag(20));  // a day after today
    EXPECT_EQ(january->getSelectedDayView()->getDay(), 15);
    EXPECT_EQ(delegate.selections, selections);
    EXPECT_EQ(clickSounds(), sounds);

    auto* tenth = dynamic_cast<DayView*>(january->getChildByTag(10));
    tap(tenth);
    EXPECT_EQ(calendar->getSelectedDayView(), tenth);
    EXPECT_EQ(delegate.selections, selections + 1);
    EXPECT_EQ(clickSounds(), sounds + 1);
    // The selected date is the midnight that starts the chosen day, whatever time of day it is
    // now.
    EXPECT_EQ(calendar->getSelectedDate(), 1768003200);  // 2026-01-10 00:00 UTC

    // Before the first month or after the last: nothing changes.
    calendar->setSelectedDate(kNov20 - 60 * kDay);
    // The two dates fall on 21 September 2025 and 16 March 2026, outside the November to January
    // pages.
    calendar->setSelectedDate(now + 60 * kDay);
    EXPECT_EQ(calendar->getCurrentPageIndex(), 2);
    EXPECT_EQ(calendar->getSelectedDayView(), tenth);
    EXPECT_EQ(delegate.selections, selections + 1);
}

TEST_F(CalendarViewTest, DayCellsShowWhetherTheyCanBeChosen) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("calendar/selector.png", {60, 60});
    DayView* today = zorvan::make<DayView>(scene(), 2026, 1, 15);
    DayView* tomorrow = zorvan::make<DayView>(scene(), 2026, 1, 16);
    EXPECT_EQ(today->getContentSize(), (engine::Size{70, 70}));
    // The tag is the day of the month, which is what lets the other tests find a cell with
    // getChildByTag.
    EXPECT_EQ(today->getTag(), 15);
    EXPECT_TRUE(today->isSelectable());
    // The limit runs between today and tomorrow: the 15th can be chosen although the day is only
    // half over.
    EXPECT_FALSE(tomorrow->isSelectable());
    EXPECT_EQ(today->getLabel()->getTextColor(), (engine::Color4B{77, 89, 117, 255}));
    EXPECT_EQ(tomorrow->getLabel()->getTextColor(), (engine::Color4B{204, 206, 211, 255}));

    today->setSelected(true);
    ASSERT_NE(today->getMarker(), nullptr);
    // A negative order draws the marker behind the cell's own label.
    EXPECT_EQ(today->getMarker()->getLocalZOrder(), -1);
    EXPECT_EQ(today->getMarker()->getPosition(), (Vec2{35, 35}));
    EXPECT_EQ(today->getLabel()->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
    today->setSelected(false);
    // Deselecting hides the marker and keeps it, so the pointer stays valid for the next
    // selection.
    EXPECT_FALSE(today->getMarker()->isVisible());
    EXPECT_EQ(today->getLabel()->getTextColor(), (engine::Color4B{77, 89, 117, 255}));
}

TEST_F(CalendarViewTest, ADayOfSummerTimeIsLocalMidnight) {
    // The zone is set before the cells are made. Berlin is at UTC+2 in July and UTC+1 in January,
    // so a single fixed offset would put one of the two dates an hour off.
    engine::Clock::shared()->setTimeZone("Europe/Berlin");
    DayView* july = zorvan::make<DayView>(scene(), 2025, 7, 15);
    DayView* january = zorvan::make<DayView>(scene(), 2025, 1, 15);
    EXPECT_EQ(july->getDate(), 1752530400);     // 2025-07-14 22:00 UTC: midnight at UTC+2
    EXPECT_EQ(january->getDate(), 1736895600);  // 2025-01-14 23:00 UTC: midnight at UTC+1
}

}  // namespace
