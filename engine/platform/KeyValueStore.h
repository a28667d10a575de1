#pragma once

#include "engine/base/Singleton.h"

#include <map>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key-value store: a SQLite database "prefs.db" in the writable directory, opened
/// on first use. Sets go to memory at once and reach the file at `flush()`; the director's end hook
/// flushes too. A flushed value survives a kill of the process.
///
/// Every value is kept as text with the type it was written as. Reading it as another type converts:
///   - bool <-> int: false/true are 0/1; any non-zero int reads as true;
///   - int or bool from text: the text's leading integer (optional sign, then digits; saturated at the
///     32-bit range), non-zero meaning true; text without leading digits gives the caller's default;
///   - text from an int or bool: the caller's default.
/// A key never written gives the caller's default. A database that cannot be opened or read, or that holds
/// anything but the store's own table, is moved aside as "prefs.db.corrupt" (nothing is lost) and the store
/// starts empty, with a log line.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    /// The store, created on first use. Main thread (calls are locked, so the IO worker is safe too).
    static KeyValueStore* shared();

    [[nodiscard]] bool getBool(const std::string& key, bool defaultValue = false);
    [[nodiscard]] int getInt(const std::string& key, int defaultValue = 0);
    [[nodiscard]] std::string getString(const std::string& key, const std::string& defaultValue = "");

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    /// Writes every change since the last flush in one transaction. False (with a log) when it fails;
    /// the changes are then kept for the next flush.
    bool flush();
    /// Removes every key, from memory and from the file, at once.
    void eraseAll();

    /// The path of the database file.
    [[nodiscard]] std::string getFilePath();

    /// Closes the store without flushing, as a kill would; the next shared() reopens it (tests).
    static void resetForTest();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    enum class Type { Bool = 0, Int = 1, String = 2 };
    struct Value {
        Type type = Type::String;
        std::string text;
    };

    friend class Singleton<KeyValueStore>;

    KeyValueStore();
    void openLocked();
    bool openFile(const std::string& path);
    void closeFile();
    void set(const std::string& key, Type type, std::string text);
    const Value* findLocked(const std::string& key);

    std::mutex m_mutex;
    bool m_opened = false;
    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;  // prepared once per open
    std::map<std::string, Value> m_values;
    std::map<std::string, Value> m_dirty;
};

}  // namespace engine
