#include "framework/platform/storage/BaseDbHelper.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/storage/DataRef.h"
#include "services/Stats.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace zorvan {

namespace {

// A non-null pointer for empty blobs: SQLite binds a null pointer as NULL rather than as a zero-length blob.
const unsigned char kNoBytes[1] = {0};

// True when the file's schema holds a view, a trigger or a virtual table, which no helper of this game makes.
// A view or a trigger runs its own SQL whenever a statement touches its name (a view over a recursive query
// never ends), a virtual table runs a module's code. Reading the schema table runs none of it. A file that is
// not a database gives false: its statements fail and are reported, as before.
bool hasForeignObjects(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_master", -1, &select, nullptr) != SQLITE_OK) {
        sqlite3_finalize(select);
        return false;
    }
    bool foreign = false;
    while (!foreign && sqlite3_step(select) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const std::string typeText = type ? type : "";
        const std::string sqlText = sql ? sql : "";
        foreign = (typeText != "table" && typeText != "index") || sqlText.rfind("CREATE VIRTUAL", 0) == 0;
    }
    sqlite3_finalize(select);
    return foreign;
}

// Moves the file and its journals to path + ".corrupt...", so a fresh file starts without them.
void moveAside(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        const std::string to = path + ".corrupt" + suffix;
        std::remove(to.c_str());
        std::rename(from.c_str(), to.c_str());
    }
}

}  // namespace

BaseDbHelper::~BaseDbHelper() {
    sqlite3_close(m_db);
}

void BaseDbHelper::open(const std::string& name, const char* vfsName) {
    const std::string path = engine::FileUtils::shared()->getWritablePath() + name;
    // The flags of plain sqlite3_open, which has no way to name a VFS.
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfsName);
    if (rc == SQLITE_OK && hasForeignObjects(m_db)) {
        engine::log("[DB] %s is not a database of this game; moved to %s.corrupt", name.c_str(), name.c_str());
        reportError("open", "foreign schema");
        sqlite3_close(m_db);
        m_db = nullptr;
        moveAside(path);
        rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfsName);
    }
    if (rc != SQLITE_OK) {
        engine::log("failed to open db");
        reportError("open", std::to_string(rc));
        return;
    }
    int stored = getVersion();
    if (stored == 0) {
        createTables();
    } else {
        updateTables(stored);
    }
    execSql(to_string("PRAGMA user_version = %d;", m_version));
}

int BaseDbHelper::getVersion() {
    return queryInt("PRAGMA user_version;");
}

void BaseDbHelper::setVersion(int version) {
    execSql(to_string("PRAGMA user_version = %d;", version));
}

sqlite3_stmt* BaseDbHelper::prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        const std::string message = lastError();
        engine::log("[DB] prepare failed: %s", message.c_str());
        engine::log("[DB] sql: %s", sql.c_str());
        reportError("prepare", message);
        return nullptr;
    }
    return stmt;
}

bool BaseDbHelper::stepAndFinalize(sqlite3_stmt* stmt) {
    sqlite3_step(stmt);
    if (sqlite3_finalize(stmt) == SQLITE_OK)
        return true;
    const std::string message = lastError();
    engine::log("[DB] exeSql failed: %s", message.c_str());
    reportError("exeSql", message);
    return false;
}

void BaseDbHelper::bindArg(sqlite3_stmt* stmt, int index, int value) {
    int rc = sqlite3_bind_int(stmt, index, value);
    if (rc != SQLITE_OK)
        reportBindFailure(rc, index, "bindInt");
}

void BaseDbHelper::bindArg(sqlite3_stmt* stmt, int index, const std::string& value) {
    int rc = sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        reportBindFailure(rc, index, "bindText");
}

void BaseDbHelper::bindArg(sqlite3_stmt* stmt, int index, const std::vector<unsigned char>& value) {
    const unsigned char* bytes = value.empty() ? kNoBytes : value.data();
    int rc = sqlite3_bind_blob(stmt, index, bytes, static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        reportBindFailure(rc, index, "bindBlob");
}

void BaseDbHelper::bindArg(sqlite3_stmt* stmt, int index, DataRef* value) {
    // A missing holder stores NULL instead of reading through a null pointer.
    int rc = value ? sqlite3_bind_blob(stmt, index, value->getSize() ? value->getBytes() : kNoBytes,
                                       static_cast<int>(value->getSize()), SQLITE_TRANSIENT)
                   : sqlite3_bind_null(stmt, index);
    if (rc != SQLITE_OK)
        reportBindFailure(rc, index, "bindBlob");
}

void BaseDbHelper::reportBindFailure(int /*rc*/, int index, const char* type) {
    const std::string message = lastError();
    engine::log("bind %d arg failed: %s", index, message.c_str());
    reportError(type, message);
}

std::string BaseDbHelper::lastError() const {
    const char* message = sqlite3_errmsg(m_db);
    return message ? message : "";
}

void BaseDbHelper::reportError(const std::string& type, const std::string& err) {
    Stats::onEvent("Db_error", nlohmann::json{{"type", type}, {"err", err}});
}

}  // namespace zorvan
