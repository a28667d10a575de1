#include "game/classic/StateManager.h"

#include "engine/platform/FileUtils.h"
#include "game/board/FillData.h"
#include "game/board/RewardHelper.h"
#include "game/board/ShapeConfig.h"
#include "game/board/ShapeGenerator.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using testing_support::EngineTest;

class StateManagerTest : public EngineTest {
protected:
    void writeState(const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), "state"));
        StateManager::resetForTest();
    }
    void writeState(const json& document) { writeState(json::to_msgpack(document)); }
    SavedData& saved() { return *StateManager::shared()->getSavedData(); }
};

TEST_F(StateManagerTest, FirstStartHasTheDefaults) {
    EXPECT_EQ(saved().level, 1);
    EXPECT_EQ(saved().score, 0);
    EXPECT_EQ(saved().shapeRound, 1);
    EXPECT_EQ(saved().highScore, 0);
    EXPECT_FALSE(StateManager::shared()->hasSavedGame());
    EXPECT_FALSE(logs().contains("Invalid state file"));
}

TEST_F(StateManagerTest, LoadsTheSavedGame) {
    json document = {
        {"clv", 4},
        {"cexp", 70},
        {"hsc", 1234.9},
        {"csc", 880},
        {"shct", 12},
        {"hold", 2},
        {"rota", 1},
        {"resm", 3},
        {"cmb2", 5},
        {"cmb6", true},
        {"dur", 61.5},
        {"ldur", 30.0},
        {"ctnm", 1},
        {"rwcn", 6},
        {"fid", {true, false, 3, true}},
        {"dec", {1, 2.7, "x", 4}},
        {"shd", {{{"pos", 0}, {"dec", 3}, {"raw", "10-11-01"}}, {{"pos", 100}, {"raw", 5}}, 7, {{"pos", 2}}}}};
    writeState(document);
    const SavedData& data = saved();
    EXPECT_EQ(data.level, 4);
    EXPECT_EQ(data.exp, 70);
    EXPECT_EQ(data.highScore, 1234);
    EXPECT_EQ(data.score, 880);
    EXPECT_TRUE(StateManager::shared()->hasSavedGame());
    EXPECT_EQ(data.shapeRound, 12);
    EXPECT_EQ(data.comboCounts, (std::array<std::int32_t, 5>{5, 0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(data.duration, 61.5f);
    EXPECT_EQ(data.continueCount, 1);
    EXPECT_EQ(data.fillStates, (std::vector<bool>{true, false}));  // stops at the first non-boolean
    EXPECT_EQ(data.fillDecors, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(data.savedShapes.size(), 2u);  // stops at the element that is no map
    EXPECT_EQ(data.savedShapes[0].raw, "10-11-01");
    EXPECT_EQ(data.savedShapes[0].dec, 3);
    EXPECT_EQ(data.savedShapes[1].pos, 100);
    EXPECT_EQ(data.savedShapes[1].raw, "");
    EXPECT_EQ(RewardHelper::shared()->getCoinDialogCount(), 6);
}

TEST_F(StateManagerTest, BadFilesGiveTheDefaults) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool logged;
    };
    std::vector<std::uint8_t> trailing = json::to_msgpack(json{{"csc", 500}});
    trailing.push_back(0xc0);
    const Case cases[] = {
        {"trailing bytes", trailing, true},
        {"truncated", {0x81, 0xa3, 'c', 's'}, true},
        {"not a map", json::to_msgpack(json::array({1, 2})), false},
        {"wrong types", json::to_msgpack(json{{"csc", "500"}, {"shct", json::object()}, {"fid", 3}}), false},
        {"empty file", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs().clear();
        writeState(c.bytes);
        EXPECT_EQ(saved().score, 0);
        EXPECT_EQ(saved().shapeRound, 1);
        EXPECT_TRUE(saved().fillStates.empty());
        EXPECT_EQ(logs().contains("Invalid state file"), c.logged);
    }
}

TEST_F(StateManagerTest, GeneratorReadsTheSavedScoreAndDealCounter) {
    ShapeConfig::shared()->loadFromText(R"({"shapes": [{"cells": "1", "group": 1}, {"cells": "11", "group": 2}],
                                            "rule1": {"x": 100, "y": -1000}})");
    FillData board;
    for (int i = 0; i < 50; ++i) board.fill(i * 2, 1);  // 50 blanks, no full line
    writeState(json{{"csc", 2000}, {"shct", 1}});
    EXPECT_EQ(ShapeGenerator(&board, false).getMode(), ShapeGenerator::kCombo);
    writeState(json{{"csc", 2000}, {"shct", 2}});
    EXPECT_EQ(ShapeGenerator(&board, false).getMode(), ShapeGenerator::kNormal);
    writeState(json{{"csc", 1499}, {"shct", 2}});
    EXPECT_EQ(ShapeGenerator(&board, false).getMode(), ShapeGenerator::kCombo);
}

}  // namespace
