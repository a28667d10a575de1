// Node pools against making the node anew, and the background crop against decoding the picture alone.

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "framework/ui/util/ZorvanCache.h"
#include "framework/ui/widgets/BgImage.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kPlist = "particle/gold_light.plist";
constexpr const char* kBackground = "bg/home_2048.png";

/// A real PNG with some structure, so decoding does the work a background picture needs.
void writePng(const std::filesystem::path& path, int width, int height) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = static_cast<unsigned char>(x * 7 + y);
            p[1] = static_cast<unsigned char>(y * 3);
            p[2] = static_cast<unsigned char>((x ^ y) & 0xff);
            p[3] = 255;
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
    png_image_free(&image);
}

/// A writable directory of our own holding the files the benchmarks read.
const std::filesystem::path& benchDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnesk-bench-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        std::filesystem::path path = made ? made : std::filesystem::temp_directory_path();
        engine::FileUtils::shared()->setWritablePath(path.string());

        std::filesystem::create_directories(path / "particle");
        std::ofstream(path / kPlist) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
    <key>duration</key><real>-1</real>
    <key>maxParticles</key><integer>24</integer>
    <key>emissionRate</key><real>20</real>
    <key>particleLifespan</key><real>1.0</real>
    <key>particleLifespanVariance</key><real>0.3</real>
    <key>textureFileName</key><string>gold_light.png</string>
</dict></plist>)";
        writePng(path / "particle/gold_light.png", 32, 32);
        std::filesystem::create_directories(path / "bg");
        writePng(path / kBackground, 2048, 2048);
        return path;
    }();
    return directory;
}

void BM_PoolParticleOneFreeOfTwenty(benchmark::State& state) {
    benchDirectory();
    engine::Director::shared();
    engine::Node* parent = engine::Node::create();
    parent->retain();
    // 20 pooled systems, 19 of them attached: each request scans past the busy ones to the free one.
    ZorvanCache::preloadParticle(kPlist, 20);
    for (int i = 0; i < 19; ++i) parent->addChild(ZorvanCache::getParticle(kPlist));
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
        engine::AutoreleasePool::shared()->clear();
    }
}
BENCHMARK(BM_MakeParticleFromPlist)->Unit(benchmark::kNanosecond);

void BM_DecodeBackground(benchmark::State& state) {
    const std::string path = (benchDirectory() / kBackground).string();
    for (auto _ : state) {
        engine::Image image;
        benchmark::DoNotOptimize(image.initWithImageFile(path));
    }
}
BENCHMARK(BM_DecodeBackground)->Unit(benchmark::kMillisecond);

void BM_DecodeAndCropBackground(benchmark::State& state) {
    const std::string path = (benchDirectory() / kBackground).string();
    engine::Director::shared()->setHeadlessVisibleSize({750, 1624});
    for (auto _ : state) {
        zorvan::BgImage image;
        benchmark::DoNotOptimize(image.initWithImageFile(path));
    }
}
BENCHMARK(BM_DecodeAndCropBackground)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
