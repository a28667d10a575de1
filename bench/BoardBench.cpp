// How fast the board answers "does this piece fit anywhere", against a plain cell-by-cell walk, and how long a
// combo-mode deal over the whole catalogue takes on a half-full board.
#include "game/board/FillData.h"
#include "game/board/ShapeConfig.h"
#include "game/board/ShapeData.h"
#include "game/board/ShapeGenerator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<FillData> halfFullBoards(int count) {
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
        board.clearCompletedUnit(rows, columns);
        boards.push_back(board);
    }
    return boards;
}

std::vector<ShapeData> cataloguePieces() {
    std::vector<ShapeData> pieces;
    for (const auto& entry : ShapeConfig::shared()->getShapes()) pieces.emplace_back(entry.cells);
    return pieces;
}

bool fitsCellByCell(const FillData& board, const ShapeData& piece) {
    for (int x = 0; x <= 10 - piece.getWidth(); ++x) {
        for (int y = 0; y <= 10 - piece.getHeight(); ++y) {
            bool fits = true;
            for (int r = 0; r < piece.getHeight() && fits; ++r) {
                for (int c = 0; c < piece.getWidth() && fits; ++c) {
                    if (piece.getValue(c, r) && board.isFilled(x + c + 10 * (y + r)))
                        fits = false;
                }
            }
            if (fits)
                return true;
        }
    }
    return false;
}

/// Asks `fits` for every catalogue piece on a rotating set of half-full boards.
template <class Fits>
void runFitsAnywhere(benchmark::State& state, Fits fits) {
    const auto boards = halfFullBoards(64);
    const auto pieces = cataloguePieces();
    std::size_t b = 0;
    for (auto _ : state) {
        const FillData& board = boards[b++ % boards.size()];
        for (const auto& piece : pieces) benchmark::DoNotOptimize(fits(board, piece));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pieces.size()));
}

void BM_FitsAnywhereMasks(benchmark::State& state) {
    runFitsAnywhere(state, [](const FillData& board, const ShapeData& piece) { return board.canPlaceShape(piece); });
}
BENCHMARK(BM_FitsAnywhereMasks);

void BM_FitsAnywhereCellByCell(benchmark::State& state) {
    runFitsAnywhere(state, fitsCellByCell);
}
BENCHMARK(BM_FitsAnywhereCellByCell);

void BM_ComboDeal(benchmark::State& state) {
    auto boards = halfFullBoards(16);
    std::size_t b = 0;
    for (auto _ : state) {
        FillData& board = boards[b++ % boards.size()];
        GeneratorInputs inputs;
        inputs.savedScore = 0;
        inputs.dealCount = 10;
        ShapeGenerator generator(&board, false, inputs);
        benchmark::DoNotOptimize(generator.generateComboShapes());
    }
}
BENCHMARK(BM_ComboDeal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
