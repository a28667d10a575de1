/*
 * Reads the shipped translation files themselves and checks their content, without going through
 * the lookup functions. Language ids are turned into file names, and each file is parsed with a
 * callback that notes repeated keys while the JSON is read. The English file is then parsed again
 * and compared with a fixed list of keys. A key newly used in code has to be added to that list by
 * hand to be covered.
 */
#include "engine/platform/FileUtils.h"
#include "framework/ui/text/Localization.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::EngineTest;

class StringTablesTest : public EngineTest {};

// The shipped tables: every offered language has a file that reads, and English holds every key the
// framework's code looks up.
TEST_F(StringTablesTest, ShippedTablesCoverTheOfferedLanguagesAndTheCodesKeys) {
    // These are the app's ids; the framework's own default list is joined to them below. An id in
    // both lists just has its file checked twice.
    const std::vector<int> appLangs = {0,  7,  9,  8,  4,  2,  11, 5,  3, 20, 1,  14, 22,
                                       23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25};
    std::vector<int> offered = appLangs;
    // The begin and end iterators come from two separate calls, so this relies on
    // getSupportedLangs returning a reference to one and the same list.
    offered.insert(offered.end(), zorvan::getSupportedLangs().begin(), zorvan::getSupportedLangs().end());
    for (int lang : offered) {
        std::string file = zorvan::getLanguageResFile(lang);
        std::string text = engine::FileUtils::shared()->getStringFromFile(file);
        // A missing file shows up as empty text, and stopping here keeps the parser from reporting
        // it as bad JSON.
        ASSERT_FALSE(text.empty()) << file;
        // A key written twice reads as its last text only, so a later entry silently replaces an earlier one.
        std::vector<std::set<std::string>> openObjects;
        // The finished table cannot show repeats, as it holds a key once, so they are gathered
        // during parsing.
        std::vector<std::string> repeated;
        // A stack with one key set for each open object, the innermost last. An insert that fails
        // means the key was already seen in that same object: in {"A": "1", "A": "2"} the second A
        // lands in repeated. Equal keys in different objects do not clash, because each object
        // gets a fresh set that is dropped when it closes.
        const nlohmann::json::parser_callback_t noteKeys = [&](int, nlohmann::json::parse_event_t event,
                                                               nlohmann::json& parsed) {
            if (event == nlohmann::json::parse_event_t::object_start)
                openObjects.emplace_back();
            else if (event == nlohmann::json::parse_event_t::object_end)
                openObjects.pop_back();
            else if (event == nlohmann::json::parse_event_t::key &&
                     !openObjects.back().insert(parsed.get<std::string>()).second)
                repeated.push_back(parsed.get<std::string>());
            // Returning true keeps the element; false would discard it and leave the table
            // incomplete for the checks that follow.
            return true;
        };
        // The last argument turns exceptions off. Malformed text then gives a discarded value,
        // which is not an object, so the next line fails with the file's name.
        nlohmann::json table = nlohmann::json::parse(text, noteKeys, false);
        ASSERT_TRUE(table.is_object()) << file;
        // Comparing with an empty vector, and not just testing for emptiness, makes a failure
        // print the repeated keys.
        EXPECT_EQ(repeated, std::vector<std::string>()) << file;
        // Lookup passes over a value that is not a string, so such an entry would show its key or
        // a fallback to the player.
        for (const auto& [key, value] : table.items()) EXPECT_TRUE(value.is_string()) << file << " " << key;
    }

    // Exceptions are left on here, so an English file that does not parse ends the test at this
    // line.
    nlohmann::json english = nlohmann::json::parse(engine::FileUtils::shared()->getStringFromFile("i18n/en.json"));
    // Many keys are the English text or format itself, so they must match the code's spelling
    // exactly, including case and placeholders. May is listed once because its full and short
    // names are the same, which leaves eleven short month names after the twelve full ones.
    const char* keys[] = {"%ds",
                          "%1$dm %2$ds",
                          "%1$dh %2$dm",
                          "%1$dd %2$dh",
                          "January",
                          "February",
                          "March",
                          "April",
                          "May",
                          "June",
                          "July",
                          "August",
                          "September",
                          "October",
                          "November",
                          "December",
                          "Jan",
                          "Feb",
                          "Mar",
                          "Apr",
                          "Jun",
                          "Jul",
                          "Aug",
                          "Sep",
                          "Oct",
                          "Nov",
                          "Dec",
                          "\xC2\xA9 <Year> The Tarnesk Team. All rights reserved.",
                          "TODAY BEST",
                          "WEEK BEST",
                          "MONTH BEST",
                          "ALL TIME",
                          "INSPIRIT_1",
                          "INSPIRIT_2",
                          "INSPIRIT_3",
                          "INSPIRIT_4",
                          "INSPIRIT_5",
                          "ALL TIME BEST",
                          "NO MOVES",
                          "CONTINUE",
                          "FREE",
                          "MORE ROTATIONS",
                          "ROTATE_HINT",
                          "PAUSED",
                          "PLAY",
                          "LEVEL",
                          "Points",
                          "LEVEL_NUMBER",
                          "LEVEL_HELP_TOAST",
                          "BONUS",
                          "+",
                          "x",
                          "Back Home?",
                          "SKIP",
                          "Resume",
                          "Replay",
                          "Home",
                          "Yes",
                          "Cancel",
                          "HOW TO PLAY",
                          "HOW_TO_PLAY_TIP",
                          "DAILY_TASK_LOGIN",
                          "DAILY_TASK_GET_SCORE",
                          "DAILY_TASK_LEVEL_UP",
                          "DAILY_TASK_USE_ROTATE",
                          "DAILY_TASK_ATT_TRACK",
                          "DAILY_TASK_SIGN_IN",
                          "DAILY_TASK_FOLLOW_US",
                          "DAILY TASKS",
                          "CLAIM",
                          "GO",
                          "LUCKY SPIN",
                          "PRIZE WHEEL",
                          "SPIN"};
    // A missing key does not stop the loop, so one run names them all.
    for (const char* key : keys) EXPECT_TRUE(english.contains(key)) << key;
}

}  // namespace
