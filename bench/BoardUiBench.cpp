// The board's effects started from their action files against the same effects built in code (particle
// descriptions are cached per file for both), and the tray's status update in rotate mode against the same
// fit tests done directly on the board.
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/BoardPictures.h"
#include "game/board/CellSprite.h"
#include "game/board/Drawer.h"
#include "game/board/FillData.h"
#include "game/board/ShapeData.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

/// A running scene with the block pictures registered (sizes only), made once.
engine::Scene* stage() {
    // The initializer runs on the first call only, so all benchmarks here share one scene.
    // Whatever a benchmark adds to it must be taken off again before the next one starts.
    static engine::Scene* scene = [] {
        auto* frames = engine::SpriteFrameCache::shared();
        for (int decor : {1, 2, 3, 4, 100}) {
            for (const char* state : {"nor", "dis", "highlight"})
                frames->addSpriteFrameOfSize("blocks/block_" + std::to_string(decor) + "_" + state + ".png", {72, 72});
        }
        frames->addSpriteFrameOfSize("tutorial/finger_ani_1.png", {100, 120});
        engine::Scene* made = engine::Scene::create();
        // This reference is never given back, so the scene lasts as long as the process.
        made->retain();
        engine::Director::shared()->runWithScene(made);
        engine::Director::shared()->step(0.0f);
        return made;
    }();
    return scene;
}

/// `count` cells on the stage, kept for the whole run.
std::vector<CellSprite*> makeCells(int count) {
    // Each cell carries an extra reference, which the caller must drop with release() after taking
    // the cell off the stage.
    std::vector<CellSprite*> cells;
    for (int i = 0; i < count; ++i) {
        auto* cell = zorvan::make<CellSprite>(stage(), 70.0f);
        cell->retain();
        // Ten cells to a row, 70 apart: cell 13 is column 3 of row 1, so its centre is at x = 35 +
        // 210 = 245 and y = 300 + 70 = 370.
        cell->setPosition(35.0f + 70.0f * static_cast<float>(i % 10), 300.0f + 70.0f * static_cast<float>(i / 10));
        cells.push_back(cell);
    }
    return cells;
}

// Gathers the particle systems first and removes them afterwards, because removing a child while
// looping over the stage's child list would change the list under the loop.
void removeParticles() {
    std::vector<engine::Node*> particles;
    for (engine::Node* child : stage()->getChildren()) {
        if (dynamic_cast<engine::ParticleSystem*>(child))
            particles.push_back(child);
    }
    for (engine::Node* particle : particles) particle->removeFromParent();
}

/// Fills the cells, then times `start` on each and the frame of their bursts.
template <class Start>
void runClear(benchmark::State& state, Start start) {
    std::vector<CellSprite*> cells = makeCells(20);
    std::int64_t bursts = 0;
    for (auto _ : state) {
        // Clearing old bursts and refilling stay off the clock, so only the start of the effects
        // and the frame that bursts them are measured.
        state.PauseTiming();
        removeParticles();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i]->empty();
            // The pictures cycle through 1 to 4, so 20 cells give five of each; cell 5 gets 1 + 5
            // % 4 = 2.
            cells[i]->fill(1 + static_cast<int>(i % 4));
        }
        // A frame of zero length handles what the refill left to do before the clock starts again.
        engine::Director::shared()->step(0.0f);
        state.ResumeTiming();
        for (CellSprite* cell : cells) start(cell, cell->getDecor());
        engine::Director::shared()->step(0.07f);  // past the swell: every cell bursts
        state.PauseTiming();
        // Counts the systems that are direct children of the stage, the same ones
        // removeParticles() takes away, so each iteration counts only its own.
        for (engine::Node* child : stage()->getChildren())
            bursts += dynamic_cast<engine::ParticleSystem*>(child) ? 1 : 0;
        state.ResumeTiming();
    }
    // kAvgIterations divides the total by the number of iterations. Both variants should report
    // the same figure; a difference means they are not doing the same work.
    state.counters["particles_per_clear"] =
        benchmark::Counter(static_cast<double>(bursts), benchmark::Counter::kAvgIterations);
    // The last iteration's bursts are still on the stage and would add to the next benchmark's
    // frames.
    removeParticles();
    for (CellSprite* cell : cells) {
        cell->removeFromParent();
        cell->release();
    }
}

void BM_ClearTwentyCellsFromTheActionFile(benchmark::State& state) {
    runClear(state, [](CellSprite* cell, int decor) { cell->clearFill(0, decor); });
}
BENCHMARK(BM_ClearTwentyCellsFromTheActionFile)->Unit(benchmark::kMillisecond);

void BM_ClearTwentyCellsInCode(benchmark::State& state) {
    runClear(state, [](CellSprite* cell, int decor) {
        // The sequence below lasts 0.26 s but an iteration steps only 0.07 s, so an earlier run
        // may be unfinished; stopping it keeps two sequences from scaling the same cell.
        cell->stopAllActions();
        // The callback holds a bare cell pointer, which stays valid because runClear() keeps its
        // reference to the cell until after the last step.
        auto* burst = engine::CallFunc::create([cell, decor] {
            cell->createParticle(getDustParticlePath(decor));
            cell->createParticle(getSparvelParticlePath(decor));
            cell->createParticle(getLightParticlePath(decor));
        });
        // The cell swells to 1.12 in 0.06 s, bursts, then shrinks and fades together over 0.2 s.
        // The 0.07 s step in runClear() therefore passes the burst and ends early in the
        // shrinking.
        cell->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.0f), engine::ScaleTo::create(0.06f, 1.12f), burst,
             engine::Spawn::create({engine::ScaleTo::create(0.2f, 0.0f), engine::FadeOut::create(0.2f)})}));
    });
}
BENCHMARK(BM_ClearTwentyCellsInCode)->Unit(benchmark::kMillisecond);

/// Fills the cells, then times `start` on each.
template <class Start>
void runFall(benchmark::State& state, Start start) {
    std::vector<CellSprite*> cells = makeCells(100);
    // No frame is stepped in this loop, so the time is that of building and starting the actions,
    // not of playing them.
    for (auto _ : state) {
        state.PauseTiming();
        for (CellSprite* cell : cells) {
            cell->empty();
            cell->fill(2);
        }
        state.ResumeTiming();
        for (CellSprite* cell : cells) start(cell);
    }
    for (CellSprite* cell : cells) {
        // The falls never got to play, so they are stopped before the cells are let go; the
        // in-code variant's last callback holds a bare cell pointer.
        cell->stopAllActions();
        cell->removeFromParent();
        cell->release();
    }
}

void BM_FallHundredCellsFromTheActionFile(benchmark::State& state) {
    runFall(state, [](CellSprite* cell) { cell->fall(0.0f); });
}
BENCHMARK(BM_FallHundredCellsFromTheActionFile)->Unit(benchmark::kMillisecond);

void BM_FallHundredCellsInCode(benchmark::State& state) {
    runFall(state, [](CellSprite* cell) {
        // The random draws are part of starting a fall, so they are timed along with the actions.
        engine::Random* random = engine::Random::shared();
        const auto dx = static_cast<float>(random->uniformInt(-220, 220));
        const auto dy = static_cast<float>(random->uniformInt(200, 300));
        cell->stopAllActions();
        const float duration = random->uniformFloat(0.5f, 0.7f);
        const auto angle = static_cast<float>(random->uniformInt(-60, 60));
        const engine::Vec2 home = cell->getHomePosition();
        // With home (35, 300), dx = 100 and dy = 250, the control point is (85, 550) and the end
        // (135, -1034): the cell hops up and sideways, then drops.
        const engine::Vec2 control(home.x + dx / 2.0f, home.y + dy);
        // Both control points are the same, which gives the curve a single peak.
        const engine::BezierConfig curve{control, control, engine::Vec2(home.x + dx, home.y - 1334.0f)};
        // The move and the turn share one duration and end together. The zero-length RotateTo then
        // sets the cell upright before empty() is called.
        cell->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.0f),
             engine::Spawn::create({engine::EaseQuadraticIn::create(engine::BezierTo::create(duration, curve)),
                                    engine::RotateBy::create(duration, angle)}),
             engine::RotateTo::create(0.0f, 0.0f), engine::CallFunc::create([cell] { cell->empty(); })}));
    });
}
BENCHMARK(BM_FallHundredCellsInCode)->Unit(benchmark::kMillisecond);

// ---- The tray's status in rotate mode.

std::vector<FillData> halfFullBoards(int count) {
    // The fixed seed gives the same boards on every call, so both tray benchmarks work through
    // identical positions.
    std::mt19937 random(2026u);
    std::vector<FillData> boards;
    for (int b = 0; b < count; ++b) {
        FillData board;
        for (int i = 0; i < 100; ++i) {
            if (random() % 2)
                board.fill(i, 1);
        }
        std::vector<int> rows;
        std::vector<int> columns;
        // Random filling can complete a line, so complete rows and columns are cleared before the
        // board is kept. The two lists are only needed for the call.
        board.clearCompletedUnit(rows, columns);
        boards.push_back(board);
    }
    return boards;
}

// Large pieces, so that on half-full boards many fit in no orientation and every turn is tried.
const std::vector<ShapeSaveData> kPieces = {
    {0, 1, "11111"}, {1, 2, "111-100-100"}, {2, 3, "111-101-111"}, {ShapeSaveData::kHolderPos, 4, "111-010-010"}};

void BM_TrayStatusInRotateMode(benchmark::State& state) {
    auto boards = halfFullBoards(64);
    // As in the game scene's layout: the tray and the holder tips side by side.
    engine::Scene* scene = stage();
    engine::Node* layout = engine::Node::create();
    scene->addChild(layout);
    for (const char* id : {"holder_frame_bg", "holder_drag"}) {
        engine::Node* tip = engine::Node::create();
        tip->setName(id);
        tip->setVisible(false);
        layout->addChild(tip);
    }
    auto* drawer = zorvan::make<Drawer>(layout, 70);
    drawer->retain();
    // Set before the pieces are restored, so that the tray is left with the pieces of kPieces for
    // the whole run.
    drawer->setAutoDeal(false);
    drawer->restoreShapes(kPieces);
    drawer->toggleRotateMode();
    std::size_t b = 0;
    for (auto _ : state) {
        // The drawer is given a pointer into `boards`, so the vector must not be resized while the
        // loop runs. The index wraps after 64 boards.
        drawer->setBoard(&boards[b++ % boards.size()]);
        drawer->updateAllShapeStatus();
    }
    // Takes the board pointer away before `boards` goes out of scope.
    drawer->setBoard(nullptr);
    // The layout leaves the shared stage first; the reference taken above keeps the drawer valid
    // until its release.
    layout->removeFromParent();
    drawer->release();
}
BENCHMARK(BM_TrayStatusInRotateMode);

void BM_TrayFitTestsOnTheBoard(benchmark::State& state) {
    auto boards = halfFullBoards(64);
    std::vector<ShapeData> pieces;
    // Built from the same strings the tray restores, so both benchmarks test the same shapes.
    for (const ShapeSaveData& record : kPieces) pieces.emplace_back(record.raw);
    std::size_t b = 0;
    for (auto _ : state) {
        const FillData& board = boards[b++ % boards.size()];
        bool anyFit = false;
        // canPlaceShape() stands left of the ||, so every piece is tested even after one has
        // fitted.
        for (const ShapeData& piece : pieces) anyFit = board.canPlaceShape(piece) || anyFit;
        // Turned pieces are tried only when no piece fits as it lies.
        if (!anyFit) {
            for (const ShapeData& piece : pieces) {
                if (!piece.isRotatable())
                    continue;
                ShapeData turned = piece;
                bool fits = false;
                // Three quarter turns cover the other orientations, as a fourth would bring back
                // the one already tested. The turns add up on a copy, leaving `pieces` unchanged
                // for the next board.
                for (int quarter = 1; quarter < 4 && !fits; ++quarter) {
                    turned.rotate();
                    fits = board.canPlaceShape(turned);
                }
                // One piece that fits after turning settles the question, so the rest are not
                // tried.
                if (fits)
                    break;
            }
        }
        benchmark::DoNotOptimize(anyFit);
    }
}
BENCHMARK(BM_TrayFitTestsOnTheBoard);

}  // namespace

BENCHMARK_MAIN();
