#include "game/board/ShapeGenerator.h"

#include "engine/base/Random.h"
#include "game/board/FillData.h"
#include "game/board/ShapeData.h"
#include "tests/game/board/BoardTestHelpers.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using board_test::boardFromRows;
using testing_support::EngineTest;
using Strings = std::vector<std::string>;

class ShapeGeneratorTest : public EngineTest {
protected:
    static void useCatalogue(const std::string& text) { ShapeConfig::shared()->loadFromText(text); }

    /// A steady clock that reads 0 at the start of the search and `elapsed` at every later reading.
    static GeneratorInputs::SteadyClock clockReading(std::int64_t elapsed) {
        auto calls = std::make_shared<int>(0);
        return [calls, elapsed] { return std::chrono::nanoseconds((*calls)++ == 0 ? 0 : elapsed); };
    }

    static GeneratorInputs inputs(int score, int deal, GeneratorInputs::SteadyClock clock = {}) {
        GeneratorInputs in;
        in.savedScore = score;
        in.dealCount = deal;
        in.steadyClock = std::move(clock);
        return in;
    }

    static Strings sorted(Strings cells) {
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    static Strings cellsOf(const std::vector<const ShapeItemConfig*>& shapes) {
        Strings cells;
        for (const auto* shape : shapes) cells.push_back(shape ? shape->cells : "<missing>");
        return cells;
    }

    /// A board with exactly `blank` empty cells and no full line.
    static FillData boardWithBlanks(int blank) {
        FillData board;
        int filled = 0;
        // Column by column leaves the last cell of each row empty until 90 cells are filled.
        for (int y = 0; y < 10 && filled < 100 - blank; ++y) {
            for (int x = 0; x < 9 && filled < 100 - blank; ++x, ++filled) board.fill(IVec2(x, y), 1);
        }
        return board;
    }
};

// Rows 5 to 9 filled except column 0: blank 55, so a combo board.
FillData comboFixtureBoard() {
    return boardFromRows({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        ".#########",
        ".#########",
        ".#########",
        ".#########",
        ".#########",
    });
}

constexpr const char* kLine10 = "1111111111";
constexpr const char* kColumn5 = "1-1-1-1-1";

std::string comboCatalogue(const std::vector<std::pair<std::string, int>>& entries) {
    std::string text = R"({"groups": {"1": [{"x": 1, "y": 0}], "2": [{"x": 1, "y": 0}], "3": [{"x": 1, "y": 0}],
                          "4": [{"x": 1, "y": 0}]}, "shapes": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i)
            text += ",";
        text += R"({"cells": ")" + entries[i].first + R"(", "group": )" + std::to_string(entries[i].second) + "}";
    }
    return text + "]}";
}

TEST_F(ShapeGeneratorTest, WeightsFollowTheGroupCurves) {
    useCatalogue(R"({"groups": {"1": [{"x": 1, "y": 0.1}], "2": [{"x": 0.5, "y": -1}], "3": [],
                                "4": [{"x": 0, "y": 0}], "5": [{"x": -2, "y": 0.01}], "6": [{"x": 1e30, "y": 1}],
                                "8": [{"x": 1.5, "y": 0}, {"x": 9, "y": 9}]}})");
    EXPECT_EQ(getGenerateChance(1, 1), 110);
    EXPECT_EQ(getGenerateChance(1, 10), 100);
    EXPECT_EQ(getGenerateChance(2, 10), 100);  // the floor, not 48
    EXPECT_EQ(getGenerateChance(2, 1), 100);
    EXPECT_EQ(getGenerateChance(3, 1), 0);  // an empty curve list
    EXPECT_EQ(getGenerateChance(7, 1), 0);  // no curve at all
    EXPECT_EQ(getGenerateChance(4, 1), 0);
    EXPECT_LT(getGenerateChance(5, 1), 0);
    EXPECT_EQ(getGenerateChance(6, 1), INT_MAX);
    EXPECT_EQ(getGenerateChance(8, 40), 150);  // only the first curve counts
}

TEST_F(ShapeGeneratorTest, TicketsSkipEntriesWithoutWeight) {
    useCatalogue(R"({"shapes": [{"cells": "1", "group": 3}, {"cells": "11", "group": 7}, {"cells": "111", "group": 4},
                                {"cells": "1111", "group": 5}, {"cells": "11111", "group": 1}],
                     "groups": {"1": [{"x": 2, "y": 0}], "3": [], "4": [{"x": 0, "y": 0}],
                                "5": [{"x": -1, "y": 0}]}})");
    FillData board;
    ShapeGenerator generator(&board, false, inputs(0, 1));
    const auto tickets = generator.collectTickets([](const ShapeItemConfig&) { return true; });
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].shape->cells, "11111");
    EXPECT_EQ(tickets[0].weight, 200);
    for (int draw = 0; draw < 50; ++draw) EXPECT_EQ(generator.randomShape()->cells, "11111");
    EXPECT_EQ(randomShapeFromTickets({}), nullptr);
    const ShapeItemConfig a{"1", 1};
    EXPECT_EQ(randomShapeFromTickets({{&a, 0}, {&a, -5}}), nullptr);
}

TEST_F(ShapeGeneratorTest, WeightedPickWalksTheRunningTotal) {
    const ShapeItemConfig a{"1", 1};
    const ShapeItemConfig b{"11", 2};
    const std::vector<Ticket> tickets{{&a, 1}, {&b, 3}};
    std::map<std::string, int> counts;
    for (int draw = 0; draw < 4000; ++draw) counts[randomShapeFromTickets(tickets)->cells]++;
    EXPECT_NEAR(counts["1"], 1000, 120);
    EXPECT_NEAR(counts["11"], 3000, 120);
    // The draw is 1..sum on the shared engine: the same seed gives the same picks.
    engine::Random::shared()->seed(7);
    Strings first;
    for (int draw = 0; draw < 20; ++draw) first.push_back(randomShapeFromTickets(tickets)->cells);
    engine::Random::shared()->seed(7);
    Strings second;
    for (int draw = 0; draw < 20; ++draw) second.push_back(randomShapeFromTickets(tickets)->cells);
    EXPECT_EQ(first, second);
}

TEST_F(ShapeGeneratorTest, ModeChoiceBoundaries) {
    struct Case {
        int blank;
        int score;
        int mode;
    };
    const Case cases[] = {
        {29, 0, ShapeGenerator::kNormal},    {71, 0, ShapeGenerator::kNormal}, {30, 1499, ShapeGenerator::kCombo},
        {70, 1499, ShapeGenerator::kCombo},  {50, 0, ShapeGenerator::kCombo},  {100, 1499, ShapeGenerator::kNormal},
        {29, 1499, ShapeGenerator::kNormal},
    };
    for (const auto& c : cases) {
        FillData board = boardWithBlanks(c.blank);
        ASSERT_EQ(board.getBlank(), c.blank);
        for (int run = 0; run < 20; ++run) {
            ShapeGenerator generator(&board, false, inputs(c.score, 5));
            EXPECT_EQ(generator.getMode(), c.mode) << "blank " << c.blank << " score " << c.score;
        }
    }
    FillData board = boardWithBlanks(50);
    EXPECT_EQ(ShapeGenerator(&board, true, inputs(0, 1)).getMode(), ShapeGenerator::kLucky);
}

TEST_F(ShapeGeneratorTest, ComboChanceAtTheFirstDealIsRuleOneX) {
    // ln 1 is 0: at deal 1 only rule1.x counts, however steep the slope.
    useCatalogue(R"({"shapes": [{"cells": "1", "group": 1}, {"cells": "11", "group": 2}],
                     "rule1": {"x": 100, "y": -1000}})");
    FillData board = boardWithBlanks(50);
    for (int run = 0; run < 50; ++run) {
        EXPECT_EQ(ShapeGenerator(&board, false, inputs(1500, 1)).getMode(), ShapeGenerator::kCombo);
        EXPECT_EQ(ShapeGenerator(&board, false, inputs(1500, 2)).getMode(), ShapeGenerator::kNormal);
    }
    useCatalogue(R"({"shapes": [{"cells": "1", "group": 1}, {"cells": "11", "group": 2}],
                     "rule1": {"x": 40, "y": 0}})");
    int combos = 0;
    for (int run = 0; run < 2000; ++run) combos += ShapeGenerator(&board, false, inputs(100000, 9)).getMode() == 3;
    EXPECT_NEAR(combos, 800, 80);
}

TEST_F(ShapeGeneratorTest, ValiditySetRules) {
    const ShapeItemConfig a1{"111", 2};
    const ShapeItemConfig a2{"1-1-1", 2};
    const ShapeItemConfig a3{"11-11", 2};
    const ShapeItemConfig b{"111-111-111", 9};
    const ShapeItemConfig b2{"111-111-111", 9};
    const ShapeItemConfig c{"1", 1};
    const ShapeItemConfig d{"11", 3};
    const ShapeItemConfig empty{"", 4};
    const ShapeItemConfig big{"11111", 5};
    struct Case {
        const char* name;
        std::vector<const ShapeItemConfig*> set;
        bool valid;
    };
    const Case cases[] = {
        {"two groups, nine blocks", {&a1, &a3, &d}, true},
        {"three of one group", {&a1, &a2, &a3}, false},
        {"two of group 9", {&b, &b2, &c}, false},
        {"one of group 9", {&b, &c, &d}, true},
        {"eight blocks", {&a1, &a2, &d}, false},
        {"empty cells", {&big, &b, &empty}, false},
        {"two entries", {&b, &big}, false},
        {"a missing entry", {&b, &big, nullptr}, false},
    };
    FillData board;
    ShapeGenerator generator(&board, false, inputs(0, 1));
    for (const auto& c : cases) EXPECT_EQ(generator.isValidShapes(c.set), c.valid) << c.name;

    ShapeGenerator lucky(&board, true, inputs(0, 1));
    EXPECT_TRUE(lucky.isValidShapes({&a1, &d, &c}));  // lucky sets need no nine blocks

    FillData full = board_test::fullBoard();
    ShapeGenerator stuck(&full, false, inputs(0, 1));
    EXPECT_FALSE(stuck.isValidShapes({&a1, &a3, &d}));
    full.empty(0);
    full.empty(1);
    EXPECT_TRUE(stuck.isValidShapes({&b, &big, &d}));  // the pair fits; one fitting piece is enough
}

TEST_F(ShapeGeneratorTest, NormalDealsFromTheShippedCatalogueAreValid) {
    std::mt19937 boards(99u);
    for (int deal = 0; deal < 300; ++deal) {
        FillData board;
        const int density = static_cast<int>(boards() % 80);
        for (int i = 0; i < 100; ++i) {
            if (static_cast<int>(boards() % 100) < density)
                board.fill(i, 1);
        }
        std::vector<int> rows;
        std::vector<int> columns;
        board.clearCompletedUnit(rows, columns);
        ShapeGenerator generator(&board, false, inputs(0, 1 + deal));
        const auto set = generator.generateNormalShapes();
        ASSERT_EQ(set.size(), 3u);
        const bool anyFits = std::any_of(
            set.begin(), set.end(), [&](const ShapeItemConfig* s) { return board.canPlaceShape(ShapeData(s->cells)); });
        if (!board.canPlaceShape(ShapeData("1")))
            continue;
        EXPECT_TRUE(anyFits);
        EXPECT_FALSE(set[0]->group == set[1]->group && set[1]->group == set[2]->group);
        EXPECT_LE(std::count_if(set.begin(), set.end(), [](const ShapeItemConfig* s) { return s->group == 9; }), 1);
        EXPECT_GE(getBlockCount(set[0]) + getBlockCount(set[1]) + getBlockCount(set[2]), 9);
    }
}

TEST_F(ShapeGeneratorTest, DealsAreRepeatableUnderASeed) {
    FillData normalBoard = boardWithBlanks(80);
    FillData comboBoard = boardWithBlanks(50);
    for (FillData* board : {&normalBoard, &comboBoard}) {
        engine::Random::shared()->seed(1234);
        engine::ProcessShuffleEngine::shared()->reset();
        const Strings first = ShapeGenerator(board, false, inputs(0, 3)).generateShapes();
        engine::Random::shared()->seed(1234);
        engine::ProcessShuffleEngine::shared()->reset();
        const Strings second = ShapeGenerator(board, false, inputs(0, 3)).generateShapes();
        EXPECT_EQ(first.size(), 3u);
        EXPECT_EQ(first, second);
    }
}

TEST_F(ShapeGeneratorTest, EmptyCatalogueDealsSingleCells) {
    FillData board = boardWithBlanks(50);
    for (const char* text : {"", R"({"shapes": []})", R"({"shapes": [{"cells": "11", "group": 2}]})"}) {
        SCOPED_TRACE(text);
        useCatalogue(text);
        for (int score : {0, 5000}) {  // combo, then normal mode
            logs().clear();
            ShapeGenerator generator(&board, false, inputs(score, 1));
            EXPECT_EQ(generator.generateShapes(), (Strings{"1", "1", "1"}));
            EXPECT_TRUE(logs().contains("ERROR"));
        }
    }
    // Entries whose group has no curve or a curve that weighs nothing cannot be drawn.
    useCatalogue(R"({"shapes": [{"cells": "11", "group": 2}, {"cells": "111", "group": 3}],
                     "groups": {"2": [{"x": 0, "y": 0}], "3": []}})");
    ShapeGenerator generator(&board, false, inputs(5000, 1));
    ASSERT_EQ(generator.getMode(), ShapeGenerator::kNormal);
    EXPECT_EQ(generator.generateShapes(), (Strings{"1", "1", "1"}));
}

TEST_F(ShapeGeneratorTest, NormalDealsFollowTheWeightsOfTheValidSets) {
    // Every draw of three is redrawn whole until it is valid, so an ordered set comes with probability
    // proportional to the product of its three weights among the valid sets. The entry of group 16 is only
    // for the combo search and is never drawn.
    useCatalogue(R"({"shapes": [{"cells": "1", "group": 1}, {"cells": "11", "group": 2}, {"cells": "1111", "group": 3},
                                {"cells": "111-111-111", "group": 9}, {"cells": "11111", "group": 16}],
                     "groups": {"1": [{"x": 3, "y": 0}], "2": [{"x": 2, "y": 0}], "3": [{"x": 1, "y": 0}],
                                "9": [{"x": 0.5, "y": 0}], "16": [{"x": 1, "y": 0}]}})");
    struct Entry {
        std::string cells;
        int group;
        int blocks;
        bool fits;
        double weight;
    };
    // Only the two top-left cells are free: the single cell and the pair fit, nothing bigger does.
    const Entry entries[] = {
        {"1", 1, 1, true, 300}, {"11", 2, 2, true, 200}, {"1111", 3, 4, false, 100}, {"111-111-111", 9, 9, false, 50}};
    FillData board = board_test::fullBoard();
    board.empty(0);
    board.empty(1);

    std::map<Strings, double> expected;
    double total = 0;
    for (const Entry& a : entries) {
        for (const Entry& b : entries) {
            for (const Entry& c : entries) {
                const bool oneGroup = a.group == b.group && b.group == c.group;
                const int largest = (a.group == 9) + (b.group == 9) + (c.group == 9);
                const bool valid =
                    !oneGroup && largest <= 1 && a.blocks + b.blocks + c.blocks >= 9 && (a.fits || b.fits || c.fits);
                if (!valid)
                    continue;
                const double weight = a.weight * b.weight * c.weight;
                expected[{a.cells, b.cells, c.cells}] = weight;
                total += weight;
            }
        }
    }

    constexpr int kDeals = 8000;
    std::map<Strings, int> seen;
    for (int deal = 0; deal < kDeals; ++deal) {
        ShapeGenerator generator(&board, false, inputs(0, 1));
        ASSERT_EQ(generator.getMode(), ShapeGenerator::kNormal);
        ++seen[generator.generateShapes()];
    }
    double chiSquare = 0;
    for (const auto& [set, weight] : expected) {
        const double count = kDeals * weight / total;
        const auto it = seen.find(set);
        const double observed = it == seen.end() ? 0 : it->second;
        chiSquare += (observed - count) * (observed - count) / count;
    }
    for (const auto& [set, count] : seen) {
        EXPECT_TRUE(expected.count(set)) << ::testing::PrintToString(set) << " is not a valid set, dealt " << count;
    }
    // Well above what chance gives with this many sets (about 5 standard deviations), far below a skewed deal.
    const double freedom = static_cast<double>(expected.size()) - 1;
    EXPECT_LT(chiSquare, freedom + 5 * std::sqrt(2 * freedom)) << expected.size() << " valid sets";

    // The single weighted picks of the other modes leave that entry out too.
    ShapeGenerator generator(&board, false, inputs(0, 1));
    for (int draw = 0; draw < 200; ++draw) EXPECT_LT(generator.randomShape()->group, 16);
}

TEST_F(ShapeGeneratorTest, NormalDealingEndsWhenNoSetIsValid) {
    // Only one group to draw from: every set is three of one group, so no draw is ever valid.
    useCatalogue(R"({"shapes": [{"cells": "111", "group": 2}, {"cells": "1-1-1", "group": 2}],
                     "groups": {"2": [{"x": 1, "y": 0}]}})");
    FillData board;
    ShapeGenerator generator(&board, false, inputs(0, 1));
    const Strings last = generator.generateShapes();
    EXPECT_EQ(last.size(), 3u);
    EXPECT_TRUE(logs().contains("no valid set after 1000 draws"));
    for (const auto& cells : last) EXPECT_TRUE(cells == "111" || cells == "1-1-1") << cells;

    // Nothing fits the board: the last draw would help no one, so the tray gets single cells.
    FillData full = board_test::fullBoard();
    useCatalogue(R"({"shapes": [{"cells": "111", "group": 2}, {"cells": "11-11", "group": 3}],
                     "groups": {"2": [{"x": 1, "y": 0}], "3": [{"x": 1, "y": 0}]}})");
    ShapeGenerator stuck(&full, false, inputs(0, 1));
    EXPECT_EQ(stuck.generateShapes(), (Strings{"1", "1", "1"}));
}

TEST_F(ShapeGeneratorTest, ComboSearchFindsTheHandComputedSet) {
    // Pass 1: the column of five in column 0 at rows 5..9 clears all five rows (score 0 − 0.8·4 − 5 → −8, the
    // first-lines counter of the previous row's trial carried into it); pass 2, on the empty board, the line of
    // ten clears itself (−10); pass 3 does the same for the third slot.
    useCatalogue(comboCatalogue({{"1", 1}, {kColumn5, 3}, {kLine10, 2}}));
    FillData board = comboFixtureBoard();
    ShapeGenerator generator(&board, false, inputs(0, 1, clockReading(0)));
    EXPECT_EQ(generator.getMode(), ShapeGenerator::kCombo);
    EXPECT_EQ(sorted(generator.generateShapes()), sorted({kColumn5, kLine10, kLine10}));
}

TEST_F(ShapeGeneratorTest, ComboBudgetDecidesTheThirdPass) {
    useCatalogue(comboCatalogue({{"1", 1}, {kColumn5, 3}, {kLine10, 2}}));
    FillData board = comboFixtureBoard();
    struct Case {
        std::int64_t elapsed;
        Strings expected;
    };
    // Without pass 3 the third slot keeps the second catalogue entry.
    const Case cases[] = {
        {0, {kColumn5, kLine10, kLine10}},
        {200'999'999, {kColumn5, kLine10, kLine10}},
        {201'000'000, {kColumn5, kColumn5, kLine10}},
        {5'000'000'000, {kColumn5, kColumn5, kLine10}},
    };
    for (const auto& c : cases) {
        ShapeGenerator generator(&board, false, inputs(0, 1, clockReading(c.elapsed)));
        EXPECT_EQ(sorted(cellsOf(generator.generateComboShapes())), sorted(c.expected)) << c.elapsed;
    }
}

TEST_F(ShapeGeneratorTest, ComboTiesKeepCatalogueOrder) {
    // The second form has an empty second row: the same mask, so it ties with the plain line everywhere.
    const std::string padded = std::string(kLine10) + "-0000000000";
    FillData board = comboFixtureBoard();
    useCatalogue(comboCatalogue({{"1", 1}, {kColumn5, 3}, {kLine10, 2}, {padded, 4}}));
    EXPECT_EQ(sorted(ShapeGenerator(&board, false, inputs(0, 1, clockReading(0))).generateShapes()),
              sorted({kColumn5, kLine10, kLine10}));
    useCatalogue(comboCatalogue({{"1", 1}, {kColumn5, 3}, {padded, 4}, {kLine10, 2}}));
    EXPECT_EQ(sorted(ShapeGenerator(&board, false, inputs(0, 1, clockReading(0))).generateShapes()),
              sorted({kColumn5, padded, padded}));
}

TEST_F(ShapeGeneratorTest, ComboWithoutAnyPlacementDealsThreeWeightedPicks) {
    useCatalogue(R"({"shapes": [{"cells": "1", "group": 1}, {"cells": "1-1", "group": 2}, {"cells": "11", "group": 4}],
                     "groups": {"1": [{"x": 0, "y": 0}], "2": [{"x": 1, "y": 0}], "4": [{"x": 1, "y": 0}]}})");
    // Only cell (0, 0) is free, and the single cell that would fit it is in group 1, which the search never
    // places; it also weighs nothing, so the fallback picks come from the other two entries.
    FillData board = board_test::fullBoard();
    board.empty(0);
    for (int run = 0; run < 20; ++run) {
        const auto set = ShapeGenerator(&board, false, inputs(0, 1)).generateComboShapes();
        ASSERT_EQ(set.size(), 3u);
        for (const auto* piece : set) {
            ASSERT_NE(piece, nullptr);
            EXPECT_NE(piece->cells, "1");
        }
    }
    // The same single cell outside group 1 is placed by the first pass and stays in the set.
    useCatalogue(R"({"shapes": [{"cells": "1", "group": 3}, {"cells": "1-1", "group": 2}, {"cells": "11", "group": 4}],
                     "groups": {"3": [{"x": 0, "y": 0}], "2": [{"x": 1, "y": 0}], "4": [{"x": 1, "y": 0}]}})");
    const auto cells = cellsOf(ShapeGenerator(&board, false, inputs(0, 1)).generateComboShapes());
    EXPECT_GE(std::count(cells.begin(), cells.end(), "1"), 1);
}

TEST_F(ShapeGeneratorTest, ComboOnTheShippedCatalogueDealsThreeCatalogueEntries) {
    std::mt19937 boards(5u);
    for (int deal = 0; deal < 40; ++deal) {
        FillData board;
        for (int i = 0; i < 100; ++i) {
            if (boards() % 2)
                board.fill(i, 1);
        }
        std::vector<int> rows;
        std::vector<int> columns;
        board.clearCompletedUnit(rows, columns);
        ShapeGenerator generator(&board, false, inputs(0, 1 + deal, clockReading(0)));
        const auto set = generator.generateComboShapes();
        ASSERT_EQ(set.size(), 3u);
        for (const auto* shape : set) {
            ASSERT_NE(shape, nullptr);
            EXPECT_NE(shape->group, 1);  // the second entry is no single cell, and the search never places one
        }
    }
}

// The combo search written out from its rules, sharing nothing with the generator but the board model's line
// tests: pass 1 tries every catalogue entry in the first slot of a trial set that starts as three times the second
// entry, and passes 2 and 3 fill the second and third slots on the board the best trial so far left behind.
class ReferenceComboSearch {
public:
    ReferenceComboSearch(const FillData& board, const std::vector<ShapeItemConfig>& catalogue)
        : m_board(board), m_catalogue(catalogue) {}

    /// The best trial set before it is shuffled; empty when no pass placed anything.
    std::vector<const ShapeItemConfig*> run(bool thirdPass) {
        m_bestScore = INT_MAX;
        std::vector<const ShapeItemConfig*> set(3, &m_catalogue[1]);
        Trial record;
        for (const ShapeItemConfig& entry : m_catalogue) {
            record.maxLines = 0;
            record.firstLines = 0;
            set[0] = &entry;
            record.board = m_board.getFillBit();
            search(set, record, 0, 1);
        }
        for (int slot = 1; slot < (thirdPass ? 3 : 2) && !m_best.empty(); ++slot) {
            record.board = m_bestBoard;
            m_bestScore = INT_MAX;
            m_lastScore = INT_MAX;
            set = m_best;
            for (const ShapeItemConfig& entry : m_catalogue) {
                record.maxLines = 0;
                record.firstLines = 0;
                set[static_cast<std::size_t>(slot)] = &entry;
                search(set, record, slot, slot + 1);
            }
        }
        return m_best;
    }

private:
    struct Trial {
        int maxLines = 0;
        int firstLines = 0;
        int cellCount = 0;
        BoardBits board;
    };

    // Exposed sides of filled cells, the board's own border counting as covered, less the rewards.
    static int edgeScore(const Trial& trial) {
        auto filled = [&](int x, int y) { return trial.board.testCell(x + 10 * y); };
        int edges = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                if (!filled(x, y))
                    continue;
                edges += (y > 0 && !filled(x, y - 1)) + (y < 9 && !filled(x, y + 1)) + (x > 0 && !filled(x - 1, y)) +
                         (x < 9 && !filled(x + 1, y));
            }
        }
        const float score = static_cast<float>(edges - trial.maxLines) - 0.8f * static_cast<float>(trial.firstLines) -
                            static_cast<float>(trial.cellCount);
        return static_cast<int>(score);
    }

    void search(std::vector<const ShapeItemConfig*> set, Trial& record, int depth, int endDepth) {
        if (depth >= endDepth) {
            const int score = edgeScore(record);
            if (score < m_bestScore) {
                m_bestScore = score;
                m_lastScore = score;
                m_best = set;
                m_bestBoard = record.board;
            }
            return;
        }
        if (m_sparseGuard == 3 && record.board.count() < 3) {
            m_sparseGuard = depth;
            return;
        }
        const ShapeItemConfig* entry = set[static_cast<std::size_t>(depth)];
        if (entry->group == 1)
            return;
        const ShapeData piece(entry->cells);
        record.cellCount = piece.getBlockCount();
        for (int x = 0; x <= 10 - piece.getWidth(); ++x) {
            for (int y = 0; y <= 10 - piece.getHeight(); ++y) {
                const BoardBits placed = piece.getShapeBit() >> (x + 10 * y);
                if ((placed & record.board).any())
                    continue;
                Trial trial = record;
                trial.board = trial.board | placed;
                const int lines = m_board.checkFillNum(trial.board);
                if (lines == 0) {
                    const long long score = edgeScore(trial);
                    if (m_lastScore - 5 < score && score < m_lastScore + 5)
                        continue;
                    m_lastScore = score;
                    search(set, trial, depth + 1, endDepth);
                    continue;
                }
                trial.board = m_board.clearFill(trial.board);
                if (depth == 0)
                    record.firstLines = lines;  // seen by the later positions of this entry, not by this one
                if (m_board.calculateShapeNoClearCount(trial.board, placed) == 0) {
                    record.maxLines = std::max(record.maxLines, lines);
                    search(set, trial, depth + 1, endDepth);
                    break;
                }
                search(set, trial, depth + 1, endDepth);
            }
        }
    }

    const FillData& m_board;
    const std::vector<ShapeItemConfig>& m_catalogue;
    BoardBits m_bestBoard;
    long long m_bestScore = INT_MAX;
    long long m_lastScore = 0;
    int m_sparseGuard = 3;
    std::vector<const ShapeItemConfig*> m_best;
};

TEST_F(ShapeGeneratorTest, ComboSearchFollowsItsRulesOnRandomBoards) {
    const auto& catalogue = ShapeConfig::shared()->getShapes();
    std::mt19937 boards(2026u);
    int compared = 0;
    for (int deal = 0; deal < 100; ++deal) {
        // Scattered cells, and a few rows or columns short of a gap, so that placements clear lines and whole
        // pieces vanish.
        FillData board;
        const int density = 20 + static_cast<int>(boards() % 40);
        for (int i = 0; i < 100; ++i) {
            if (static_cast<int>(boards() % 100) < density)
                board.fill(i, 1);
        }
        const int nearlyFull = 1 + static_cast<int>(boards() % 3);
        for (int line = 0; line < nearlyFull; ++line) {
            const bool row = boards() % 2 == 0;
            const int at = static_cast<int>(boards() % 10);
            const int gap = static_cast<int>(boards() % 8);
            const int gapLength = 1 + static_cast<int>(boards() % 3);
            for (int k = 0; k < 10; ++k) {
                const int cell = row ? k + 10 * at : at + 10 * k;
                if (k < gap || k >= gap + gapLength)
                    board.fill(cell, 1);
                else
                    board.empty(cell);
            }
        }
        std::vector<int> rows;
        std::vector<int> columns;
        board.clearCompletedUnit(rows, columns);
        for (bool thirdPass : {true, false}) {
            std::vector<const ShapeItemConfig*> expected = ReferenceComboSearch(board, catalogue).run(thirdPass);
            if (expected.size() < 3)
                continue;  // the fallback picks are tested on their own
            const auto elapsed = thirdPass ? 0 : ShapeGenerator::kComboBudgetNs + 1;
            ShapeGenerator generator(&board, false, inputs(0, 1 + deal, clockReading(elapsed)));
            if (generator.getMode() != ShapeGenerator::kCombo)
                break;
            engine::ProcessShuffleEngine::shared()->reset();
            const auto actual = generator.generateComboShapes();
            engine::ProcessShuffleEngine::shared()->reset();
            engine::ProcessShuffleEngine::shared()->shuffle(expected);
            EXPECT_EQ(actual, expected) << "deal " << deal << (thirdPass ? ", three passes: " : ", two passes: ")
                                        << ::testing::PrintToString(cellsOf(actual)) << " instead of "
                                        << ::testing::PrintToString(cellsOf(expected));
            ++compared;
        }
    }
    EXPECT_GE(compared, 100);
}

TEST_F(ShapeGeneratorTest, EdgeScoreCountsExposedSides) {
    FillData board;
    ShapeGenerator generator(&board, false, inputs(0, 1));
    const ParameterWeight weight = ShapeConfig::getEasyWeight();
    Parameter record;
    record.board = ShapeData("11").getShapeBit() >> 44;  // cells (4,4) and (5,4): 2 top, 2 bottom, 1 left, 1 right
    EXPECT_EQ(generator.calculateEdge(record, weight), 6);
    record.cellCount = 2;
    record.firstLines = 1;
    EXPECT_EQ(generator.calculateEdge(record, weight), 3);  // 6 − 0.8 − 2 = 3.2, truncated
    record.board = kTopRowMask | kLeftColumnMask;           // the board's own edges count as covered
    record.cellCount = 0;
    record.firstLines = 0;
    EXPECT_EQ(generator.calculateEdge(record, weight), 9 + 9);
}

TEST_F(ShapeGeneratorTest, LuckyDealsOnlyPiecesThatFit) {
    FillData board = boardFromRows({
        "##########",
        "#########.",
        "##########",
        "##########",
        "##########",
        "##########",
        "##########",
        "##########",
        "##########",
        "#########.",
    });
    ShapeGenerator generator(&board, true, inputs(0, 1));
    for (const auto& cells : generator.generateShapes()) EXPECT_TRUE(board.canPlaceShape(ShapeData(cells))) << cells;
}

}  // namespace
