/*
 * Tests the saved game: reading and writing its MessagePack file, the fallback to defaults,
 * starting a new game, the counters and the rule that limits revives. Most tests write a "state"
 * file, drop the manager so that the next access loads it, and inspect the result. Saving collects
 * values from the level manager and the coin counter as well as the record itself, then writes on
 * the IO queue, so tests drain that queue before they look at the file. Two suites share the work,
 * the second adding remote settings and recorded events for the revive rule.
 */
#include "game/classic/StateManager.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/TaskPool.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "game/board/FillData.h"
#include "game/board/RewardHelper.h"
#include "game/board/ShapeConfig.h"
#include "game/board/ShapeGenerator.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "meta/LevelManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

namespace {

using nlohmann::json;
using testing_support::EngineTest;

class StateManagerTest : public EngineTest {
protected:
    void writeState(const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), "state"));
        // Drops the manager after the file is in place, so the next access loads these bytes.
        StateManager::resetForTest();
    }
    void writeState(const json& document) { writeState(json::to_msgpack(document)); }
    // Asks for the manager anew on each call. A reference kept across resetForTest() would point
    // into the dropped one.
    SavedData& saved() { return *StateManager::shared()->getSavedData(); }
    std::string stateBytes() const { return testing_support::readFileBytes(writableDir() / "state"); }
    json stateDocument() const {
        const std::string bytes = stateBytes();
        // Strict reading with exceptions off: trailing or damaged bytes give a discarded value
        // instead of a throw.
        return json::from_msgpack(bytes.begin(), bytes.end(), true, false);
    }
    static std::string hex(const std::string& text) {
        std::istringstream in(text);
        std::string bytes;
        // Reads numbers in base 16 separated by blanks, so "cc c8" becomes the two bytes 0xcc and
        // 0xc8.
        for (unsigned value = 0; in >> std::hex >> value;) bytes.push_back(static_cast<char>(value));
        return bytes;
    }
};

TEST_F(StateManagerTest, FirstStartHasTheDefaults) {
    EXPECT_EQ(saved().level, 1);
    EXPECT_EQ(saved().score, 0);
    EXPECT_EQ(saved().shapeRound, 1);
    EXPECT_EQ(saved().highScore, 0);
    EXPECT_FALSE(StateManager::shared()->hasSavedGame());
    // A missing file is a normal first start and is not logged, unlike an empty one.
    EXPECT_FALSE(logs().contains("Invalid state file"));
}

TEST_F(StateManagerTest, LoadsTheSavedGame) {
    // Mixes good values with wrong ones to show how far each is accepted. Fractions are cut, a
    // list ends at its first unsuitable element, and a field of the wrong type keeps its default.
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
    // Slots 0 to 4 hold the keys "cmb2" to "cmb6". The boolean in "cmb6" counts as 1.
    EXPECT_EQ(data.comboCounts, (std::array<std::int32_t, 5>{5, 0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(data.duration, 61.5f);
    EXPECT_EQ(data.continueCount, 1);
    EXPECT_EQ(data.fillStates, (std::vector<bool>{true, false}));  // stops at the first non-boolean
    // 2.7 is cut to 2; the text ends the list, so the 4 behind it is lost.
    EXPECT_EQ(data.fillDecors, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(data.savedShapes.size(), 2u);  // stops at the element that is no map
    EXPECT_EQ(data.savedShapes[0].raw, "10-11-01");
    EXPECT_EQ(data.savedShapes[0].dec, 3);
    EXPECT_EQ(data.savedShapes[1].pos, 100);
    // The number 5 is no valid "raw", so this shape keeps its default there and is not dropped.
    EXPECT_EQ(data.savedShapes[1].raw, "");
    // Loading also hands values on to the coin counter and the level manager, which other code
    // reads directly.
    EXPECT_EQ(RewardHelper::shared()->getCoinDialogCount(), 6);
    EXPECT_EQ(LevelManager::shared()->getLevel(), 4);
    EXPECT_EQ(LevelManager::shared()->getExp(), 70);
    EXPECT_FLOAT_EQ(LevelManager::shared()->getLevelUpPlayTime(), 30.0f);
}

TEST_F(StateManagerTest, WithoutAFileTheLevelManagerAndTheCoinCounterKeepTheirValues) {
    LevelManager::shared()->setLevel(6);
    RewardHelper::shared()->setCoinDialogCount(2);
    // The values are set before the manager is dropped, so a load that overwrote them with
    // defaults would show here.
    StateManager::resetForTest();
    EXPECT_EQ(saved().level, 1);
    EXPECT_EQ(LevelManager::shared()->getLevel(), 6);
    EXPECT_EQ(RewardHelper::shared()->getCoinDialogCount(), 2);
}

TEST_F(StateManagerTest, SaveWritesTheDocumentInItsExactEncoding) {
    // Level, experience and level time are taken from the level manager when saving, and the coin
    // count from its helper, so they are set there and not in the record.
    LevelManager::shared()->setLevel(3);
    LevelManager::shared()->setExp(45);
    LevelManager::shared()->setLevelUpPlayTime(3.0f);
    RewardHelper::shared()->setCoinDialogCount(4);
    SavedData& data = saved();
    data.highScore = 70000;
    data.score = 300;
    data.shapeRound = 2;
    data.holderUseCount = 1;
    data.resumeCount = 1;
    data.comboCounts = {1, 0, 0, 0, 200};
    data.duration = 12.5f;
    data.continueCount = 1;
    data.fillStates = {true, false};
    data.fillDecors = {5, 130};
    data.savedShapes = {{100, 2, "11"}};
    StateManager::shared()->saveData();
    engine::TaskPool::shared()->drainIO();

    // Keys stand in sorted order because the JSON object keeps them so. The header needs the
    // 16-bit form since the short one ends at 15 entries. Integers take the smallest form that
    // fits: 45 is one byte, 200 needs a prefix and one more, 300 two more, and 70000 four more
    // (0x00011170). Times are written as doubles although the record holds floats.
    const std::string expected = hex("de 00 14")                                     // a map of 20 keys
                                 + hex("a4 63 65 78 70 2d")                          // "cexp" 45
                                 + hex("a3 63 6c 76 03")                             // "clv" 3
                                 + hex("a4 63 6d 62 32 01")                          // "cmb2" 1
                                 + hex("a4 63 6d 62 33 00")                          // "cmb3" 0
                                 + hex("a4 63 6d 62 34 00")                          // "cmb4" 0
                                 + hex("a4 63 6d 62 35 00")                          // "cmb5" 0
                                 + hex("a4 63 6d 62 36 cc c8")                       // "cmb6" 200 as uint 8
                                 + hex("a3 63 73 63 cd 01 2c")                       // "csc" 300 as uint 16
                                 + hex("a4 63 74 6e 6d 01")                          // "ctnm" 1
                                 + hex("a3 64 65 63 92 05 cc 82")                    // "dec" [5, 130]
                                 + hex("a3 64 75 72 cb 40 29 00 00 00 00 00 00")     // "dur" 12.5 as float 64
                                 + hex("a3 66 69 64 92 c3 c2")                       // "fid" [true, false]
                                 + hex("a4 68 6f 6c 64 01")                          // "hold" 1
                                 + hex("a3 68 73 63 ce 00 01 11 70")                 // "hsc" 70000 as uint 32
                                 + hex("a4 6c 64 75 72 cb 40 08 00 00 00 00 00 00")  // "ldur" 3.0 as float 64
                                 + hex("a4 72 65 73 6d 01")                          // "resm" 1
                                 + hex("a4 72 6f 74 61 00")                          // "rota" 0
                                 + hex("a4 72 77 63 6e 04")                          // "rwcn" 4
                                 + hex("a4 73 68 63 74 02")                          // "shct" 2
                                 + hex("a3 73 68 64 91 83 a3 64 65 63 02 a3 70 6f 73 64 a3 72 61 77 a2 31 31");
    // "shd" [{"dec": 2, "pos": 100, "raw": "11"}]
    EXPECT_EQ(stateBytes(), expected);

    StateManager::resetForTest();  // what a load reads back, a save writes again unchanged
    StateManager::shared()->saveData();
    engine::TaskPool::shared()->drainIO();
    EXPECT_EQ(stateBytes(), expected);
}

TEST_F(StateManagerTest, TheJsonDocumentIsTheSavedMapWithoutTheCoinCounter) {
    writeState(json{{"csc", 880},
                    {"dur", 61.25},
                    {"fid", {true, false}},
                    {"dec", {1, 2}},
                    {"shd", {{{"pos", 0}, {"dec", 3}, {"raw", "10-11"}}}}});
    // Set to 3 so that the one key present in the file but absent from the JSON document has a
    // known value.
    RewardHelper::shared()->setCoinDialogCount(3);
    StateManager::shared()->saveData();
    engine::TaskPool::shared()->drainIO();
    json saved = stateDocument();
    ASSERT_EQ(saved.size(), 20u);
    EXPECT_EQ(saved["rwcn"], 3);
    // Removes the single difference, after which the remaining 19 keys have to match exactly.
    saved.erase("rwcn");
    EXPECT_EQ(StateManager::shared()->getSavedDataJson(), saved);
}

TEST_F(StateManagerTest, SavesRunOnTheIoQueueInCallOrder) {
    // Hold the IO worker, so a save that wrote on the calling thread would show at once.
    std::atomic<bool> release{false};
    engine::TaskPool::shared()->enqueueIO([&release] {
        // The wait ends by itself after 5000 rounds of 1 ms, so a failing test cannot block the
        // queue for good.
        for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    saved().score = 100;
    StateManager::shared()->saveData();
    saved().score = 200;
    StateManager::shared()->saveData();
    saved().score = 300;  // after the last save: the queued bytes are a copy
    EXPECT_FALSE(std::filesystem::exists(writableDir() / "state"));
    // Lets the worker go before draining; the drain also makes sure the task is done with the
    // local flag before it goes out of scope.
    release = true;
    engine::TaskPool::shared()->drainIO();
    // 200 shows both rules at once: 100 would mean the saves ran in the wrong order, and 300 that
    // the queued save read the record late.
    EXPECT_EQ(stateDocument()["csc"], 200);
}

TEST_F(StateManagerTest, AnInterruptedSaveLeavesThePreviousFileReadable) {
    saved().score = 100;
    saved().highScore = 900;
    StateManager::shared()->saveData();
    engine::TaskPool::shared()->drainIO();
    // The process "dies" between writing the temporary file and renaming it: the temporary stays behind.
    std::string leftBehind;
    // Moving the temporary file away leaves the following rename with nothing to move, so the
    // earlier file stays in place.
    engine::FileUtils::shared()->setBeforeRenameHookForTest([&leftBehind](const std::string& temp) {
        leftBehind = temp + "-left";
        std::filesystem::rename(temp, leftBehind);
    });
    saved().score = 0;
    saved().highScore = 0;
    StateManager::shared()->saveData();
    engine::TaskPool::shared()->drainIO();
    // The hook refers to a local string, so it is removed after the drain and before the test
    // ends.
    engine::FileUtils::shared()->setBeforeRenameHookForTest(nullptr);
    EXPECT_TRUE(std::filesystem::exists(leftBehind));

    // Clears what the broken save may have logged, so the last check concerns the reload alone.
    logs().clear();
    StateManager::resetForTest();
    EXPECT_EQ(saved().score, 100);
    EXPECT_EQ(saved().highScore, 900);
    EXPECT_FALSE(logs().contains("Invalid state file"));
}

TEST_F(StateManagerTest, ANewGameKeepsOnlyTheBestAndResetsTheLevel) {
    writeState(json{{"csc", 880},
                    {"hsc", 1500},
                    {"shct", 9},
                    {"clv", 4},
                    {"cexp", 70},
                    {"ldur", 30.0},
                    {"ctnm", 1},
                    {"cmb3", 2},
                    {"fid", {true, false}},
                    {"dec", {1, 2}},
                    {"shd", {{{"pos", 0}, {"dec", 3}, {"raw", "1"}}}}});
    // Resets the record and the level manager and saves without a separate saveData() call, so
    // draining the queue is enough to see the new file.
    StateManager::shared()->clearGameState();
    EXPECT_EQ(LevelManager::shared()->getLevel(), 1);
    EXPECT_EQ(LevelManager::shared()->getExp(), 0);
    engine::TaskPool::shared()->drainIO();
    const json file = stateDocument();
    EXPECT_EQ(file["fid"], json::array());
    EXPECT_EQ(file["dec"], json::array());
    EXPECT_EQ(file["shd"], json::array());
    EXPECT_EQ(file["clv"], 1);
    EXPECT_EQ(file["cexp"], 0);
    EXPECT_EQ(file["ldur"], 0.0);
    EXPECT_EQ(file["shct"], 1);
    EXPECT_EQ(file["csc"], 0);
    EXPECT_EQ(file["ctnm"], 0);
    EXPECT_EQ(file["cmb3"], 0);
    // The best score is the one value carried over from the old game.
    EXPECT_EQ(file["hsc"], 1500);
}

TEST_F(StateManagerTest, ReplacingTheRecordStartsAFreshGameAndAppliesTheDocument) {
    writeState(json{{"csc", 880}, {"hsc", 1500}, {"cmb2", 4}});
    // The old game is cleared first, which is why "cmb2" falls back to 0 and the best stays. Then
    // the document is applied; the text in "shct" is ignored and the fresh value 1 remains.
    StateManager::shared()->setSavedData(json{{"csc", 20}, {"shct", "x"}});
    EXPECT_EQ(saved().score, 20);
    EXPECT_EQ(saved().shapeRound, 1);
    EXPECT_EQ(saved().comboCounts[0], 0);
    EXPECT_EQ(saved().highScore, 1500);
    engine::TaskPool::shared()->drainIO();
    EXPECT_EQ(stateDocument()["csc"], 0) << "only the fresh game was saved";
}

TEST_F(StateManagerTest, CountersAndTheBest) {
    StateManager* store = StateManager::shared();
    // Only 2 to 6 lines have a slot, at index lines - 2. The single 2 lands in slot 0 and the two
    // 6s in slot 4, while 1, 7, 0 and -2 are ignored rather than moved to the nearest slot.
    for (int lines : {1, 2, 6, 6, 7, 0, -2}) store->increaseCombo(lines);
    EXPECT_EQ(saved().comboCounts, (std::array<std::int32_t, 5>{1, 0, 0, 0, 2}));
    store->increaseHolderUseCount();
    store->increaseRotateUseCount();
    store->increaseRotateUseCount();
    store->increaseResumeCount();
    store->increaseDuration(1.5f);
    store->increaseDuration(2.0f);
    EXPECT_EQ(saved().holderUseCount, 1);
    EXPECT_EQ(saved().rotateUseCount, 2);
    EXPECT_EQ(saved().resumeCount, 1);
    EXPECT_FLOAT_EQ(saved().duration, 3.5f);

    store->setBestOfAllTime(500);
    store->setBestOfAllTime(500);
    EXPECT_EQ(store->getBestOfAllTime(), 500);
    // The best only rises: a lower score leaves 500 standing, and 501 replaces it.
    store->setBestOfAllTime(499);
    EXPECT_EQ(store->getBestOfAllTime(), 500);
    store->setBestOfAllTime(501);
    EXPECT_EQ(store->getBestOfAllTime(), 501);
}

// Adds the desktop Java side, which supplies the remote settings, and a recorder for the events
// the revive rule sends.
class ReviveRuleTest : public StateManagerTest {
protected:
    void SetUp() override {
        StateManagerTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
    }
    static void setRemote(int reviveControl, int firstReviewControl) {
        host::DesktopFenwa::shared()->remoteConfig().set("revive_control", reviveControl);
        host::DesktopFenwa::shared()->remoteConfig().set("first_review_control", firstReviewControl);
    }

    testing_support::JavaSideRecorder java;
};

TEST_F(ReviveRuleTest, TooFewGamesOrUsedUpRevivesForbidARevive) {
    struct Case {
        int reviveControl, firstReviewControl, finished, revivesUsed;
        bool used;
    };
    // A revive is forbidden while fewer games are finished than firstReviewControl asks, so 4 of 5
    // blocks and 5 of 5 allows. It is also forbidden once the revives used reach reviveControl: 1
    // of 1 blocks, 1 of 2 does not, and a limit of 0 blocks from the start.
    const Case cases[] = {
        {1, 5, 4, 0, true}, {1, 5, 5, 0, false}, {1, 0, 0, 0, false},
        {1, 0, 0, 1, true}, {2, 0, 0, 1, false}, {0, 0, 9, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reviveControl << " " << c.firstReviewControl << " " << c.finished << " "
                                        << c.revivesUsed);
        setRemote(c.reviveControl, c.firstReviewControl);
        Settings::set(Settings::kFinishCount, c.finished);
        StateManager::resetForTest();  // the limits are read after the load
        // Set after the reset, because the load would replace it with the value from the file or
        // the default.
        saved().continueCount = c.revivesUsed;
        EXPECT_EQ(StateManager::shared()->isContinueUsed(), c.used);
    }
}

TEST_F(ReviveRuleTest, ARevivePaysIntoTheRuleAndIsReported) {
    setRemote(1, 0);
    Settings::set(Settings::kFinishCount, 4);
    StateManager* store = StateManager::shared();
    EXPECT_FALSE(store->isContinueUsed());
    // Raises the count to 1, which meets the limit of 1, and sends the event with the finished
    // games as text and the revive count as a number.
    store->setContinueUsed();
    EXPECT_TRUE(store->isContinueUsed());
    const auto events = java.callsOf("onFirebaseEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args, (std::vector<std::string>{"\"Game_revive_use\"", R"("{"finish":"4","time":1}")"}));

    setRemote(2, 0);  // a new game reads the limits again
    // Clearing the game reads the limit of 2 and sets the count back to 0, so one more revive
    // still leaves one.
    store->clearGameState();
    EXPECT_EQ(saved().continueCount, 0);
    store->setContinueUsed();
    EXPECT_FALSE(store->isContinueUsed());
}

TEST_F(StateManagerTest, BadFilesGiveTheDefaults) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool logged;
    };
    std::vector<std::uint8_t> trailing = json::to_msgpack(json{{"csc", 500}});
    trailing.push_back(0xc0);
    // Bytes that cannot be decoded are logged, and that includes an empty file. The truncated case
    // announces a three-letter key and ends after two. Valid MessagePack of the wrong shape falls
    // back to defaults without a log entry.
    const Case cases[] = {
        {"trailing bytes", trailing, true},
        {"truncated", {0x81, 0xa3, 'c', 's'}, true},
        {"not a map", json::to_msgpack(json::array({1, 2})), false},
        {"wrong types", json::to_msgpack(json{{"csc", "500"}, {"shct", json::object()}, {"fid", 3}}), false},
        {"empty file", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this an entry from an earlier case would satisfy the check for a later one.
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
    // The generator is given the board but neither score nor counter; it takes both from the saved
    // game, so the state is written before each one is built.
    writeState(json{{"csc", 2000}, {"shct", 1}});
    EXPECT_EQ(ShapeGenerator(&board, false).getMode(), ShapeGenerator::kCombo);
    // With the same score, going from deal 1 to deal 2 changes the mode, which shows that the
    // counter is read.
    writeState(json{{"csc", 2000}, {"shct", 2}});
    EXPECT_EQ(ShapeGenerator(&board, false).getMode(), ShapeGenerator::kNormal);
    // With the same deal, 1499 gives kCombo where 2000 gave kNormal, which shows that the score is
    // read too.
    writeState(json{{"csc", 1499}, {"shct", 2}});
    EXPECT_EQ(ShapeGenerator(&board, false).getMode(), ShapeGenerator::kCombo);
}

}  // namespace
