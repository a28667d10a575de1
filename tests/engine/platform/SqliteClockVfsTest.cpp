/*
 * Opens a real database in the test's writable directory through a named SQLite VFS and asks for
 * the time in SQL, so the answers show which clock SQLite sees. Tests open the file with
 * openThrough, read a single value with text, and leave the handle in db for TearDown to close.
 */
#include "engine/platform/SqliteClockVfs.h"

#include "engine/base/Clock.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <string>

namespace {

using engine::Clock;

class SqliteClockVfsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // sqlite3_close takes null as a no-op, so a test that opened no database ends the same
        // way.
        sqlite3_close(db);
        EngineTest::TearDown();
    }
    sqlite3* openThrough(const char* vfs) {
        const std::string path = (writableDir() / "clock.db").string();
        sqlite3* handle = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs), SQLITE_OK);
        return handle;
    }
    static std::string text(sqlite3* handle, const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        // The marker stays when the statement fails or gives no row, while a NULL column gives
        // "<null>", so a failed comparison shows which of them happened.
        std::string result = "<error>";
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(stmt, 0);
            result = value ? reinterpret_cast<const char*>(value) : "<null>";
        }
        sqlite3_finalize(stmt);
        return result;
    }

    sqlite3* db = nullptr;
};

TEST_F(SqliteClockVfsTest, NowFollowsTheEngineClockAndTheTimeZone) {
    db = openThrough(engine::sqliteClockVfsName());
    EXPECT_EQ(text(db, "SELECT datetime('now')"), "2026-01-15 12:00:00");
    step(1.5f);
    EXPECT_EQ(text(db, "SELECT strftime('%H:%M:%f', 'now')"), "12:00:01.500");

    // 12:00 plus 11.5 hours is 23:30, so the one-hour offset below moves the local date on to the
    // 16th.
    Clock::shared()->setWallTime(kStartWallTime + 11.5 * 3600);  // 23:30 UTC
    EXPECT_EQ(text(db, "SELECT date('now', 'localtime')"), "2026-01-15");
    Clock::shared()->setTimeZone("Europe/Berlin");  // an hour ahead in winter
    EXPECT_EQ(text(db, "SELECT datetime('now', 'localtime')"), "2026-01-16 00:30:00");
}

TEST_F(SqliteClockVfsTest, FilesWrittenThroughItAreOrdinaryDatabaseFiles) {
    db = openThrough(engine::sqliteClockVfsName());
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(v); INSERT INTO t VALUES('kept')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    db = openThrough(nullptr);  // the default VFS reads what the clock VFS wrote
    EXPECT_EQ(text(db, "SELECT v FROM t"), "kept");
    EXPECT_NE(sqlite3_vfs_find(nullptr), sqlite3_vfs_find(engine::sqliteClockVfsName())) << "not the default";
}

}  // namespace
