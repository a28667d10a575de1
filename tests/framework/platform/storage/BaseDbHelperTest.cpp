/*
 * Runs a small subclass of the database helper on real SQLite files and watches three outputs:
 * which hook open() calls, the log lines, and the Db_error events that a recorder in place of the
 * Java side collects. Destroying a helper closes its file, so tests that reopen one put the first
 * helper in an inner scope. A failed call returns an ordinary empty result (false, 0 or a cursor
 * without rows), which is why the tests read the log and the events to learn where it failed.
 */
#include "framework/platform/storage/BaseDbHelper.h"

#include "engine/base/Clock.h"
#include "engine/platform/SqliteClockVfs.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/DataRef.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using zorvan::BaseDbHelper;
using zorvan::Cursor;

// Stands in for a game database and records hook calls instead of migrating. creates counts calls,
// not tables made: it rises even when the SQL inside fails.
class ScoresDb : public BaseDbHelper {
public:
    explicit ScoresDb(int version = 2) : BaseDbHelper(version) {}

    int creates = 0;
    std::vector<int> updates;

protected:
    void createTables() override {
        ++creates;
        // day is the primary key, so a second insert of the same day violates uniqueness.
        execSql("CREATE TABLE scores(day INTEGER PRIMARY KEY, score INTEGER, name TEXT, data BLOB)");
    }
    void updateTables(int storedVersion) override { updates.push_back(storedVersion); }
};

class BaseDbHelperTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
    }
    // The parameters of every "Db_error" that reached the analytics service.
    std::vector<nlohmann::json> dbErrors() const {
        std::vector<nlohmann::json> errors;
        for (const auto& call : java.callsOf("onFirebaseEvent")) {
            if (call.args.size() != 2 || call.args[0] != "\"Db_error\"")
                continue;
            const std::string& text = call.args[1];
            // Drops the first and last character, the quotes the recorder puts around a string, to
            // leave the bare JSON text.
            errors.push_back(nlohmann::json::parse(text.substr(1, text.size() - 2)));
        }
        return errors;
    }
    static std::vector<std::string> typesOf(const std::vector<nlohmann::json>& errors) {
        std::vector<std::string> types;
        for (const auto& error : errors) types.push_back(error.value("type", ""));
        return types;
    }

    testing_support::JavaSideRecorder java;

    std::unique_ptr<ScoresDb> openDb(const std::string& name = "game.db", int version = 2,
                                     const char* vfsName = nullptr) {
        auto db = std::make_unique<ScoresDb>(version);
        // open() is a call of its own, after construction, when the virtual hooks reach ScoresDb.
        // The helper is returned even if opening failed.
        db->open(name, vfsName);
        return db;
    }
};

TEST_F(BaseDbHelperTest, NewFileCreatesTablesOnceAndReopenUpdates) {
    {
        auto db = openDb();
        EXPECT_EQ(db->creates, 1);
        EXPECT_TRUE(db->updates.empty());
        EXPECT_EQ(db->getVersion(), 2);
        EXPECT_TRUE(db->execSql("INSERT INTO scores(day, score) VALUES(?, ?)", 1, 100));
    }
    EXPECT_TRUE(std::filesystem::exists(writableDir() / "game.db"));
    auto db = openDb();
    EXPECT_EQ(db->creates, 0);
    // The update hook also runs when the stored version 2 equals the target 2, so a hook must cope
    // with having nothing to do.
    EXPECT_EQ(db->updates, std::vector<int>{2});
    EXPECT_EQ(db->queryInt("SELECT score FROM scores WHERE day=?", 1), 100);
}

TEST_F(BaseDbHelperTest, StoredVersionAboveTargetIsUpdatedAndWrittenDown) {
    {
        auto db = openDb("game.db", 2);
        db->setVersion(5);
        EXPECT_EQ(db->getVersion(), 5);
    }
    auto db = openDb("game.db", 2);
    // The hook receives the stored 5, then the target 2 is written, so the version can go down as
    // well as up.
    EXPECT_EQ(db->updates, std::vector<int>{5});
    EXPECT_EQ(db->getVersion(), 2);
}

TEST_F(BaseDbHelperTest, SyntaxErrorFailsAtPreparationWithTwoLogLines) {
    auto db = openDb();
    logs().clear();
    EXPECT_FALSE(db->execSql("SELEC 1"));
    EXPECT_EQ(logs().count("[DB] prepare failed: near \"SELEC\": syntax error"), 1u);
    EXPECT_EQ(logs().count("[DB] sql: SELEC 1"), 1u);
    EXPECT_EQ(logs().lines().size(), 2u);
    ASSERT_EQ(dbErrors().size(), 1u);
    EXPECT_EQ(dbErrors()[0], (nlohmann::json{{"type", "prepare"}, {"err", "near \"SELEC\": syntax error"}}));

    // query() gives a cursor even when preparation fails, so callers test next() and not the
    // pointer.
    auto cursor = db->query("SELEC ?", 1);
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->next());
    EXPECT_EQ(db->queryInt("SELEC 1"), 0);
}

TEST_F(BaseDbHelperTest, ConstraintViolationFailsAtExecution) {
    auto db = openDb();
    ASSERT_TRUE(db->execSql("INSERT INTO scores(day, score) VALUES(?, ?)", 1, 1));
    logs().clear();
    EXPECT_FALSE(db->execSql("INSERT INTO scores(day, score) VALUES(?, ?)", 1, 2));
    EXPECT_EQ(logs().count("[DB] exeSql failed: UNIQUE constraint failed: scores.day"), 1u);
    // The statement compiles and fails only when run, so the event's type is exeSql and no prepare
    // error comes with it.
    EXPECT_EQ(dbErrors(),
              (std::vector<nlohmann::json>{{{"type", "exeSql"}, {"err", "UNIQUE constraint failed: scores.day"}}}));
    EXPECT_EQ(db->queryInt("SELECT score FROM scores WHERE day=?", 1), 1);
}

TEST_F(BaseDbHelperTest, OnlyTheFirstOfTwoStatementsRuns) {
    auto db = openDb();
    // SQLite prepares up to the first semicolon; the second insert is ignored without an error and
    // the call returns true. Give each statement its own call.
    EXPECT_TRUE(db->execSql("INSERT INTO scores(day) VALUES(1); INSERT INTO scores(day) VALUES(2)"));
    EXPECT_EQ(db->queryInt("SELECT COUNT(*) FROM scores"), 1);
}

TEST_F(BaseDbHelperTest, ExtraArgumentsAreReportedAndTheStatementStillRuns) {
    auto db = openDb();
    logs().clear();
    EXPECT_TRUE(db->execSql("INSERT INTO scores(day, score) VALUES(?, ?)", 7, 70, std::string("extra")));
    // Bind positions count from 1: with two placeholders, the third argument has no place. It is
    // reported but does not stop the insert.
    EXPECT_EQ(logs().count("bind 3 arg failed: column index out of range"), 1u);
    EXPECT_EQ(typesOf(dbErrors()), std::vector<std::string>{"bindText"});
    EXPECT_EQ(db->queryInt("SELECT score FROM scores WHERE day=?", 7), 70);
}

TEST_F(BaseDbHelperTest, ValuesBindByTypeAndReadBack) {
    auto db = openDb();
    // The length is given because a plain literal would end at the zero byte and leave just "a".
    const std::string withZero("a\0b", 3);
    const std::vector<unsigned char> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(db->execSql("INSERT INTO scores VALUES(?, ?, ?, ?)", 1, 10, withZero, bytes));
    ASSERT_TRUE(db->execSql("INSERT INTO scores(day, data) VALUES(?, ?)", 2, std::vector<unsigned char>{}));
    const unsigned char held[] = {9, 8, 7};
    ASSERT_TRUE(db->execSql("INSERT INTO scores(day, data) VALUES(?, ?)", 3, zorvan::DataRef::copy(held, 3)));
    // The cast picks the DataRef overload; a null pointer is stored as NULL.
    ASSERT_TRUE(db->execSql("INSERT INTO scores(day, data) VALUES(?, ?)", 4, static_cast<zorvan::DataRef*>(nullptr)));

    auto cursor = db->query("SELECT day, score, name, data FROM scores ORDER BY day");
    // getCount() is the number of columns, not rows. Both are 4 here; the query without rows in
    // the next test gives 3.
    EXPECT_EQ(cursor->getCount(), 4);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->getInt(1), 10);
    EXPECT_EQ(cursor->getString(2), withZero);
    int size = -1;
    const unsigned char* blob = cursor->getBlob(3, size);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(std::vector<unsigned char>(blob, blob + size), bytes);

    ASSERT_TRUE(cursor->next());
    // The second row never set name: NULL reads as an empty string, and isNullText() is what tells
    // the two apart.
    EXPECT_EQ(cursor->getString(2), "");
    EXPECT_TRUE(cursor->isNullText(2));
    EXPECT_FALSE(cursor->isNullText(3));  // an empty blob is stored as a blob, not as NULL
    cursor->getBlob(3, size);
    EXPECT_EQ(size, 0);

    ASSERT_TRUE(cursor->next());
    blob = cursor->getBlob(3, size);
    ASSERT_EQ(size, 3);
    EXPECT_EQ(blob[0], 9);

    ASSERT_TRUE(cursor->next());
    EXPECT_TRUE(cursor->isNullText(3));
    EXPECT_FALSE(cursor->next());
    EXPECT_EQ(db->queryInt("SELECT COUNT(*) FROM scores WHERE name=?", withZero), 1);
}

TEST_F(BaseDbHelperTest, EveryArgumentListOfTheGameCompilesAndRuns) {
    auto db = openDb();
    // Columns without a type apply no conversion, so integers and text stay as bound and the
    // counts below can tell them apart.
    ASSERT_TRUE(db->execSql("CREATE TABLE t(a, b, c, d, e, f, g)"));
    const unsigned char held[] = {1};
    EXPECT_TRUE(db->execSql("INSERT INTO t(a) VALUES(1)"));
    EXPECT_TRUE(db->execSql("INSERT INTO t(a) VALUES(?)", 1));
    EXPECT_TRUE(db->execSql("INSERT INTO t(a, b) VALUES(?, ?)", 1, 2));
    EXPECT_TRUE(db->execSql("INSERT INTO t(a, b) VALUES(?, ?)", std::string("s"), 2));
    EXPECT_TRUE(db->execSql("INSERT INTO t(a, b) VALUES(?, ?)", 1, std::string("s")));
    EXPECT_TRUE(db->execSql("INSERT INTO t(a, b) VALUES(?, ?)", std::string("s"), std::string("t")));
    EXPECT_TRUE(db->execSql("INSERT INTO t(a, b) VALUES(?, ?)", 1, zorvan::DataRef::copy(held, 1)));
    EXPECT_TRUE(db->execSql("INSERT INTO t VALUES(?, ?, ?, ?, ?, ?, ?)", 1, std::string("s"), 3, 4, std::string("u"),
                            std::vector<unsigned char>{5}, 7));
    EXPECT_EQ(db->queryInt("SELECT COUNT(*) FROM t"), 8);
    // Of the eight inserts, six put 1 into a and two put the text s there.
    EXPECT_EQ(db->queryInt("SELECT COUNT(*) FROM t WHERE a=?", 1), 6);
    EXPECT_EQ(db->queryInt("SELECT COUNT(*) FROM t WHERE a=?", std::string("s")), 2);
    EXPECT_EQ(db->queryInt("SELECT a FROM t WHERE a=?", 99), 0);
    auto empty = db->query("SELECT a, b, c FROM t WHERE a=?", 99);
    EXPECT_EQ(empty->getCount(), 3);
    EXPECT_FALSE(empty->next());
}

TEST_F(BaseDbHelperTest, FailedOpenRunsNoHookAndLaterStatementsFail) {
    auto db = openDb("missing/dir/game.db");
    EXPECT_TRUE(logs().contains("failed to open db"));
    // 14 is SQLITE_CANTOPEN: SQLite creates a missing file but not missing directories.
    EXPECT_EQ(dbErrors(), (std::vector<nlohmann::json>{{{"type", "open"}, {"err", "14"}}}));
    EXPECT_EQ(db->creates, 0);
    EXPECT_TRUE(db->updates.empty());
    EXPECT_FALSE(db->execSql("SELECT 1"));
    EXPECT_EQ(db->queryInt("SELECT 1"), 0);
    auto cursor = db->query("SELECT 1");
    EXPECT_FALSE(cursor->next());
    int size = 42;
    // Without a statement the size is left as it was, so a caller must set it beforehand.
    EXPECT_EQ(cursor->getBlob(0, size), nullptr);
    EXPECT_EQ(size, 42);
    EXPECT_EQ(cursor->getCount(), 0);
    EXPECT_EQ(cursor->getInt(0), 0);
    EXPECT_EQ(cursor->getString(0), "");
    EXPECT_TRUE(cursor->isNullText(0));
    // One open error, then one prepare error for each of execSql, queryInt and query; reading the
    // dead cursor adds none.
    EXPECT_EQ(typesOf(dbErrors()), (std::vector<std::string>{"open", "prepare", "prepare", "prepare"}));
}

TEST_F(BaseDbHelperTest, TheVfsNameChoosesHowTheConnectionOpens) {
    engine::Clock::shared()->setWallTime(1709294400.0);  // 2024-03-01 12:00 UTC
    auto pinned = openDb("game.db", 2, engine::sqliteClockVfsName());
    EXPECT_EQ(pinned->creates, 1);
    // SQLite asks its VFS for the current time, and this one answers from the engine clock; the
    // real date would give 0.
    EXPECT_EQ(pinned->queryInt("SELECT date('now') = '2024-03-01'"), 1);

    auto unknown = openDb("other.db", 2, "no-such-vfs");
    EXPECT_TRUE(logs().contains("failed to open db"));
    // An unknown VFS name fails the open; there is no fallback to the default one.
    EXPECT_EQ(unknown->creates, 0);
    EXPECT_EQ(typesOf(dbErrors()), std::vector<std::string>{"open"});
}

TEST_F(BaseDbHelperTest, NonDatabaseFileIsReportedWithoutCrashing) {
    {
        std::ofstream out(writableDir() / "game.db", std::ios::binary);
        out << std::string(4096, 'x');
    }
    auto db = openDb();
    EXPECT_EQ(db->creates, 1);  // the unreadable version counts as 0
    // SQLite reads the file lazily: the table creation and the version write fail and are reported.
    EXPECT_EQ(logs().count("[DB] prepare failed: file is not a database"), 1u);
    EXPECT_EQ(logs().count("[DB] exeSql failed: file is not a database"), 1u);
    EXPECT_EQ(typesOf(dbErrors()), (std::vector<std::string>{"prepare", "exeSql"}));
    EXPECT_FALSE(db->execSql("INSERT INTO scores(day) VALUES(?)", 1));
}

TEST_F(BaseDbHelperTest, AFileWithAViewOrTriggerIsMovedAsideAndAFreshOneCreated) {
    // Each would run its own SQL on the helper's statements; the view's recursion never ends.
    const std::vector<std::vector<std::string>> foreign = {
        {"CREATE VIEW scores AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
         "SELECT n AS day, n AS score, '' AS name, x'' AS data FROM c"},
        {"CREATE TABLE scores(day INTEGER PRIMARY KEY, score INTEGER, name TEXT, data BLOB)",
         "CREATE TRIGGER t AFTER INSERT ON scores BEGIN DELETE FROM scores; END"},
    };
    for (const auto& schema : foreign) {
        SCOPED_TRACE(schema.front());
        // Removes what the previous round left, so the later check sees a file moved in this
        // round.
        std::filesystem::remove(writableDir() / "game.db.corrupt");
        {
            auto db = openDb();
            // The name scores has to be free first, since a view and a table cannot share it.
            ASSERT_TRUE(db->execSql("DROP TABLE scores"));
            for (const std::string& statement : schema) ASSERT_TRUE(db->execSql(statement)) << statement;
        }
        logs().clear();
        auto db = openDb();
        EXPECT_TRUE(logs().contains("[DB] game.db is not a database of this game; moved to game.db.corrupt"));
        EXPECT_TRUE(std::filesystem::exists(writableDir() / "game.db.corrupt"));
        // The file moved aside had version 2 stored, which would have led to the update hook; one
        // create call shows that a new file was opened.
        EXPECT_EQ(db->creates, 1);
        EXPECT_TRUE(db->execSql("INSERT INTO scores(day, score) VALUES(?, ?)", 1, 100));
        EXPECT_EQ(db->queryInt("SELECT score FROM scores WHERE day=?", 1), 100);
        std::filesystem::remove(writableDir() / "game.db");
    }
}

}  // namespace
