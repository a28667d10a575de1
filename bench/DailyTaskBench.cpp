// The daily-task save after a scoring move (the score hook over nine tasks: encode, the atomic write with its
// fsync) against the atomic write of the same bytes alone: every scoring move of the classic game pays the
// first on the main thread, beside the wallet's own write, so the write, not the tasks, should be its cost.
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/platform/storage/Settings.h"
#include "meta/DailyTaskManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

/// A writable directory on the same file system as a test's, so both benchmarks pay the same fsync.
const std::string& benchDirectory() {
    static const std::string dir = [] {
        engine::setLogSink([](const std::string&) {});  // the null Java side logs each missed call
        const auto path =
            std::filesystem::temp_directory_path() / ("tarnesk-bench-tasks-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::FileUtils::shared()->setWritablePath(path.string());
        // Ten finished games and a guest: the day's seven, the sign-in and the follow task.
        Settings::set(Settings::kFinishCount, 10);
        return path.string();
    }();
    return dir;
}

void BM_ScoreHookOverNineTasksWithItsSave(benchmark::State& state) {
    benchDirectory();
    DailyTaskManager* tasks = DailyTaskManager::shared();
    for (auto _ : state) tasks->onGotScore(1);
    state.counters["tasks"] = static_cast<double>(tasks->getTasks().size());
}
BENCHMARK(BM_ScoreHookOverNineTasksWithItsSave);

void BM_AtomicWriteOfTheSameBytes(benchmark::State& state) {
    const std::string dir = benchDirectory();
    DailyTaskManager::shared()->onGotScore(1);
    engine::FileUtils* files = engine::FileUtils::shared();
    const engine::Data bytes = files->getDataFromFile(dir + "/" + DailyTaskManager::kFileName);
    const std::string path = dir + "/copy";
    for (auto _ : state) benchmark::DoNotOptimize(files->writeDataToFile(bytes, path));
    state.counters["bytes"] = static_cast<double>(bytes.getSize());
}
BENCHMARK(BM_AtomicWriteOfTheSameBytes);

}  // namespace

BENCHMARK_MAIN();
