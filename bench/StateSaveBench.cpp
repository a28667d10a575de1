// The main-thread part of a classic-game save (copy the level fields, encode the 20-key document, queue the
// write) against the JSON library's own MessagePack encoding of the same document.
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TaskPool.h"
#include "game/board/RewardHelper.h"
#include "game/classic/StateManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

// A game in the middle: a full board of flags and decors, three pieces in the tray.
StateManager* preparedStore() {
    static StateManager* store = [] {
        engine::setLogSink([](const std::string&) {});
        const auto base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
        const auto dir = base / ("tarnesk-bench-state-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::shared()->setWritablePath(dir.string());
        StateManager* created = StateManager::shared();
        SavedData& data = *created->getSavedData();
        data.highScore = 48210;
        data.score = 12345;
        data.shapeRound = 37;
        data.comboCounts = {12, 5, 2, 1, 0};
        data.duration = 612.35f;
        data.levelUpDuration = 590.1f;
        for (int i = 0; i < 100; ++i) {
            data.fillStates.push_back(i % 3 != 0);
            data.fillDecors.push_back(i % 3 != 0 ? i % 21 : 0);
        }
        data.savedShapes = {{0, 4, "111-010"}, {1, 7, "11-11"}, {100, 2, "1-1-1-1"}};
        RewardHelper::shared()->setCoinDialogCount(3);
        return created;
    }();
    return store;
}

void BM_SaveDataMainThread(benchmark::State& state) {
    StateManager* store = preparedStore();
    int sinceDrain = 0;
    for (auto _ : state) {
        store->saveData();
        // Keep the IO queue short: the file writes are not what is measured.
        if (++sinceDrain == 64) {
            state.PauseTiming();
            engine::TaskPool::shared()->drainIO();
            sinceDrain = 0;
            state.ResumeTiming();
        }
    }
    engine::TaskPool::shared()->drainIO();
}
BENCHMARK(BM_SaveDataMainThread);

void BM_LibraryToMsgpackOfTheSameDocument(benchmark::State& state) {
    StateManager* store = preparedStore();
    nlohmann::json document = store->getSavedDataJson();
    document["rwcn"] = RewardHelper::shared()->getCoinDialogCount();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = nlohmann::json::to_msgpack(document);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_LibraryToMsgpackOfTheSameDocument);

}  // namespace

BENCHMARK_MAIN();
