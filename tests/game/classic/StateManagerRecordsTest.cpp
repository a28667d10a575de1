/*
 * Checks the score records that the state manager derives from a database table with one row per
 * day, next to an all-time best kept in the saved game. Tests pin the clock, write rows straight
 * into the table and reload, then ask for the day, week and month bests or for the record just
 * beaten or next in reach. Further tests cover finished scores, merging rows from a server, the
 * upload and clearing. The clock, the zone and the saved best have to be set before the reload,
 * because the reload works from them.
 */
#include "game/classic/StateManager.h"

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TaskPool.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/text/Localization.h"
#include "game/classic/DbHelper.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>
#include <map>

namespace {

using nlohmann::json;
using Rows = std::map<std::string, int>;

class StateManagerRecordsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registers the Java method with the recorder so that dbErrorTypes() can read the reported
        // events back.
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
    }
    static StateManager* store() { return StateManager::shared(); }
    /// Pins the engine clock to noon UTC of a day written "YYYY-MM-DD", plus `hours`.
    static void setToday(const std::string& day, double hours = 0.0) {
        // tm counts years from 1900 and months from 0, so "2024-03-10" becomes 124, 2 and 10.
        // timegm reads the fields as UTC, whatever zone the process runs in.
        std::tm tm{};
        tm.tm_year = std::stoi(day.substr(0, 4)) - 1900;
        tm.tm_mon = std::stoi(day.substr(5, 2)) - 1;
        tm.tm_mday = std::stoi(day.substr(8, 2));
        tm.tm_hour = 12;
        engine::Clock::shared()->setWallTime(static_cast<double>(timegm(&tm)) + hours * 3600.0);
    }
    /// Replaces the table's rows and reloads the records.
    static void setRows(const Rows& rows) {
        DbHelper::shared()->clearData();
        for (const auto& [day, score] : rows)
            DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?)", day, score);
        // The inserts go past the manager, which holds its records in memory, so they show up only
        // after a reload.
        store()->reloadHighScores();
    }
    static Rows rows() {
        Rows result;
        // A row without a date appears under "NULL" instead of vanishing, so a comparison with the
        // expected rows would fail on it.
        auto cursor = DbHelper::shared()->query("SELECT date, record FROM records");
        while (cursor->next()) result[cursor->isNullText(0) ? "NULL" : cursor->getString(0)] = cursor->getInt(1);
        return result;
    }
    std::vector<std::string> dbErrorTypes() const {
        std::vector<std::string> types;
        for (const auto& call : java.callsOf("onFirebaseEvent")) {
            // Recorded string arguments keep their surrounding quotes, hence the quotes inside the
            // literal.
            if (call.args.size() == 2 && call.args[0] == "\"Db_error\"")
                types.push_back(call.args[1]);
        }
        return types;
    }

    testing_support::JavaSideRecorder java;
};

TEST_F(StateManagerRecordsTest, TheTableIsCreatedWithItsSchemaVersion) {
    // The first access to the manager is what creates the database file and its table.
    store();
    EXPECT_TRUE(std::filesystem::exists(writableDir() / "game.db"));
    EXPECT_EQ(DbHelper::shared()->getVersion(), 2);
    // SQLite stores the text of the CREATE statement, so the spaces inside it have to match as
    // well.
    EXPECT_EQ(DbHelper::shared()->queryInt(
                  "SELECT COUNT(*) FROM sqlite_master WHERE sql = 'CREATE TABLE records (date   DATE    PRIMARY "
                  "KEY,record INTEGER DEFAULT 0)'"),
              1);
}

TEST_F(StateManagerRecordsTest, WeekAndMonthFollowTheLocalCalendar) {
    struct Case {
        const char* name;
        const char* zone;
        const char* today;
        double hours;  // after noon UTC of `today`
        Rows rows;
        int expectedToday, expectedWeek, expectedMonth;
    };
    // Weeks start on Monday. In the first case 3 March is the Sunday before, so its 999 counts for
    // the month but not for the week. 1 April 2024 is itself a Monday, so day, week and month
    // start together there, and April 2023 must not count although its month number is the same.
    const Case cases[] = {
        {"a Sunday holds the Monday six days before",
         "UTC",
         "2024-03-10",
         0,
         {{"2024-03-03", 999}, {"2024-03-04", 500}, {"2024-03-10", 300}},
         300,
         500,
         999},
        {"a Monday starts a week", "UTC", "2024-03-11", 0, {{"2024-03-10", 999}, {"2024-03-11", 40}}, 40, 40, 999},
        {"the local day, not the UTC one",
         "Asia/Tokyo",
         "2024-03-10",
         8,  // 20:00 UTC on Sunday is 05:00 on Monday in Tokyo
         {{"2024-03-10", 999}, {"2024-03-11", 40}},
         40,
         40,
         999},
        {"a month of this year only",
         "UTC",
         "2024-04-01",
         0,
         {{"2023-04-15", 777}, {"2024-03-31", 999}, {"2024-04-01", 40}},
         40,
         40,
         40},
        {"no row today", "UTC", "2024-03-12", 0, {{"2024-03-11", 60}, {"2024-03-01", 70}}, 0, 60, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zone and time come before setRows(), whose reload decides which rows belong to today,
        // this week and this month.
        engine::Clock::shared()->setTimeZone(c.zone);
        setToday(c.today, c.hours);
        setRows(c.rows);
        EXPECT_EQ(store()->getBestOfToday(), c.expectedToday);
        EXPECT_EQ(store()->getBestOfThisWeek(), c.expectedWeek);
        EXPECT_EQ(store()->getBestOfThisMonth(), c.expectedMonth);
    }
}

// Records today T, week max(T, W), month max(T, W, M) and all time A, from rows on this Thursday, on this
// week's Monday and on an earlier day of this month.
struct Records {
    // These are rows, not the resulting records: {50, 50, 0, 200} has no earlier row in the month,
    // yet its month record is 50, taken from the week. Zero leaves the row out.
    int today, weekRow, monthRow, all;
};

class RecordTiesTest : public StateManagerRecordsTest {
protected:
    void setRecords(const Records& r) {
        setToday("2026-01-15");
        // Set before the reload in setRows(), which takes the all-time record from the saved game.
        store()->getSavedData()->highScore = r.all;
        Rows table;
        if (r.today)
            table["2026-01-15"] = r.today;
        if (r.weekRow)
            table["2026-01-12"] = r.weekRow;
        if (r.monthRow)
            table["2026-01-02"] = r.monthRow;
        setRows(table);
    }
};

TEST_F(RecordTiesTest, TheBeatenRecordIsTheHighestBelowAndTheLaterWinsATie) {
    struct Case {
        Records records;
        int score;
        HighScore expected;
    };
    // Only records strictly below the score are beaten, so 100 against a today record of 100 gives
    // NONE. With {40, 80, 80, 80} and 100, the week, month and all-time records tie at 80 and the
    // longest period wins. A score of 1 beats an all-time record of 0, but 0 beats nothing.
    const Case cases[] = {
        {{100, 100, 120, 150}, 100, {HighScore::NONE, 0}}, {{40, 80, 80, 80}, 100, {HighScore::ALL_TIME, 80}},
        {{50, 70, 90, 200}, 95, {HighScore::MONTH, 90}},   {{50, 70, 90, 200}, 60, {HighScore::TODAY, 50}},
        {{50, 50, 0, 200}, 60, {HighScore::MONTH, 50}},    {{0, 0, 0, 0}, 1, {HighScore::ALL_TIME, 0}},
        {{0, 0, 0, 0}, 0, {HighScore::NONE, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " today " << c.records.today);
        setRecords(c.records);
        EXPECT_EQ(store()->getBreakHighScore(c.score), c.expected);
    }
}

TEST_F(RecordTiesTest, TheNextRecordIsTheLowestAboveOrElseAllTime) {
    struct Case {
        Records records;
        int score;
        HighScore expected;
    };
    // The next record must be strictly above the score: from {50, 70, 90, 200}, 60 leads to the
    // week's 70. In a tie at 80 the month wins over week and day. When nothing is higher the
    // all-time record is returned, even if it is lower than the score, as with 190 against 200.
    const Case cases[] = {
        {{100, 150, 180, 200}, 200, {HighScore::ALL_TIME, 200}},
        {{100, 150, 180, 190}, 200, {HighScore::ALL_TIME, 190}},
        {{50, 70, 90, 200}, 60, {HighScore::WEEK, 70}},
        {{80, 80, 80, 150}, 60, {HighScore::MONTH, 80}},
        {{50, 70, 90, 200}, 95, {HighScore::ALL_TIME, 200}},
        {{50, 70, 90, 200}, 0, {HighScore::TODAY, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " all " << c.records.all);
        setRecords(c.records);
        EXPECT_EQ(store()->getNextHighScore(c.score), c.expected);
    }
}

TEST_F(StateManagerRecordsTest, TitlesOfTheFourTypesAndNoneForOthers) {
    // The titles come from the string tables, which have to be loaded first.
    zorvan::loadStrings();
    EXPECT_EQ(StateManager::getBestScoreName(HighScore::TODAY), "Today's Best");
    EXPECT_EQ(StateManager::getBestScoreName(HighScore::WEEK), "This Week's Best");
    EXPECT_EQ(StateManager::getBestScoreName(HighScore::MONTH), "This Month's Best");
    EXPECT_EQ(StateManager::getBestScoreName(HighScore::ALL_TIME), "All-Time Best");
    EXPECT_EQ(StateManager::getBestScoreName(HighScore::NONE), "");
    // A number outside the named types is answered like NONE.
    EXPECT_EQ(StateManager::getBestScoreName(static_cast<HighScore::TYPE>(5)), "");
}

TEST_F(StateManagerRecordsTest, AFinishedScoreEntersTodaysRowAndRaisesTheRecords) {
    struct Case {
        const char* name;
        Rows before;
        int score;
        Rows after;
        int today;  // the today record afterwards
    };
    // The day is not pinned here; 2026-01-15 is today by the clock the base fixture leaves. A
    // score replaces the day's row only when it is higher, and a zero creates no row.
    const Case cases[] = {
        {"zero", {{"2026-01-15", 500}}, 0, {{"2026-01-15", 500}}, 500},
        {"zero without a row", {}, 0, {}, 0},
        {"equal", {{"2026-01-15", 500}}, 500, {{"2026-01-15", 500}}, 500},
        {"lower", {{"2026-01-15", 500}}, 300, {{"2026-01-15", 500}}, 500},
        {"higher", {{"2026-01-15", 500}}, 700, {{"2026-01-15", 700}}, 700},
        {"first of the day", {{"2026-01-14", 500}}, 300, {{"2026-01-14", 500}, {"2026-01-15", 300}}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRows(c.before);
        store()->updateDateRecords(c.score);
        EXPECT_EQ(rows(), c.after);
        EXPECT_EQ(store()->getBestOfToday(), c.today);
    }
}

TEST_F(StateManagerRecordsTest, AHigherScoreRaisesTheAllTimeRecordButNotTheSavedBest) {
    store()->setBestOfAllTime(500);
    // Reloads with a month record of 600 above the saved best of 500, so the two can differ before
    // the new score arrives.
    setRows({{"2026-01-02", 600}});
    store()->updateDateRecords(900);
    // After 900 all four records stand at 900, and the tie goes to the all-time one.
    EXPECT_EQ(store()->getNextHighScore(899), (HighScore{HighScore::ALL_TIME, 900}));
    EXPECT_EQ(store()->getBestOfThisMonth(), 900);
    EXPECT_EQ(store()->getBestOfAllTime(), 500);
    store()->reloadHighScores();
    EXPECT_EQ(store()->getBreakHighScore(901), (HighScore{HighScore::MONTH, 900})) << "today's row was written";
    // The reload takes 500 from the saved game again, which makes the all-time record the lowest
    // one above 0, below the 900 of the other three.
    EXPECT_EQ(store()->getNextHighScore(0), (HighScore{HighScore::ALL_TIME, 500})) << "back to the saved best";
}

TEST_F(StateManagerRecordsTest, ServerRowsMergeOnlyForCalendarDaysAndHigherScores) {
    setToday("2024-03-04");
    setRows({{"2024-03-01", 500}});
    // The first eight entries are refused: badly written dates, days that do not exist, such as 29
    // February 2023, and scores that are not positive. The 400 loses to the stored 500. 29
    // February 2024 is a real day, 7.9 is cut to 7, and a date after today is accepted.
    const json server = {
        {"2024-3-01", 10},   {"2024-03-01T10", 10}, {"x2024-03-01", 10}, {"2024-13-45", 10},
        {"2024-02-30", 10},  {"2023-02-29", 10},    {"2024-03-02", 0},   {"2024-03-03", -5},
        {"2024-03-01", 400}, {"2024-02-29", 30},    {"2024-03-04", 600}, {"2024-03-05", 7.9},
    };
    EXPECT_TRUE(store()->updateDataRecords(server));
    EXPECT_EQ(rows(), (Rows{{"2024-02-29", 30}, {"2024-03-01", 500}, {"2024-03-04", 600}, {"2024-03-05", 7}}));
    EXPECT_EQ(store()->getBestOfToday(), 600) << "the records are reloaded";

    // A higher score replaces the stored 500, where the 400 above did not.
    EXPECT_TRUE(store()->updateDataRecords(json{{"2024-03-01", 800}}));
    EXPECT_EQ(rows()["2024-03-01"], 800);
    EXPECT_EQ(store()->getBestOfThisMonth(), 800);
}

TEST_F(StateManagerRecordsTest, AValueThatIsNoNumberStopsTheMergeAndReportsFailure) {
    struct Case {
        const char* name;
        json value;
        bool ok;
        Rows after;
    };
    // A JSON object is walked in key order, so the 5 for the first day is stored before the text
    // on the second stops the merge, and the third is not reached. Null and empty containers
    // succeed with nothing to do, while other values that are not maps fail.
    const Case cases[] = {
        {"a text stops the merge",
         {{"2024-03-05", 5}, {"2024-03-06", "7"}, {"2024-03-07", 9}},
         false,
         {{"2024-03-05", 5}}},
        {"null stops it too", {{"2024-03-05", nullptr}}, false, {}},
        {"null merges nothing", nullptr, true, {}},
        {"an empty array merges nothing", json::array(), true, {}},
        {"an empty map merges nothing", json::object(), true, {}},
        {"an array is no map", json::array({1}), false, {}},
        {"a text is no map", "2024-03-05", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRows({});
        EXPECT_EQ(store()->updateDataRecords(c.value), c.ok);
        // Rows stored before the failure stay; the merge is not rolled back.
        EXPECT_EQ(rows(), c.after);
    }
}

TEST_F(StateManagerRecordsTest, TheUploadHoldsAtMostFourRowsAndNullForAnEmptyTable) {
    const json empty = store()->getSavedDataByJson();
    EXPECT_TRUE(empty.is_null());
    EXPECT_TRUE(logs().contains("getSavedDataByJson:null"));

    // Today is Thursday 15 January, so the week starts on the 12th. The upload takes the best row
    // of the day (100), the week (300), the month (500) and the whole table (900). The 200 and the
    // 50 are best of no period.
    setRows({{"2026-01-15", 100},
             {"2026-01-13", 300},
             {"2026-01-12", 200},
             {"2026-01-03", 500},
             {"2025-06-01", 900},
             {"2025-05-01", 50}});
    const json upload = store()->getSavedDataByJson();
    EXPECT_EQ(upload, (json{{"2026-01-15", 100}, {"2026-01-13", 300}, {"2026-01-03", 500}, {"2025-06-01", 900}}));
    EXPECT_TRUE(logs().contains("getSavedDataByJson:" + upload.dump()));
}

TEST_F(StateManagerRecordsTest, ClearDataRemovesTheRowsTheSavedGameAndTheBest) {
    store()->getSavedData()->score = 400;
    store()->setBestOfAllTime(900);
    setRows({{"2026-01-15", 400}, {"2025-01-01", 900}});
    store()->clearData();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(store()->getBestOfAllTime(), 0);
    EXPECT_FALSE(store()->hasSavedGame());
    EXPECT_EQ(store()->getNextHighScore(0), (HighScore{HighScore::ALL_TIME, 0}));
    // The save is queued, so the file must be written before the manager is dropped; otherwise the
    // next load could still read the old one.
    engine::TaskPool::shared()->drainIO();
    StateManager::resetForTest();
    EXPECT_EQ(store()->getBestOfAllTime(), 0) << "the saved file was rewritten";
    EXPECT_EQ(store()->getSavedScore(), 0);
}

TEST_F(StateManagerRecordsTest, ADatabaseThatCannotBeOpenedReadsZeroAndIsReported) {
    // A directory in place of the file makes opening fail. It has to exist before the first use of
    // the manager, which would create the database.
    std::filesystem::create_directories(writableDir() / "game.db" / "x");
    store()->setBestOfAllTime(300);
    store()->updateDateRecords(200);
    // The merge reports success although no row could be stored; its result reflects the values it
    // was given, not the database.
    EXPECT_TRUE(store()->updateDataRecords(json{{"2024-03-01", 5}}));
    store()->reloadHighScores();
    EXPECT_EQ(store()->getBestOfToday(), 0);
    EXPECT_EQ(store()->getBestOfThisMonth(), 0);
    // The all-time record survives because it comes from the saved game rather than the table.
    EXPECT_EQ(store()->getNextHighScore(0), (HighScore{HighScore::ALL_TIME, 300}));
    EXPECT_TRUE(store()->getSavedDataByJson().is_null());
    EXPECT_FALSE(dbErrorTypes().empty());
    EXPECT_TRUE(logs().contains("failed to open db")) << testing::PrintToString(logs().lines());
}

}  // namespace
