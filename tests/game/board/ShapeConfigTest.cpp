/*
 * Checks how the shared ShapeConfig catalogue is read from JSON and what remains of it when the
 * text is faulty or absent. Most tests pass a document to loadFromText() on that one shared object
 * and then read back shapes, group curves and rules, so each load has to replace what the one
 * before it left. The first test instead checks the shipped data itself, and the last two change
 * what is on the search path and reset the singleton to force a new load. Log output counts as
 * part of the result, since an empty catalogue must be reported.
 */
#include "game/board/ShapeConfig.h"

#include "engine/platform/FileUtils.h"
#include "game/board/ShapeData.h"
#include "tests/support/EngineTest.h"

#include <set>

namespace {

using testing_support::EngineTest;

class ShapeConfigTest : public EngineTest {
protected:
    // Asks shared() on every call instead of keeping the pointer, so a call after resetForTest()
    // sees the newly loaded catalogue.
    ShapeConfig* config() { return ShapeConfig::shared(); }
};

TEST_F(ShapeConfigTest, ShippedCatalogueIsSound) {
    auto* catalogue = config();
    const auto& shapes = catalogue->getShapes();
    ASSERT_GE(shapes.size(), 2u);
    EXPECT_NE(shapes[1].group, 1);  // the combo search's trial set starts from the second entry
    std::set<std::string> cells;
    std::set<int> singleCellGroups;
    for (const auto& entry : shapes) {
        SCOPED_TRACE(entry.cells);
        EXPECT_TRUE(ShapeData::isValidCells(entry.cells));
        EXPECT_TRUE(cells.insert(entry.cells).second) << "listed twice";
        // Groups from 16 up may lack a curve: the generator tests show that such entries are left
        // out of weighted draws and serve the combo search only.
        if (entry.group < 16) {
            ASSERT_FALSE(catalogue->getGroupConfig(entry.group).empty()) << "group " << entry.group << " has no curve";
        }
        if (entry.cells == "1")
            singleCellGroups.insert(entry.group);
    }
    // Fails both when the single cell is in some other group and when the catalogue has none at
    // all. The combo search skips group 1, so this keeps single cells out of its placements.
    EXPECT_EQ(singleCellGroups, std::set<int>{1});
    for (const char* piece :
         {"1",        "11",          "1-1",         "111",         "1-1-1",       "1111",    "1-1-1-1",
          "11111",    "1-1-1-1-1",   "11-11",       "111-111-111", "11-10",       "11-01",   "01-11",
          "10-11",    "111-100-100", "111-001-001", "001-001-111", "100-100-111", "111-010", "010-111",
          "01-11-01", "10-11-10",    "011-110",     "10-11-01",    "110-011",     "01-11-10"}) {
        EXPECT_EQ(cells.count(piece), 1u) << piece;
    }
    // Only the largest piece lives in group 9, where a set may hold one at most.
    for (const auto& entry : shapes) {
        if (entry.group == 9) {
            EXPECT_EQ(entry.cells, "111-111-111");
        }
    }
    EXPECT_GT(catalogue->getRule1().x, 0.0f);
    EXPECT_FALSE(logs().contains("[ShapeConfig]"));
}

TEST_F(ShapeConfigTest, ReadsEveryPartOfTheDocument) {
    // The faulty entries still take a slot, which keeps later indices in step with the document:
    // {"group": 4} gets empty cells, and the bare 7 gets empty cells and group 0. A group of 1.9
    // is cut to 1.
    config()->loadFromText(R"({
        "shapes": [{"cells": "10-11-01", "group": 3}, {"cells": "1", "group": 1.9}, {"group": 4}, 7, {"cells": "11"}],
        "groups": {"3": [{"x": 0.5, "y": 0.1, "z": 9}, {"x": 7, "y": 7, "z": 7}], "1": [{"x": 2}]},
        "rule1": {"x": 30, "y": -2.5},
        "rule2": {"x": 1, "y": 2},
        "extra": true
    })");
    const auto& shapes = config()->getShapes();
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(shapes[0].cells, "10-11-01");
    EXPECT_EQ(shapes[0].group, 3);
    EXPECT_EQ(shapes[1].group, 1);
    EXPECT_EQ(shapes[2].cells, "");
    EXPECT_EQ(shapes[3].group, 0);
    EXPECT_EQ(shapes[4].cells, "11");
    EXPECT_EQ(shapes[4].group, 0);  // no "group": group 0
    const auto& curves = config()->getGroupConfig(3);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_FLOAT_EQ(curves.front().x, 0.5f);
    EXPECT_FLOAT_EQ(curves.front().y, 0.1f);
    EXPECT_FLOAT_EQ(curves.front().z, 9.0f);
    // The only point of group 1 gives just x, so y falls back to 0.
    EXPECT_FLOAT_EQ(config()->getGroupConfig(1).front().y, 0.0f);
    EXPECT_TRUE(config()->getGroupConfig(5).empty());
    EXPECT_FLOAT_EQ(config()->getRule1().x, 30.0f);
    EXPECT_FLOAT_EQ(config()->getRule1().y, -2.5f);
    EXPECT_FLOAT_EQ(config()->getRule2().y, 2.0f);
}

TEST_F(ShapeConfigTest, BadCataloguesKeepWhatCameBeforeTheFault) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t shapes;
        std::size_t groups;
        float rule1x;
        bool loudlyEmpty;
    };
    // Sections are read in the order shapes, groups, rule1, and a section of the wrong type ends
    // the reading there. With "2": 3 among the groups, group 1 is kept while group 3 and rule1 are
    // lost, hence 1 shape, 1 group and x = 0. A field of the wrong type is milder: it takes its
    // default and reading goes on. A syntax error leaves nothing, not even the entry completed
    // before it.
    const Case cases[] = {
        {"shapes is an object", R"({"shapes": {"cells": "1"}, "groups": {"1": [{"x": 1}]}, "rule1": {"x": 5}})", 0, 0,
         0.0f, true},
        {"groups is an array", R"({"shapes": [{"cells": "1", "group": 1}], "groups": [1], "rule1": {"x": 5}})", 1, 0,
         0.0f, false},
        {"a group is no list", R"({"shapes": [{"cells": "1"}], "groups": {"1": [{"x": 1}], "2": 3, "3": []},
           "rule1": {"x": 5}})",
         1, 1, 0.0f, false},
        {"wrong field types", R"({"shapes": [{"cells": 123, "group": "2"}], "rule1": {"x": "5", "y": 1}})", 1, 0, 0.0f,
         false},
        {"parse error", R"({"shapes": [{"cells": "1", "group": 1}, )", 0, 0, 0.0f, true},
        {"empty text", "", 0, 0, 0.0f, true},
        {"not an object", "[1, 2, 3]", 0, 0, 0.0f, true},
        {"huge numbers", R"({"shapes": [{"cells": "1", "group": 1e300}], "rule1": {"x": -1e300}})", 1, 0,
         -3.4028235e38f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a "holds no shapes" message from an earlier case would satisfy or spoil
        // the check for this one.
        logs().clear();
        config()->loadFromText(c.text);
        EXPECT_EQ(config()->getShapes().size(), c.shapes);
        EXPECT_EQ(config()->getGroups().size(), c.groups);
        EXPECT_FLOAT_EQ(config()->getRule1().x, c.rule1x);
        EXPECT_EQ(logs().contains("holds no shapes"), c.loudlyEmpty);
    }
    config()->loadFromText(R"({"shapes": [{"cells": 123}, {"cells": "1"}]})");
    EXPECT_EQ(config()->getShapes()[0].cells, "");
    EXPECT_EQ(config()->getShapes()[0].group, 0);
    config()->loadFromText(R"({"shapes": [{"cells": "1", "group": 1e300}, {"cells": "1", "group": -7.9}]})");
    // 1e300 does not fit an int and is clamped to the largest one, while -7.9 below is cut towards
    // zero to -7 and not rounded down to -8.
    EXPECT_EQ(config()->getShapes()[0].group, 2147483647);
    EXPECT_EQ(config()->getShapes()[1].group, -7);
}

TEST_F(ShapeConfigTest, BlankLimitsAndEasyWeights) {
    // Both ends of 30 to 70 lie outside the easy range. The generator's mode choice turns at the
    // same counts: 30 and 70 blanks can give a combo deal, 29 and 71 give a normal one.
    EXPECT_TRUE(ShapeConfig::isEasyBlankLimit(29));
    EXPECT_FALSE(ShapeConfig::isEasyBlankLimit(30));
    EXPECT_FALSE(ShapeConfig::isEasyBlankLimit(70));
    EXPECT_TRUE(ShapeConfig::isEasyBlankLimit(71));
    const ParameterWeight weight = ShapeConfig::getEasyWeight();
    EXPECT_FLOAT_EQ(weight.allClearWeight, 1000.0f);
    EXPECT_FLOAT_EQ(weight.firstLinesWeight, 0.8f);
    EXPECT_FLOAT_EQ(weight.cellCountWeight, 1.0f);
    EXPECT_FALSE(weight.clearingOnly);
    EXPECT_EQ(weight.scale, 1);
}

TEST_F(ShapeConfigTest, MissingAssetLeavesAnEmptyCatalogueAndSaysSo) {
    // Both paths must point at the directory without a catalogue before the reset, or the new load
    // would find the shipped file again.
    engine::FileUtils::shared()->setAssetRoot(writableDir().string());
    engine::FileUtils::shared()->setSearchPaths({writableDir().string()});
    ShapeConfig::resetForTest();
    EXPECT_TRUE(config()->getShapes().empty());
    EXPECT_TRUE(logs().contains("holds no shapes"));
}

TEST_F(ShapeConfigTest, UnreadableAssetLeavesAnEmptyCatalogueAndSaysSo) {
    // The writable directory is searched before the assets.
    ASSERT_TRUE(engine::FileUtils::shared()->createDirectory("config"));
    // The array and the object are never closed, so the file is found but does not parse. That is
    // why this test expects two messages, one for the syntax and one for the empty result.
    ASSERT_TRUE(engine::FileUtils::shared()->writeStringToFile("{\"shapes\": [", "config/shape_config.json"));
    ShapeConfig::resetForTest();
    EXPECT_TRUE(config()->getShapes().empty());
    EXPECT_TRUE(logs().contains("not valid JSON"));
    EXPECT_TRUE(logs().contains("holds no shapes"));
}

}  // namespace
