#pragma once

#include "game/board/BoardBits.h"
#include "game/board/ShapeConfig.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FillData;
class ShapeData;

/// One entry of a weighted draw.
struct Ticket {
    const ShapeItemConfig* shape = nullptr;
    int weight = 0;
};

/// The state of one trial of the combo search.
struct Parameter {
    int allClear = 0;
    int maxLines = 0;
    int firstLines = 0;
    int cellCount = 0;
    BoardBits board;
    BoardBits startBoard;
};

/// What a deal depends on besides the board and the catalogue: the saved game's score ("csc") and deal
/// counter ("shct"), and the steady clock that bounds the combo search.
struct GeneratorInputs {
    using SteadyClock = std::function<std::chrono::nanoseconds()>;

    int savedScore = 0;
    int dealCount = 1;
    /// Empty: the engine's steady clock.
    SteadyClock steadyClock;
};

/// Weight of an entry of the group at deal n from the group's first curve; 0 for a group without a curve.
int getGenerateChance(int group, int n);
/// The first ticket at which the running weight reaches a draw from 1 to the sum; nullptr without weight.
const ShapeItemConfig* randomShapeFromTickets(const std::vector<Ticket>& tickets);
/// Number of blocks of the entry's piece.
int getBlockCount(const ShapeItemConfig* shape);
int getCurrentDiffLevel();

/// Chooses the next three pieces for the classic board. Made for one deal and dropped; main thread only.
/// Normal mode draws weighted sets until one is valid; combo mode searches the catalogue for the pieces
/// whose placements leave the board tidiest, under a time budget.
class ShapeGenerator {
public:
    enum Mode : int { kNormal = 0, kLucky = 1, kBadLuck = 2, kCombo = 3 };

    /// The combo search's third pass runs only when the first two took at most this long.
    static constexpr std::int64_t kComboBudgetNs = 200'999'999;
    /// Normal dealing gives up redrawing after this many draws.
    static constexpr int kMaxNormalDraws = 1000;

    /// Reads its inputs from the saved game. `board` is borrowed and must outlive the generator.
    ShapeGenerator(FillData* board, bool lucky);
    ShapeGenerator(FillData* board, bool lucky, GeneratorInputs inputs);

    /// The cells strings of the chosen set, one per tray slot.
    std::vector<std::string> generateShapes();

    [[nodiscard]] int getMode() const { return m_mode; }
    [[nodiscard]] bool shouldGenerateComboShape() const;

    std::vector<const ShapeItemConfig*> generateNormalShapes();
    std::vector<const ShapeItemConfig*> generateComboShapes();
    std::vector<const ShapeItemConfig*> generateLuckyShapes();
    std::vector<const ShapeItemConfig*> generateBadLuckShapes();

    [[nodiscard]] bool isValidShapes(const std::vector<const ShapeItemConfig*>& shapes) const;
    [[nodiscard]] bool hasShapeCanPlace(const std::vector<const ShapeItemConfig*>& shapes) const;

    /// Tickets of the catalogue entries that pass the filter, in catalogue order; entries without weight
    /// are left out.
    [[nodiscard]] std::vector<Ticket> collectTickets(const std::function<bool(const ShapeItemConfig&)>& filter) const;
    /// A weighted pick among the entries whose group is below 16; nullptr when none has weight.
    [[nodiscard]] const ShapeItemConfig* randomShape() const;
    [[nodiscard]] const ShapeItemConfig* randomShapeDataByLevel(int level) const;
    [[nodiscard]] const ShapeItemConfig* findShapeCanPlace() const;
    [[nodiscard]] const ShapeItemConfig* findBadLuckShapes() const;
    [[nodiscard]] const ShapeItemConfig* findComboShape() const;

    void iteratorEdge(std::vector<const ShapeItemConfig*> trial, Parameter& record, int depth, int endDepth,
                      const ParameterWeight& weight);
    /// Exposed edges of the trial board, less the rewards; lower is better.
    [[nodiscard]] int calculateEdge(const Parameter& record, const ParameterWeight& weight) const;
    void initEdge(bool lowest) { m_bestScore = lowest ? INT_MAX : INT_MIN; }
    static void initParameter(Parameter& record);
    [[nodiscard]] static bool canPlaceShape(const ShapeData& piece, const BoardBits& board);

    [[nodiscard]] int calculateRule() const { return shouldGenerateComboShape() ? kCombo : kNormal; }
    [[nodiscard]] bool isBadLuck() const { return false; }
    [[nodiscard]] std::string getDebugInfo() const;

    /// The single cell dealt when the catalogue offers nothing to draw.
    static const ShapeItemConfig* singleCell();

private:
    std::vector<const ShapeItemConfig*> singleCells() const;
    const ShapeItemConfig* randomShapeOrSingle() const;
    void runComboPass(int slot, Parameter& record, const ParameterWeight& weight);
    [[nodiscard]] std::chrono::nanoseconds now() const;

    FillData* m_board = nullptr;  // borrowed from the tray for one deal
    int m_mode = kNormal;
    BoardBits m_bestBoard;
    // 64 bits: they start at the largest int and the near-duplicate filter adds to them.
    std::int64_t m_bestScore = 0;
    std::int64_t m_lastScore = 0;
    int m_sparseGuard = 3;
    std::vector<const ShapeItemConfig*> m_best;
    GeneratorInputs m_inputs;
};
