// A flushed key-value set against a bare SQLite upsert with the same journal settings.
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

// The process id in the name keeps two runs at the same time apart. Removing the directory before
// creating it means rows left behind by an earlier run with the same id cannot reach this one.
std::string freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("tarnesk-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_KeyValueSetFlushed(benchmark::State& state) {
    std::string dir = freshDir("kv");
    // The path is set before the store is reset and fetched, so a store that opens under the
    // writable path starts in the empty directory.
    engine::FileUtils::shared()->setWritablePath(dir);
    engine::KeyValueStore::resetForTest();
    auto* store = engine::KeyValueStore::shared();
    int value = 0;
    for (auto _ : state) {
        // The value goes up on each pass, so no flush is asked to write what is already stored.
        store->setInt("finish_count", ++value);
        benchmark::DoNotOptimize(store->flush());
    }
    engine::KeyValueStore::resetForTest();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeyValueSetFlushed);

void BM_BareSqliteUpsert(benchmark::State& state) {
    std::string dir = freshDir("sqlite");
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/bare.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // The first pass inserts the row. Later passes conflict on the primary key and update it, so
    // the table stays at one row.
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    int value = 0;
    for (auto _ : state) {
        std::string text = std::to_string(++value);
        // SQLITE_STATIC means SQLite keeps the pointer and makes no copy. `text` must therefore
        // live until the step is done, which it does as a local of the loop body.
        sqlite3_bind_text(upsert, 1, "finish_count", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        // With no open transaction the statement commits by itself, as the counterpart of one
        // flush.
        benchmark::DoNotOptimize(sqlite3_step(upsert));
        sqlite3_reset(upsert);
    }
    // The statement goes first, because sqlite3_close refuses with SQLITE_BUSY while one is still
    // open.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BareSqliteUpsert);

}  // namespace

BENCHMARK_MAIN();
