/*
 * Checks the parser of timed input scripts purely by its results. A good text gives events in file
 * order and the time of the last one; a bad text gives no script, and the Error names a line and a
 * reason. Most cases are table rows, so a new rule can usually be covered by adding a row.
 */
#include "host/desktop/TouchScript.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using host::TouchScript;
using Kind = TouchScript::Kind;

class TouchScriptTest : public testing_support::EngineTest {};

TEST_F(TouchScriptTest, ReadsEveryKindWithCommentsBlankLinesAndEqualTimes) {
    TouchScript::Error error;
    auto script = TouchScript::parse(
        "# a drag onto the board\n"
        "\n"
        "0 down 375 200.5\n"
        "0.25 move -10 1400   # off the screen is allowed\n"
        "0.25 up 12.5e1 3\n"
        "\t1 key back\r\n"
        "1 key backspace\n"
        "2 shot out dir/after drag.png\n",
        error);
    ASSERT_TRUE(script.has_value()) << error.line << ": " << error.message;
    const auto& events = script->events();
    // This has to stop the test on a mismatch, because the loop below runs to events.size() and
    // indexes the six rows of expected with it.
    ASSERT_EQ(events.size(), 6u);

    struct Expected {
        double time;
        Kind kind;
        float x, y;
        engine::KeyCode key;
        const char* file;
        int line;
    };
    const Expected expected[] = {
        {0.0, Kind::Down, 375.0f, 200.5f, engine::KeyCode::None, "", 3},
        {0.25, Kind::Move, -10.0f, 1400.0f, engine::KeyCode::None, "", 4},
        {0.25, Kind::Up, 125.0f, 3.0f, engine::KeyCode::None, "", 5},
        {1.0, Kind::Key, 0.0f, 0.0f, engine::KeyCode::Back, "", 6},
        {1.0, Kind::Key, 0.0f, 0.0f, engine::KeyCode::Backspace, "", 7},
        {2.0, Kind::Shot, 0.0f, 0.0f, engine::KeyCode::None, "out dir/after drag.png", 8},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(events[i].time, expected[i].time);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_FLOAT_EQ(events[i].point.x, expected[i].x);
        EXPECT_FLOAT_EQ(events[i].point.y, expected[i].y);
        EXPECT_EQ(events[i].key, expected[i].key);
        EXPECT_EQ(events[i].file, expected[i].file);
        EXPECT_EQ(events[i].line, expected[i].line);
    }
    EXPECT_DOUBLE_EQ(script->lastTime(), 2.0);
}

TEST_F(TouchScriptTest, AnEmptyOrCommentOnlyScriptHasNoEvents) {
    TouchScript::Error error;
    auto script = TouchScript::parse("# nothing\n\n   \n", error);
    ASSERT_TRUE(script.has_value());
    EXPECT_TRUE(script->empty());
    EXPECT_DOUBLE_EQ(script->lastTime(), 0.0);
}

TEST_F(TouchScriptTest, TheFirstBadLineIsReportedWithItsNumber) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"0 down 1 2\n1 tap 3 4\n", 2, "unknown event \"tap\""},
        {"0 down 1\n", 1, "two coordinates"},
        {"0 down 1 2 3\n", 1, "unexpected \"3\""},
        {"0 down x 2\n", 1, "two coordinates"},
        {"soon down 1 2\n", 1, "\"soon\" is not a time"},
        {"-1 down 1 2\n", 1, "negative"},
        {"nan down 1 2\n", 1, "is not a time"},
        {"0 down inf 2\n", 1, "two coordinates"},
        {"# header\n1 down 1 2\n\n0.5 up 1 2\n", 4, "time goes back (the event before is at 1 s)"},
        {"0 key home\n", 1, "back or backspace"},
        {"0 key back now\n", 1, "unexpected \"now\""},
        {"0 shot\n", 1, "shot needs a file"},
        {"0 shot   # only a comment\n", 1, "shot needs a file"},
        {"0\n", 1, "needs a kind"},
        {"0.5s down 1 2\n", 1, "is not a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TouchScript::Error error;
        auto script = TouchScript::parse(c.text, error);
        EXPECT_FALSE(script.has_value());
        EXPECT_EQ(error.line, c.line);
        // Only a fragment is looked for, so the wording around it may change without touching the
        // rows.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

}  // namespace
