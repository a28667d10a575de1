// One wallet change on the main thread (encode, encipher, the atomic write with its fsync, ten listeners,
// the user property through the bridge's null Java side) against the atomic write of the same bytes alone:
// every credit and every spend pays the first, so the write, not the wallet, should be its cost.
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "meta/CoinManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <string>

namespace {

struct QuietListener : CoinListener {
    int heard = 0;
    void onVirtualItemChanged(VirtualItemType, float) override { ++heard; }
};

/// A writable directory on the same file system as a test's, so both benchmarks pay the same fsync.
const std::string& benchDirectory() {
    static const std::string dir = [] {
        engine::setLogSink([](const std::string&) {});  // the null Java side logs each missed call
        const auto path =
            std::filesystem::temp_directory_path() / ("tarnesk-bench-wallet-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::FileUtils::shared()->setWritablePath(path.string());
        return path.string();
    }();
    return dir;
}

void BM_WalletAddWithTenListeners(benchmark::State& state) {
    benchDirectory();
    CoinManager* wallet = CoinManager::shared();
    std::array<QuietListener, 10> listeners;
    for (QuietListener& listener : listeners) wallet->addListener(&listener);
    for (auto _ : state) wallet->add(VirtualItemType::Coins, 1, 0.0f);
    for (QuietListener& listener : listeners) wallet->removeListener(&listener);
    // Spend it back so that every run works on a balance of the same size.
    (void)wallet->use(VirtualItemType::Coins, wallet->getCount(VirtualItemType::Coins) - 50);
}
BENCHMARK(BM_WalletAddWithTenListeners);

void BM_AtomicWriteOfTheSameBytes(benchmark::State& state) {
    const std::string dir = benchDirectory();
    CoinManager::shared()->add(VirtualItemType::Coins, 1, 0.0f);
    engine::FileUtils* files = engine::FileUtils::shared();
    const engine::Data bytes = files->getDataFromFile(dir + "/" + CoinManager::kFileName);
    const std::string path = dir + "/copy";
    for (auto _ : state) benchmark::DoNotOptimize(files->writeDataToFile(bytes, path));
    state.counters["bytes"] = static_cast<double>(bytes.getSize());
}
BENCHMARK(BM_AtomicWriteOfTheSameBytes);

}  // namespace

BENCHMARK_MAIN();
