/*
 * Pins the duration and month texts that come out when the translation keys themselves serve as
 * the texts.
 */
#include "framework/ui/text/TimeTexts.h"

#include "tests/support/EngineTest.h"

namespace {

using testing_support::EngineTest;

class TimeTextsTest : public EngineTest {};

TEST_F(TimeTextsTest, FormatDurationWithTheKeysAsTexts) {
    struct Case {
        int seconds;
        const char* text;
    };
    // At most two units are shown and the rest is dropped: 200000 s is 2 days plus 27200 s, which
    // gives 7 h, and the last 2000 s vanish.
    const Case cases[] = {{59, "59s"},      {60, "1m 0s"},     {3599, "59m 59s"}, {3600, "1h 0m"}, {86399, "23h 59m"},
                          {86400, "1d 0h"}, {200000, "2d 7h"}, {-65, "-5s"},      {0, "0s"}};
    for (const auto& c : cases) EXPECT_EQ(zorvan::formatDuration(c.seconds), c.text) << c.seconds;
}

TEST_F(TimeTextsTest, MonthNamesWithTheKeysAsTexts) {
    EXPECT_EQ(zorvan::getMonthName(1), "January");
    EXPECT_EQ(zorvan::getAbbrMonthName(12), "Dec");
    EXPECT_EQ(zorvan::getMonthName(13), "");
    EXPECT_EQ(zorvan::getAbbrMonthName(0), "");
}

}  // namespace
