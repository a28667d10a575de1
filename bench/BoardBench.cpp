// How fast the board answers "does this piece fit anywhere", on empty, half-full and 85 % full boards, against
// two references: a plain cell-by-cell walk through isFilled, and the fair one, the per-position test on the
// board's own bit set (one shift and AND per position). And how long a combo-mode deal over the whole
// catalogue takes on the same three kinds of board.
#include "game/board/FillData.h"
#include "game/board/ShapeConfig.h"
#include "game/board/ShapeData.h"
#include "game/board/ShapeGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The benchmarks' argument: how full the boards are, in per cent.
constexpr int kEmpty = 0;
constexpr int kHalf = 50;
constexpr int kNearlyFull = 85;

/// Random boards: kHalf fills each cell with a coin toss and clears the completed lines (about 45 % stay
/// filled); kNearlyFull fills exactly 85 cells with no full row or column (each row and column keeps an
/// empty cell); kEmpty is the empty board.
std::vector<FillData> boards(int count, int fill) {
    std::mt19937 random(2026u);
    std::vector<FillData> result;
    for (int b = 0; b < count; ++b) {
        FillData board;
        if (fill == kHalf) {
            for (int i = 0; i < 100; ++i) {
                if (random() % 2)
                    board.fill(i, 1);
            }
            std::vector<int> rows;
            std::vector<int> columns;
            board.clearCompletedUnit(rows, columns);
        } else if (fill == kNearlyFull) {
            for (int i = 0; i < 100; ++i) board.fill(i, 1);
            std::vector<int> columnOfRow(10);
            std::iota(columnOfRow.begin(), columnOfRow.end(), 0);
            std::shuffle(columnOfRow.begin(), columnOfRow.end(), random);
            for (int row = 0; row < 10; ++row) board.empty(columnOfRow[row], row);
            for (int emptied = 10; emptied < 15;) {
                const int cell = static_cast<int>(random() % 100);
                if (board.isFilled(cell)) {
                    board.empty(cell);
                    ++emptied;
                }
            }
        }
        result.push_back(board);
    }
    return result;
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

bool fitsPositionByPosition(const FillData& board, const ShapeData& piece) {
    const BoardBits filled = board.getFillBit();
    const BoardBits shape = piece.getShapeBit();
    for (int x = 0; x <= 10 - piece.getWidth(); ++x) {
        for (int y = 0; y <= 10 - piece.getHeight(); ++y) {
            if (((shape >> (x + 10 * y)) & filled).none())
                return true;
        }
    }
    return false;
}

/// Asks `fits` for every catalogue piece on a rotating set of boards of the argument's fill; the answers
/// must be those of the masks.
template <class Fits>
void runFitsAnywhere(benchmark::State& state, Fits fits) {
    const auto set = boards(64, static_cast<int>(state.range(0)));
    const auto pieces = cataloguePieces();
    for (const FillData& board : set) {
        for (const ShapeData& piece : pieces) {
            if (fits(board, piece) != board.canPlaceShape(piece)) {
                state.SkipWithError("answers differ from the masks'");
                return;
            }
        }
    }
    std::size_t b = 0;
    for (auto _ : state) {
        const FillData& board = set[b++ % set.size()];
        for (const auto& piece : pieces) benchmark::DoNotOptimize(fits(board, piece));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pieces.size()));
}

void BM_FitsAnywhereMasks(benchmark::State& state) {
    runFitsAnywhere(state, [](const FillData& board, const ShapeData& piece) { return board.canPlaceShape(piece); });
}
BENCHMARK(BM_FitsAnywhereMasks)->Arg(kEmpty)->Arg(kHalf)->Arg(kNearlyFull);

void BM_FitsAnywherePositionByPosition(benchmark::State& state) {
    runFitsAnywhere(state, fitsPositionByPosition);
}
BENCHMARK(BM_FitsAnywherePositionByPosition)->Arg(kEmpty)->Arg(kHalf)->Arg(kNearlyFull);

void BM_FitsAnywhereCellByCell(benchmark::State& state) {
    runFitsAnywhere(state, fitsCellByCell);
}
BENCHMARK(BM_FitsAnywhereCellByCell)->Arg(kEmpty)->Arg(kHalf)->Arg(kNearlyFull);

void BM_ComboDeal(benchmark::State& state) {
    auto set = boards(16, static_cast<int>(state.range(0)));
    std::size_t b = 0;
    for (auto _ : state) {
        FillData& board = set[b++ % set.size()];
        GeneratorInputs inputs;
        inputs.savedScore = 0;
        inputs.dealCount = 10;
        ShapeGenerator generator(&board, false, inputs);
        benchmark::DoNotOptimize(generator.generateComboShapes());
    }
}
BENCHMARK(BM_ComboDeal)->Arg(kEmpty)->Arg(kHalf)->Arg(kNearlyFull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
