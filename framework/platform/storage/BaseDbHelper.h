#pragma once

#include "framework/platform/storage/Cursor.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zorvan {

class DataRef;

/// One SQLite database file in the writable directory, brought to the derived class's schema version through
/// two hooks. Statements bind their positional arguments by type. Nothing throws: every failure is logged with
/// "[DB] " and reported as the analytics event "Db_error".
class BaseDbHelper {
public:
    explicit BaseDbHelper(int version) : m_version(version) {}
    virtual ~BaseDbHelper();
    BaseDbHelper(const BaseDbHelper&) = delete;
    BaseDbHelper& operator=(const BaseDbHelper&) = delete;

    /// Opens or creates writable path + name, then runs createTables() (stored version 0) or
    /// updateTables(stored) and writes the target version. Call once, right after construction.
    /// `vfsName` picks a registered SQLite VFS for this connection; null takes the default one. A file whose
    /// schema holds a view, a trigger or a virtual table is no file of this game: it is moved aside to
    /// name + ".corrupt" (with its journals) and a fresh one is created.
    void open(const std::string& name, const char* vfsName = nullptr);

    /// "PRAGMA user_version"; 0 when no row comes.
    int getVersion();
    void setVersion(int version);

    /// Prepares, binds, steps once and finalizes the first statement of `sql`; true on success.
    template <typename... Args>
    bool execSql(const std::string& sql, const Args&... args) {
        sqlite3_stmt* stmt = prepare(sql);
        if (!stmt)
            return false;
        bindArg(stmt, 1, args...);
        return stepAndFinalize(stmt);
    }

    /// The statement's rows; never null (a failed preparation gives a cursor without a statement).
    template <typename... Args>
    std::unique_ptr<Cursor> query(const std::string& sql, const Args&... args) {
        sqlite3_stmt* stmt = prepare(sql);
        if (stmt)
            bindArg(stmt, 1, args...);
        return std::make_unique<Cursor>(stmt);
    }

    /// Column 0 of the first row as an integer, 0 when there is none.
    template <typename... Args>
    int queryInt(const std::string& sql, const Args&... args) {
        std::unique_ptr<Cursor> cursor = query(sql, args...);
        return cursor->next() ? cursor->getInt(0) : 0;
    }

    void bindArg(sqlite3_stmt* stmt, int index, int value);
    void bindArg(sqlite3_stmt* stmt, int index, const std::string& value);
    void bindArg(sqlite3_stmt* stmt, int index, const std::vector<unsigned char>& value);
    void bindArg(sqlite3_stmt* stmt, int index, DataRef* value);
    void bindArg(sqlite3_stmt* /*stmt*/, int /*index*/) {}
    template <typename First, typename Second, typename... Rest>
    void bindArg(sqlite3_stmt* stmt, int index, const First& first, const Second& second, const Rest&... rest) {
        bindArg(stmt, index, first);
        bindArg(stmt, index + 1, second, rest...);
    }

    /// Sends "Db_error" with {"type": type, "err": err}.
    void reportError(const std::string& type, const std::string& err);

protected:
    virtual void createTables() = 0;
    /// Receives the version stored in the file, also when it equals or exceeds the target.
    virtual void updateTables(int storedVersion) = 0;

private:
    sqlite3_stmt* prepare(const std::string& sql);
    bool stepAndFinalize(sqlite3_stmt* stmt);
    void reportBindFailure(int rc, int index, const char* type);
    [[nodiscard]] std::string lastError() const;

    int m_version = 0;
    sqlite3* m_db = nullptr;  // owned
};

}  // namespace zorvan
