// Node pools against making the node anew, and the background crop against decoding the picture alone.

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "framework/ui/util/ZorvanCache.h"
#include "framework/ui/widgets/BgImage.h"
#include "tests/support/RenderFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kPlist = "particle/gold_light.plist";
constexpr const char* kBackground = "bg/home_2048.png";

/// A real PNG with some structure, so decoding does the work a background picture needs.
void writePng(const std::filesystem::path& path, int width, int height) {
    // Packs four bytes per pixel, the lowest fixed at 0xff. The first term needs no mask because
    // the shift by 24 drops its higher bits: at x = 40, y = 10 it is 290, which leaves 34, and the
    // whole pixel is 0x221e22ff.
    testing_support::writePng(path, width, height, [](int x, int y) {
        return std::uint32_t(x * 7 + y) << 24 | std::uint32_t(y * 3 & 0xff) << 16 | std::uint32_t((x ^ y) & 0xff) << 8 |
               0xffu;
    });
}

/// A writable directory of our own holding the files the benchmarks read.
const std::filesystem::path& benchDirectory() {
    // The static initialiser runs once, on the first call, so every benchmark calls this function
    // before it touches a file and works whichever of them are selected.
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnesk-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string, and returns null on
        // failure; the plain temporary directory is used then.
        const char* made = ::mkdtemp(pattern.data());
        std::filesystem::path path = made ? made : std::filesystem::temp_directory_path();
        engine::FileUtils::shared()->setWritablePath(path.string());

        testing_support::writeTextFile(path / kPlist, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
    <key>duration</key><real>-1</real>
    <key>maxParticles</key><integer>24</integer>
    <key>emissionRate</key><real>20</real>
    <key>particleLifespan</key><real>1.0</real>
    <key>particleLifespanVariance</key><real>0.3</real>
    <key>textureFileName</key><string>gold_light.png</string>
</dict></plist>)");
        // The plist names its texture by bare file name, so the picture goes into the same folder.
        writePng(path / "particle/gold_light.png", 32, 32);
        // 2048 x 2048 is about 4.2 million pixels to decode.
        writePng(path / kBackground, 2048, 2048);
        return path;
    }();
    return directory;
}

void BM_PoolParticleOneFreeOfTwenty(benchmark::State& state) {
    benchDirectory();
    // Called only so that the director exists before nodes are made.
    engine::Director::shared();
    engine::Node* parent = engine::Node::create();
    // The extra reference keeps the parent, and with it the 19 attached systems, alive until the
    // release below.
    parent->retain();
    // 20 pooled systems, 19 of them attached: each request scans past the busy ones to the free one.
    ZorvanCache::preloadParticle(kPlist, 20);
    for (int i = 0; i < 19; ++i) parent->addChild(ZorvanCache::getParticle(kPlist));
    // The system handed out is never attached, so it stays free and each iteration repeats the
    // same search.
    for (auto _ : state) benchmark::DoNotOptimize(ZorvanCache::getParticle(kPlist));
    ZorvanCache::clearAll();
    parent->release();
    engine::AutoreleasePool::shared()->clear();
}
BENCHMARK(BM_PoolParticleOneFreeOfTwenty)->Unit(benchmark::kNanosecond);

void BM_MakeParticleFromPlist(benchmark::State& state) {
    benchDirectory();
    engine::Director::shared();
    engine::RefPtr<engine::ParticleSystem> warm = engine::ParticleSystem::create(kPlist);  // description cached
    for (auto _ : state) {
        engine::RefPtr<engine::ParticleSystem> system = engine::ParticleSystem::create(kPlist);
        benchmark::DoNotOptimize(system.get());
        // The pool drops its reference here and the RefPtr drops its own at the end of the pass,
        // so destroying the system is part of the measured time.
        engine::AutoreleasePool::shared()->clear();
    }
}
BENCHMARK(BM_MakeParticleFromPlist)->Unit(benchmark::kNanosecond);

void BM_DecodeBackground(benchmark::State& state) {
    const std::string path = (benchDirectory() / kBackground).string();
    for (auto _ : state) {
        // A new image for each pass, so allocating and freeing the pixels is timed as well.
        engine::Image image;
        benchmark::DoNotOptimize(image.initWithImageFile(path));
    }
}
BENCHMARK(BM_DecodeBackground)->Unit(benchmark::kMillisecond);

void BM_DecodeAndCropBackground(benchmark::State& state) {
    const std::string path = (benchDirectory() / kBackground).string();
    // The visible size is set before the loop, outside the timing. The file is the one
    // BM_DecodeBackground reads, so the difference between the two results is what BgImage adds.
    engine::Director::shared()->setHeadlessVisibleSize({750, 1624});
    for (auto _ : state) {
        zorvan::BgImage image;
        benchmark::DoNotOptimize(image.initWithImageFile(path));
    }
}
BENCHMARK(BM_DecodeAndCropBackground)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
