/*
 * Tests a store of typed values that answers from memory and reaches the SQLite file prefs.db when
 * flushed. Most tests write, flush and then reopen, which drops the current store without flushing
 * and loads a new one from the file. What is read afterwards therefore shows what was really
 * saved. The last tests put foreign or damaged files in place before the first access and expect
 * the store to move them aside and start empty.
 */
#include "engine/platform/KeyValueStore.h"

#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

using engine::KeyValueStore;
using testing_support::EngineTest;

class KeyValueStoreTest : public EngineTest {
protected:
    // Fetched anew at each use, so the tests keep no pointer across a reopen().
    static KeyValueStore* store() { return KeyValueStore::shared(); }
    /// Closes without flushing, as a killed process would, and opens again.
    static KeyValueStore* reopen() {
        KeyValueStore::resetForTest();
        return KeyValueStore::shared();
    }
};

TEST_F(KeyValueStoreTest, FlushedValuesSurviveReopeningAndUnflushedOnesDoNot) {
    store()->setBool("music", false);
    store()->setInt("skip_update", -1);
    store()->setString("first_install_version", "1.2.3");
    ASSERT_TRUE(store()->flush());
    store()->setInt("finish_count", 9);  // never flushed
    // Before the reopen the value is served from memory, flushed or not.
    EXPECT_EQ(store()->getInt("finish_count", 0), 9);

    EXPECT_EQ(store()->getFilePath(), (writableDir() / "prefs.db").string());
    reopen();
    // The defaults in these reads differ from the stored values, so a lost value cannot pass for a
    // saved one: false was stored and true is the fallback. For finish_count it is the other way
    // round, and getting the default 0 instead of 9 proves the loss.
    EXPECT_FALSE(store()->getBool("music", true));
    EXPECT_EQ(store()->getInt("skip_update", 7), -1);
    EXPECT_EQ(store()->getString("first_install_version"), "1.2.3");
    EXPECT_EQ(store()->getInt("finish_count", 0), 0);
    EXPECT_EQ(store()->getInt("never", 42), 42);
    EXPECT_EQ(store()->getString("never"), "");
}

TEST_F(KeyValueStoreTest, OverwritesChangeTypeAndEraseAllEmptiesTheFile) {
    store()->setInt("lang", 3);
    // Writing under an existing key replaces the type together with the value.
    store()->setString("lang", "zh");
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(reopen()->getString("lang"), "zh");

    store()->eraseAll();
    EXPECT_EQ(store()->getString("lang", "none"), "none");
    // No flush comes between eraseAll() and this reopen, so the erasure must reach the file by
    // itself.
    EXPECT_EQ(reopen()->getString("lang", "none"), "none");
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeFollowsTheConversionRule) {
    struct Case {
        const char* name;
        std::function<void()> write;
        bool asBool;           // read with default true
        int asInt;             // read with default -5
        std::string asString;  // read with default "dflt"
    };
    // A number read as text gives the default. Text read as int takes the leading number after
    // blanks, so "42abc" gives 42 and " -0012" gives -12. Text without a leading number gives the
    // default -5, and values out of range stop at the int limits. Read as bool, any of the nonzero
    // numbers here is true, and "0" is false.
    const Case cases[] = {
        {"bool true", [] { store()->setBool("k", true); }, true, 1, "dflt"},
        {"bool false", [] { store()->setBool("k", false); }, false, 0, "dflt"},
        {"int 0", [] { store()->setInt("k", 0); }, false, 0, "dflt"},
        {"int 7", [] { store()->setInt("k", 7); }, true, 7, "dflt"},
        {"int -3", [] { store()->setInt("k", -3); }, true, -3, "dflt"},
        {"text 42abc", [] { store()->setString("k", "42abc"); }, true, 42, "42abc"},
        {"text -0012", [] { store()->setString("k", " -0012"); }, true, -12, " -0012"},
        {"text 0", [] { store()->setString("k", "0"); }, false, 0, "0"},
        {"text abc", [] { store()->setString("k", "abc"); }, true, -5, "abc"},
        {"text empty", [] { store()->setString("k", ""); }, true, -5, ""},
        {"text huge", [] { store()->setString("k", "99999999999999999999"); }, true, 2147483647,
         "99999999999999999999"},
        {"text very negative", [] { store()->setString("k", "-99999999999"); }, true, -2147483647 - 1, "-99999999999"},
    };
    // The cases share the key "k", so each write also replaces the value and type left by the one
    // before.
    for (const auto& c : cases) {
        c.write();
        // Read from the file, not only from memory.
        ASSERT_TRUE(store()->flush());
        reopen();
        EXPECT_EQ(store()->getBool("k", true), c.asBool) << c.name;
        EXPECT_EQ(store()->getInt("k", -5), c.asInt) << c.name;
        EXPECT_EQ(store()->getString("k", "dflt"), c.asString) << c.name;
    }
}

TEST_F(KeyValueStoreTest, AFlushedValueSurvivesAKillRightAfterTheFlush) {
    KeyValueStore::resetForTest();  // no open connection crosses the fork
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child flushes and then kills itself with SIGKILL, which cannot be caught, so no
    // destructor or exit handler gets a chance to save anything later.
    if (child == 0) {
        KeyValueStore::shared()->setBool("vibrate", false);
        KeyValueStore::shared()->flush();
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that a signal ended the child and that it did not reach the _exit call.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The parent opens the store for the first time since the reset, after the child is dead, so
    // the false can come only from the file.
    EXPECT_FALSE(store()->getBool("vibrate", true));
}

TEST_F(KeyValueStoreTest, DirectorEndFlushes) {
    store()->setInt("acTime", 120);
    director()->end();
    // Reopening discards whatever was not flushed, so the 120 must have been written by
    // director()->end().
    EXPECT_EQ(reopen()->getInt("acTime", 0), 120);
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreDataNotSql) {
    // Pasted into a statement, this key would close the quoted text and drop the table. It has to
    // come back as an ordinary key, and "other" must still be there.
    const std::string key = "x'); DROP TABLE kv; --";
    const std::string value = std::string("quote ' and \" and nul-free \xE2\x9C\x93");
    store()->setString(key, value);
    store()->setString("other", "kept");
    ASSERT_TRUE(store()->flush());
    reopen();
    EXPECT_EQ(store()->getString(key), value);
    EXPECT_EQ(store()->getString("other"), "kept");
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    KeyValueStore::resetForTest();
    {
        // The block closes the stream, so all 4096 bytes are on disk before the store opens the
        // file. They lack the header of an SQLite database.
        std::ofstream out(writableDir() / "prefs.db", std::ios::binary);
        out << std::string(4096, 'G');
    }
    // This first access opens the file, so the move aside happens here and the caller simply gets
    // its default.
    EXPECT_EQ(store()->getInt("finish_count", 5), 5);
    EXPECT_TRUE(logs().contains("prefs.db.corrupt"));
    EXPECT_TRUE(std::filesystem::exists(writableDir() / "prefs.db.corrupt"));
    store()->setInt("finish_count", 6);
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(reopen()->getInt("finish_count", 0), 6);
}

TEST_F(KeyValueStoreTest, AFileThatIsNotAStoreIsMovedAsideUnread) {
    // A view named like the store's table over a query that never ends, and a store with a trigger.
    const char* schemas[] = {
        "CREATE VIEW kv AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
        "SELECT 'k' || n AS key, 1 AS type, n AS value FROM c",
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL); "
        "CREATE TRIGGER t AFTER INSERT ON kv BEGIN DELETE FROM kv; END",
    };
    for (const char* schema : schemas) {
        KeyValueStore::resetForTest();
        // The side files belong to the previous round's database and must not be combined with the
        // new one. The .corrupt copy goes too, so finding it later proves that this round made it.
        for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.db.corrupt"})
            std::filesystem::remove(writableDir() / name);
        sqlite3* db = nullptr;
        // Made with SQLite itself, so the file is a valid database and has to be turned down for
        // its schema.
        ASSERT_EQ(sqlite3_open((writableDir() / "prefs.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);

        // Had the view been read, its first row would give k1 the value 1. The default -1 shows
        // that it was not.
        EXPECT_EQ(store()->getInt("k1", -1), -1) << schema;
        EXPECT_TRUE(logs().contains("is not a store of this game"));
        EXPECT_TRUE(std::filesystem::exists(writableDir() / "prefs.db.corrupt"));
        store()->setInt("k1", 6);
        ASSERT_TRUE(store()->flush());
        // With the trigger still in place, the insert would have emptied the table at once.
        // Reading 6 after a reopen shows that the data went into a fresh file.
        EXPECT_EQ(reopen()->getInt("k1", 0), 6) << "the new store is the game's own";
    }
}

}  // namespace
