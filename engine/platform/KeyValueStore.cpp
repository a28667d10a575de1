/*
 * Keeps typed values in memory and backs them with one SQLite table. The first access opens the
 * file and loads its rows into m_values, which answers the getters from then on. Setters change
 * m_values and note the key in m_dirty; flush later writes the noted keys to the file. m_mutex
 * guards all of this, and the methods ending in Locked expect the caller to hold it. If no usable
 * file can be opened, the store goes on in memory and m_db stays null.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/base/MainLoop.h"
#include "engine/platform/FileUtils.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

// The leading integer of a text: optional white space, optional sign, digits. Saturates.
bool leadingInt(const std::string& text, int& out) {
    // Text after the digits is ignored: "  -42abc" gives -42. Without a digit after the sign the
    // result is false and out is left alone.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return false;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at 2147483648, one above INT_MAX, so that INT_MIN can still be reached by negation
        // while a long run of digits cannot overflow. "-2147483648" comes out exact; "2147483648"
        // ends as 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    out = static_cast<int>(value);
    return true;
}

// The store's one table. SQLite keeps a table's SQL as written, less "IF NOT EXISTS".
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL)";
// Compared character for character by hasOwnSchema, so it must change together with kCreateTable.
// A file created with a different text fails the check and is moved aside by openLocked.
constexpr const char* kStoredTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL)";

// True when the file holds nothing but the store's own table and its key index (or nothing yet). Anything
// else would run its own SQL while the store reads or writes: a view named "kv" over a recursive query
// never ends, a trigger could write anywhere. Reading the schema table runs none of it.
bool hasOwnSchema(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &select, nullptr) != SQLITE_OK)
        return false;
    // A new, empty file has no schema rows, so this stays true and the file is accepted; openFile
    // then creates the table.
    bool own = true;
    int rc = SQLITE_OK;
    while (own && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        const std::string typeText = type ? type : "";
        const std::string nameText = name ? name : "";
        // SQLite makes the index itself for the text primary key and stores no SQL for it, hence
        // the test for null.
        own = (typeText == "table" && nameText == "kv" && sql && std::string(sql) == kStoredTable) ||
              (typeText == "index" && nameText == "sqlite_autoindex_kv_1" && !sql);
    }
    sqlite3_finalize(select);
    // A read error also ends the loop with own still true, so only SQLITE_DONE proves that the
    // whole schema was seen.
    return own && rc == SQLITE_DONE;
}

bool exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        log("[KeyValueStore] \"%s\" failed: %s", sql, error ? error : "unknown error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

}  // namespace

KeyValueStore* KeyValueStore::shared() {
    return Singleton<KeyValueStore>::get();
}

void KeyValueStore::resetForTest() {
    Singleton<KeyValueStore>::reset();
}

KeyValueStore::KeyValueStore() {
    // The end of the main loop flushes what is still buffered, in whichever store is open then.
    MainLoop::shared()->addEndHook([] {
        if (KeyValueStore* store = Singleton<KeyValueStore>::peek())
            store->flush();
    });
}

// Closes without flushing: changes still in m_dirty are not written.
KeyValueStore::~KeyValueStore() {
    closeFile();
}

std::string KeyValueStore::getFilePath() {
    std::lock_guard lock(m_mutex);
    openLocked();
    return m_path;
}

void KeyValueStore::openLocked() {
    if (m_opened)
        return;
    // Set before the attempt, so a failed open is not tried again on each access.
    m_opened = true;
    m_path = FileUtils::shared()->getWritablePath() + kFileName;
    if (openFile(m_path))
        return;
    // A failed openFile can leave an open handle and some of the rows behind; both go before the
    // file is moved and the second attempt starts.
    closeFile();
    m_values.clear();
    std::string aside = m_path + ".corrupt";
    // Moving the file frees its name, so the next openFile creates a fresh one. If the move fails,
    // that attempt meets the same file again.
    if (std::rename(m_path.c_str(), aside.c_str()) == 0) {
        log("[KeyValueStore] unreadable store moved to \"%s\"; starting empty", aside.c_str());
    }
    if (!openFile(m_path)) {
        // Leaves m_db null, which flush and eraseAll test before touching the file.
        closeFile();
        m_values.clear();
        log("[KeyValueStore] cannot open \"%s\"; values will not persist", m_path.c_str());
    }
}

// On false the caller must run closeFile and clear m_values. SQLite usually hands out a handle
// even when opening fails, and that handle has to be closed too.
bool KeyValueStore::openFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        log("[KeyValueStore] cannot open \"%s\": %s", path.c_str(), m_db ? sqlite3_errmsg(m_db) : "out of memory");
        return false;
    }
    // Has to come before the first statement that names kv.
    if (!hasOwnSchema(m_db)) {
        log("[KeyValueStore] \"%s\" is not a store of this game", path.c_str());
        return false;
    }
    // WAL with normal sync: a commit is in the file once the call returns, so a killed process keeps
    // it, without an fsync per flush.
    if (!exec(m_db, "PRAGMA journal_mode=WAL") || !exec(m_db, "PRAGMA synchronous=NORMAL") ||
        !exec(m_db, kCreateTable)) {
        return false;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM kv", -1, &select, nullptr) != SQLITE_OK) {
        log("[KeyValueStore] cannot read \"%s\": %s", path.c_str(), sqlite3_errmsg(m_db));
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        int type = sqlite3_column_int(select, 1);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        if (!key || type < 0 || type > 2)
            continue;  // a foreign row: skipped, not fatal
        // Types 0 to 2 pass the check above, so the cast stays within the accepted range.
        m_values[key] = Value{static_cast<Type>(type), text ? text : ""};
    }
    sqlite3_finalize(select);
    // The loop also stops on an error; a partly read store counts as unreadable.
    if (rc != SQLITE_DONE) {
        log("[KeyValueStore] cannot read \"%s\": %s", path.c_str(), sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

void KeyValueStore::closeFile() {
    // The statement goes before its connection, since sqlite3_close_v2 keeps a connection alive
    // while statements remain. Nulling both pointers makes a repeated call harmless.
    if (m_upsert)
        sqlite3_finalize(m_upsert);
    m_upsert = nullptr;
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// The pointer leads into m_values, so it is good only while the lock is held and the entry stays.
const KeyValueStore::Value* KeyValueStore::findLocked(const std::string& key) {
    openLocked();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
    // Stored as a number: any non-zero value is true; a missing or unreadable one gives the default.
    return getInt(key, defaultValue ? 1 : 0) != 0;
}

// Reads the text whatever type was stored: a string "12px" gives 12 and a stored true gives 1.
int KeyValueStore::getInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(m_mutex);
    const Value* value = findLocked(key);
    if (!value)
        return defaultValue;
    int number = 0;
    return leadingInt(value->text, number) ? number : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(m_mutex);
    const Value* value = findLocked(key);
    // Stricter than getInt: a number stored under the key gives the default, not its digits.
    if (!value || value->type != Type::String)
        return defaultValue;
    return value->text;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    set(key, Type::Bool, value ? "1" : "0");
}

void KeyValueStore::setInt(const std::string& key, int value) {
    set(key, Type::Int, std::to_string(value));
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    set(key, Type::String, value);
}

void KeyValueStore::set(const std::string& key, Type type, std::string text) {
    std::lock_guard lock(m_mutex);
    openLocked();
    Value value{type, std::move(text)};
    m_values[key] = value;
    // Keyed like m_values, so several changes to one key between flushes write only the last.
    m_dirty[key] = std::move(value);
}

// True when nothing is left to write. On false m_dirty is kept whole, so the next flush tries
// every change again.
bool KeyValueStore::flush() {
    std::lock_guard lock(m_mutex);
    openLocked();
    if (m_dirty.empty())
        return true;
    if (!m_db)
        return false;
    // Prepared once and reused by later flushes until closeFile.
    if (!m_upsert && sqlite3_prepare_v2(m_db,
                                        "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                                        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                        -1, &m_upsert, nullptr) != SQLITE_OK) {
        log("[KeyValueStore] flush failed: %s", sqlite3_errmsg(m_db));
        m_upsert = nullptr;
        return false;
    }
    // One change is its own transaction; several share one commit.
    bool batch = m_dirty.size() > 1;
    bool ok = !batch || exec(m_db, "BEGIN IMMEDIATE");
    for (auto it = m_dirty.begin(); ok && it != m_dirty.end(); ++it) {
        // SQLITE_STATIC means SQLite does not copy the bytes; they stay put because m_dirty is not
        // changed until the bindings are cleared.
        sqlite3_bind_text(m_upsert, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(it->second.type));
        sqlite3_bind_text(m_upsert, 3, it->second.text.data(), static_cast<int>(it->second.text.size()), SQLITE_STATIC);
        ok = sqlite3_step(m_upsert) == SQLITE_DONE;
        if (!ok)
            log("[KeyValueStore] flush failed: %s", sqlite3_errmsg(m_db));
        // Needed before the next round, as SQLite refuses new bindings on a statement that has
        // been stepped and not reset.
        sqlite3_reset(m_upsert);
        sqlite3_clear_bindings(m_upsert);
    }
    if (batch) {
        if (ok)
            ok = exec(m_db, "COMMIT");
        // A failed step or COMMIT can leave the transaction open, and the next BEGIN would then
        // fail.
        if (!ok)
            exec(m_db, "ROLLBACK");
    }
    if (!ok)
        return false;
    m_dirty.clear();
    return true;
}

void KeyValueStore::eraseAll() {
    std::lock_guard lock(m_mutex);
    openLocked();
    m_values.clear();
    // Pending changes go too; otherwise the next flush would bring erased keys back. Unlike the
    // setters, this reaches the file at once.
    m_dirty.clear();
    if (m_db)
        exec(m_db, "DELETE FROM kv");
}

}  // namespace engine
