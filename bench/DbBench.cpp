// One bound insert through BaseDbHelper::execSql against the same statement through raw SQLite calls, each
// prepared and finalised per insert as execSql does, and through one prepared statement reset and bound again
// per insert: what the helper's prepare-per-call design costs, shown beside it.
#include "engine/platform/FileUtils.h"
#include "framework/platform/storage/BaseDbHelper.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

const char* const kCreate = "CREATE TABLE records(day INTEGER PRIMARY KEY, name TEXT)";
// The day numbers repeat after 1024 inserts, so a plain INSERT would then fail on the primary key.
const char* const kInsert = "INSERT OR REPLACE INTO records(day, name) VALUES(?, ?)";

class BenchDb : public zorvan::BaseDbHelper {
public:
    BenchDb() : BaseDbHelper(1) {}

protected:
    // The same table the raw benchmarks create by hand, so all three insert into one schema.
    void createTables() override { execSql(kCreate); }
    void updateTables(int) override {}
};

// The folder is emptied and made once per process, on the first call. The result ends in a slash,
// so file names can be appended directly.
std::string benchDir() {
    static const std::string dir = [] {
        std::string path = std::filesystem::temp_directory_path() / ("tarnesk_dbbench_" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::FileUtils::shared()->setWritablePath(path);
        return path + "/";
    }();
    return dir;
}

const std::string kName = "2026-01-15 best";

void BM_ExecSqlBoundInsert(benchmark::State& state) {
    // Each run starts from an empty table. Calling benchDir() here also sets the writable path
    // before the helper opens its file by bare name.
    std::filesystem::remove(benchDir() + "helper.db");
    BenchDb db;
    db.open("helper.db");
    // Must come before BEGIN, as SQLite refuses to change this setting inside a transaction.
    db.execSql("PRAGMA synchronous = OFF");
    // One transaction spans the whole loop, so no insert pays for a commit of its own.
    db.execSql("BEGIN");
    int day = 0;
    for (auto _ : state) {
        // The mask keeps the day within 0 to 1023: insert 1024 uses day 0 again and replaces that
        // row, so the table stops growing.
        bool ok = db.execSql(kInsert, day++ & 1023, kName);
        benchmark::DoNotOptimize(ok);
    }
    db.execSql("COMMIT");
}
BENCHMARK(BM_ExecSqlBoundInsert);

void BM_RawSqliteBoundInsert(benchmark::State& state) {
    const std::string path = benchDir() + "raw.db";
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int day = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
        sqlite3_bind_int(stmt, 1, day++ & 1023);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, a cost both raw variants
        // pay.
        sqlite3_bind_text(stmt, 2, kName.data(), static_cast<int>(kName.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        // Finalizing returns the error of the last step, so a failed insert shows up here although
        // the step's own result is not read.
        bool ok = sqlite3_finalize(stmt) == SQLITE_OK;
        benchmark::DoNotOptimize(ok);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteBoundInsert);

void BM_RawSqliteReusedStatementInsert(benchmark::State& state) {
    const std::string path = benchDir() + "reused.db";
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Prepared once outside the loop, so the timed part is only bind, step and reset.
    sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
    int day = 0;
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, day++ & 1023);
        sqlite3_bind_text(stmt, 2, kName.data(), static_cast<int>(kName.size()), SQLITE_TRANSIENT);
        // An INSERT returns no rows, so success is SQLITE_DONE, not SQLITE_OK.
        bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        // A stepped statement must be reset before it can be bound again; without this the next
        // binds would fail with a misuse error.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(ok);
    }
    // Comes before the close, because sqlite3_close() refuses while a statement is still open.
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteReusedStatementInsert);

}  // namespace

BENCHMARK_MAIN();
