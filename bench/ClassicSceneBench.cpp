// The classic scene's frame while a piece is dragged over a half-full board (the move with its shadows, the
// lines it would clear and the landing cells lit), side by side with a frame of the same scene at rest: the
// update and visit alone, and the whole frame drawn by the software renderer into the phone-sized
// framebuffer; and building the scene from its init to its first visit, side by side with building its
// layout alone.
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/CellSprite.h"
#include "game/board/Shape.h"
#include "game/classic/GameScene.h"
#include "host/desktop/DesktopProgram.h"
#include "host/java/DesktopJavaSide.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

/// A fresh engine with the desktop Java side, the stand-in art and its sheets, and an empty writable folder.
void freshEngine() {
    engine::TaskPool::shutdownIfRunning();
    engine::Director::resetForTest();
    const fs::path dir = fs::temp_directory_path() / ("tarnesk-bench-classic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Clock::shared()->setStepped(1768478400.0);
    engine::Clock::shared()->setTimeZone("UTC");
    engine::Random::shared()->seed(5489u);
    engine::FileUtils::shared()->setWritablePath(dir.string() + "/");
    host::useDesktopGameFiles();
    host::DesktopJavaSide::shared()->install();
    for (const char* sheet : {"res/main.plist", "res/dialog.plist"})
        (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet);
    zorvan::loadStrings();
}

/// A running classic scene with every other row of the board filled but for one cell, and a piece lifted
/// over the board; the finger's two points put it where it fits and completes a row.
struct DragStage {
    GameScene* game = nullptr;
    engine::Vec2 points[2];
};

DragStage dragStage(bool lift) {
    freshEngine();
    DragStage stage;
    stage.game = zorvan::create<GameScene>();
    engine::Director::shared()->runWithScene(stage.game);
    engine::Director::shared()->step(kFrame);
    engine::Director::shared()->step(kFrame);
    FillData& board = stage.game->getBoard();
    for (int y = 1; y < 10; y += 2) {
        for (int x = 0; x < 9; ++x) {
            board.fill(x + 10 * y, 1 + x % 4);
            stage.game->getCell(x + 10 * y)->fill(1 + x % 4);
        }
    }
    stage.game->getDrawer()->restoreShapes(std::vector<ShapeSaveData>{{0, 1, "1-1-1"}, {1, 2, "11"}, {2, 3, "1"}});
    stage.game->getDrawer()->updateAllShapeStatus();
    Shape* piece = stage.game->getDrawer()->getShapeByIndex(0);
    const engine::Vec2 grab =
        piece->convertToWorldSpace({piece->getContentSize().width / 2, piece->getContentSize().height / 2});
    engine::EventDispatcher* events = engine::Director::shared()->getEventDispatcher();
    if (lift) {
        events->injectTouchBegan(1, grab);
        for (int i = 0; i < 6; ++i) engine::Director::shared()->step(kFrame);
    }
    const engine::Vec2 offset = piece->getShapeAnchorPos() - grab;
    const Metrics& metrics = stage.game->getMetrics();
    stage.points[0] = metrics.getCellCenter({9, 1}) - offset;  // completes rows 1 and 3
    stage.points[1] = metrics.getCellCenter({9, 5}) - offset;  // completes rows 5 and 7
    return stage;
}

/// Frames with a piece dragged back and forth between two spots that each complete rows; `drawn` adds the
/// software renderer drawing the 750 x 1334 frame to the update and visit.
void runDragging(benchmark::State& state, bool drawn) {
    DragStage stage = dragStage(true);
    if (drawn)
        engine::Director::shared()->setFrameRenderer(std::make_unique<engine::SoftwareRenderer>());
    engine::EventDispatcher* events = engine::Director::shared()->getEventDispatcher();
    int next = 0;
    for (auto _ : state) {
        events->injectTouchMoved(1, stage.points[next]);
        next = 1 - next;
        engine::Director::shared()->step(kFrame);
    }
    benchmark::DoNotOptimize(stage.game->getSelectedShape());
    engine::TaskPool::shutdownIfRunning();
    engine::Director::resetForTest();
}

void runAtRest(benchmark::State& state, bool drawn) {
    DragStage stage = dragStage(false);
    if (drawn)
        engine::Director::shared()->setFrameRenderer(std::make_unique<engine::SoftwareRenderer>());
    for (auto _ : state) engine::Director::shared()->step(kFrame);
    benchmark::DoNotOptimize(stage.game);
    engine::TaskPool::shutdownIfRunning();
    engine::Director::resetForTest();
}

void BM_StepWhileDragging(benchmark::State& state) {
    runDragging(state, false);
}
BENCHMARK(BM_StepWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_StepAtRest(benchmark::State& state) {
    runAtRest(state, false);
}
BENCHMARK(BM_StepAtRest)->Unit(benchmark::kMicrosecond);

/// The whole frame: update, visit, and the software renderer drawing the 750 x 1334 frame.
void BM_DrawnFrameWhileDragging(benchmark::State& state) {
    runDragging(state, true);
}
BENCHMARK(BM_DrawnFrameWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrameAtRest(benchmark::State& state) {
    runAtRest(state, true);
}
BENCHMARK(BM_DrawnFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_BuildSceneToFirstVisit(benchmark::State& state) {
    freshEngine();
    for (auto _ : state) {
        GameScene* game = zorvan::create<GameScene>();
        engine::Director::shared()->replaceScene(game);
        engine::Director::shared()->step(kFrame);
        state.PauseTiming();
        engine::TaskPool::shared()->drainIO();  // the first deal's save
        state.ResumeTiming();
    }
    engine::TaskPool::shutdownIfRunning();
    engine::Director::resetForTest();
}
BENCHMARK(BM_BuildSceneToFirstVisit)->Unit(benchmark::kMillisecond);

void BM_BuildLayoutAlone(benchmark::State& state) {
    freshEngine();
    const nlohmann::json params = {{"ad_bg_height", "30.000000"}};
    for (auto _ : state) {
        engine::RefPtr<engine::Node> layout(zorvan::makeNodeWithXml(nullptr, GameScene::kLayout, params));
        benchmark::DoNotOptimize(layout.get());
    }
    engine::TaskPool::shutdownIfRunning();
    engine::Director::resetForTest();
}
BENCHMARK(BM_BuildLayoutAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
