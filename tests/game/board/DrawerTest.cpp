/*
 * Exercises the tray that deals, holds, restores and revives pieces, together with the hints it
 * gives when nothing fits. The fixture builds a small scene around one Drawer, which reads the
 * test's board through a pointer and reports deals and stuck states to a counting listener. Tests
 * fill the slots with initStatus() or restoreShapes(), then place, park or turn pieces and advance
 * time so that animations and hint delays run. Changing the board does not by itself refresh the
 * tray; tests call updateAllShapeStatus() to have the fit judged again. The last fixture adds a
 * loopback server to inspect what the recorder sends.
 */
#include "game/board/Drawer.h"

#include "engine/platform/HttpClient.h"
#include "engine/render/Sprite.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/RewardHelper.h"
#include "game/board/ShapeCellSprite.h"
#include "game/classic/Recorder.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/game/board/BoardTestHelpers.h"
#include "tests/game/board/BoardUiFixture.h"
#include "tests/support/LoopbackServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <set>
#include <thread>

namespace {

using engine::Vec2;
using nlohmann::json;

// Counts the tray's notifications, so tests can prove that one came exactly once or not at all.
struct RecordingStatus : DrawerStatusListener {
    int disabled = 0;
    int dealt = 0;
    void onAllShapeDisabled() override { ++disabled; }
    void onNewShapeGenerated() override { ++dealt; }
};

/// Every cell filled but for a gap of three in a row on the bottom line: "111" fits, "1-1-1" does not.
FillData boardWithARowGap() {
    std::vector<std::string> rows(10, "##########");
    // Columns 3 to 5 of the last row are the free cells. A 2x2 piece fits nowhere, turned or not.
    rows[9] = "###...####";
    return board_test::boardFromRows(rows);
}

class DrawerTest : public board_test::BoardUiTest {
protected:
    void SetUp() override {
        BoardUiTest::SetUp();
        root = engine::Node::create();
        scene()->addChild(root);
        frame = engine::Sprite::createWithSpriteFrameName("blocks/block_shadow.png");
        // The drawer is handed just the parent node, yet it shows and hides this frame and the
        // strip below, so their names must stay as they are.
        frame->setName("holder_frame_bg");
        // Frame and strip start hidden, so a test that finds them visible knows the drawer did it.
        frame->setVisible(false);
        root->addChild(frame);
        strip = engine::Node::create();
        strip->setName("holder_drag");
        // Width 10 is replaced when the hint appears, while the height of 40 must survive.
        strip->setContentSize({10, 40});
        strip->setVisible(false);
        root->addChild(strip);
        drawer = zorvan::make<Drawer>(root, 70);
        drawer->setBoard(&board);
        drawer->setListener(&status);
    }
    /// Lands a piece as the scene does: it moves onto the board and tells the tray when it arrives.
    void place(Shape* piece) {
        piece->placeTo(Vec2(0, 300), nullptr);
        // The tray learns of the placement when the move ends, so slots and deal counts are right
        // only after this wait.
        advance(0.2f);
    }
    // Counts the pieces that are still children of the tray, including those already out of their
    // slots and shrinking away. It can therefore exceed the number of filled slots.
    [[nodiscard]] int pieces() const {
        int count = 0;
        for (engine::Node* child : drawer->getChildren()) count += dynamic_cast<Shape*>(child) ? 1 : 0;
        return count;
    }

    FillData board;
    RecordingStatus status;
    engine::Node* root = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Node* strip = nullptr;
    Drawer* drawer = nullptr;
};

TEST_F(DrawerTest, SlotsAndHolderStandAtTheirPlaces) {
    // Slots are 180 apart: -268, -88 and 92. The holder has its own place, and kNoIndex gives a
    // point two steps left of slot 0, clear of all slots.
    EXPECT_EQ(drawer->getShapePosition(0), Vec2(-268, 0));
    EXPECT_EQ(drawer->getShapePosition(2), Vec2(92, 0));
    EXPECT_EQ(drawer->getShapePosition(Drawer::kHolderIndex), Vec2(270, 2));
    EXPECT_EQ(drawer->getShapePosition(Drawer::kNoIndex), Vec2(-628, 0));
    drawer->initStatus();
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(drawer->getSlot(k), nullptr);
        EXPECT_EQ(drawer->getSlot(k)->getPosition(), drawer->getShapePosition(k));
        EXPECT_EQ(drawer->getSlot(k)->getHomePosition(), drawer->getShapePosition(k));
        EXPECT_EQ(drawer->getShapeByPos(drawer->getShapeWorldPosition(k)), drawer->getSlot(k));
    }
    // A piece the tray does not own must be ignored by its move and placement handlers, leaving
    // holder and slots untouched.
    auto* foreign = zorvan::make<Shape>(scene(), std::string("1"), 70, 1);
    EXPECT_EQ(drawer->getShapeIndex(foreign), Drawer::kNoIndex);
    drawer->onShapeMovedToHolder(foreign);  // touches no place
    drawer->onShapePlaced(foreign);
    EXPECT_EQ(drawer->getHolder(), nullptr);
    EXPECT_EQ(drawer->getAllShapes().size(), 3u);
}

TEST_F(DrawerTest, TheFirstDealCountsAndEveryPieceGetsAnotherColour) {
    // The count is already 1 before anything is dealt, and each deal then adds one.
    EXPECT_EQ(drawer->getDealCount(), 1);
    drawer->initStatus();
    EXPECT_EQ(drawer->getDealCount(), 2);
    EXPECT_EQ(status.dealt, 1);
    std::set<int> decors;
    for (Shape* piece : drawer->getAllShapes()) decors.insert(piece->getDecor());
    // A set drops duplicates, so three entries mean three different colours.
    EXPECT_EQ(decors.size(), 3u);
}

TEST_F(DrawerTest, TheThirdPlacementDealsAndAHolderPlacementNeverDoes) {
    drawer->initStatus();
    Shape* parked = drawer->getSlot(0);
    // Parking empties slot 0 without a deal, because slots 1 and 2 are still filled.
    parked->moveToHolder();
    EXPECT_EQ(drawer->getHolder(), parked);
    EXPECT_EQ(parked->getHomePosition(), Vec2(270, 2));
    place(drawer->getSlot(1));
    EXPECT_EQ(status.dealt, 1);
    place(drawer->getSlot(2));  // the last slot empties: a new set
    EXPECT_EQ(status.dealt, 2);
    // Three, although a fourth piece is parked: the holder is not part of this count.
    EXPECT_EQ(drawer->getShapeCount(), 3);

    // With automatic dealing off, the slots can be emptied and stay empty, which the holder check
    // below needs.
    drawer->setAutoDeal(false);
    for (int k = 0; k < 3; ++k) place(drawer->getSlot(k));
    EXPECT_TRUE(drawer->isEmpty());
    place(drawer->getHolder());  // empty slots, yet the holder piece deals nothing
    EXPECT_EQ(drawer->getHolder(), nullptr);
    EXPECT_TRUE(drawer->isEmpty());
    EXPECT_EQ(status.dealt, 2);
}

TEST_F(DrawerTest, ParkingTheLastSlotPieceDealsEvenWithAutoDealOff) {
    drawer->setAutoDeal(false);
    drawer->initStatus();
    place(drawer->getSlot(0));
    place(drawer->getSlot(1));
    EXPECT_EQ(status.dealt, 1);
    // Moving to the holder empties the last slot too. Unlike a placement, it deals a new set
    // regardless of the setting.
    drawer->getSlot(2)->moveToHolder();
    EXPECT_EQ(status.dealt, 2);
    EXPECT_EQ(drawer->getShapeCount(), 3);
    EXPECT_NE(drawer->getHolder(), nullptr);
}

TEST_F(DrawerTest, OneUnfitPieceAndAFreeHolderShowTheHolderHintInsteadOfAGameOver) {
    board = board_test::fullBoard();
    // On a full board this piece cannot fit, but the free holder still leaves the player a move.
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, "11"}});
    drawer->updateAllShapeStatus();
    EXPECT_FALSE(drawer->getSlot(0)->isEnabled());
    ASSERT_NE(drawer->getHintFinger(), nullptr);
    EXPECT_EQ(drawer->getHintFinger()->getLocalZOrder(), 499);
    // The hint waits 5 s: still hidden at 4.9 s, shown at 5.1 s.
    advance(4.9f);
    EXPECT_FALSE(drawer->getHintFinger()->isVisible());
    EXPECT_FALSE(frame->isVisible());
    advance(0.2f);
    EXPECT_TRUE(drawer->getHintFinger()->isVisible());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(status.disabled, 0);
    EXPECT_FALSE(drawer->isAllDisabled());

    // With an unfit piece in the holder too, the game is over.
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, "11"}, {100, 2, "1"}});
    drawer->updateAllShapeStatus();
    EXPECT_EQ(status.disabled, 1);
    EXPECT_TRUE(drawer->isAllDisabled());
    EXPECT_EQ(drawer->getHintFinger(), nullptr);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(DrawerTest, TheHolderStripSpansFromTheLastPieceToTheHolder) {
    board = board_test::fullBoard();
    struct Case {
        int slot;
        float width;
    };
    // The width is the distance from slot to holder less 95. For slot 0 that is 270 - (-268) - 95
    // = 443, and each slot further right takes off 180.
    for (const Case c : {Case{0, 443.0f}, Case{1, 263.0f}, Case{2, 83.0f}}) {
        drawer->restoreShapes(std::vector<ShapeSaveData>{{c.slot, 1, "11"}});
        drawer->updateAllShapeStatus();
        advance(5.1f);
        EXPECT_NEAR(strip->getContentSize().width, c.width, 0.05f) << c.slot;
        EXPECT_EQ(strip->getContentSize().height, 40.0f);
        // The strip begins at the piece's world x, so its start moves with the slot while its end
        // stays put.
        EXPECT_EQ(strip->getPositionX(), drawer->getShapeWorldPosition(c.slot).x);
    }
}

TEST_F(DrawerTest, InRotateModeAPieceThatFitsAfterATurnGetsTheRotateHintInsteadOfAGameOver) {
    board = boardWithARowGap();
    for (bool rotateMode : {true, false}) {
        SCOPED_TRACE(rotateMode);
        // Both rounds share one fixture, so counts and holder are reset before each.
        status = RecordingStatus();
        drawer->emptyHolder();
        // Turned, "1-1-1" becomes "111" and fills the gap of three. The 2x2 piece occupies the
        // holder, so parking is no way out and the rotate hint is all that remains.
        drawer->restoreShapes(std::vector<ShapeSaveData>{{1, 1, "1-1-1"}, {100, 2, "11-11"}});
        // Toggled after restoring, so the pieces already in the tray must take on the mode as
        // well, as slot 1 is checked for below.
        if (drawer->isRotateMode() != rotateMode)
            drawer->toggleRotateMode();
        drawer->updateAllShapeStatus();
        if (rotateMode) {
            EXPECT_EQ(status.disabled, 0);
            EXPECT_EQ(drawer->getRotateHintSlot(), 1);
            ASSERT_NE(drawer->getHintFinger(), nullptr);
            advance(3.1f);
            EXPECT_TRUE(drawer->getHintFinger()->isVisible());
            // This is slot 1's place, -268 + 180. The finger points at the piece to turn, not at
            // the holder.
            EXPECT_EQ(drawer->getHintFinger()->getPosition(), Vec2(-88, 0));
            EXPECT_EQ(drawer->getHintFinger()->getLocalZOrder(), 500);
            EXPECT_TRUE(drawer->getSlot(1)->isRotateMode());
        } else {
            // Without turning, neither piece fits and the holder is taken. The check asks for at
            // least one report, not an exact number.
            EXPECT_GE(status.disabled, 1);
        }
    }
}

TEST_F(DrawerTest, ATurnedPieceIsSavedAsDealtAndComesBackWithoutItsCoin) {
    RewardHelper::shared()->setCount(10);
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 3, "100-111"}});
    Shape* piece = drawer->getSlot(0);
    ASSERT_EQ(piece->getSpecialDecor(), 100);
    drawer->toggleRotateMode();
    piece->rotateShape();
    ASSERT_TRUE(piece->isRotated());
    // Saved data carries position, colour and the string as dealt. It has no field for the turn,
    // so the turn is lost on restoring.
    const std::vector<ShapeSaveData> saved = drawer->getShapeSaveData();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].pos, 0);
    EXPECT_EQ(saved[0].dec, 3);
    EXPECT_EQ(saved[0].raw, "100-111");

    drawer->restoreShapes(saved);
    Shape* back = drawer->getSlot(0);
    ASSERT_NE(back, nullptr);
    // Restoring builds a new piece, so pointers taken before it must not be used for the slot's
    // content.
    EXPECT_NE(back, piece);
    EXPECT_FALSE(back->isRotated());
    EXPECT_EQ(back->getDecor(), 3);
    // The same piece carried the mark 100 after the first restore. The test leaves the reward
    // count alone, yet the mark does not come back.
    EXPECT_EQ(back->getSpecialDecor(), 0);
}

TEST_F(DrawerTest, RestoringKeepsToThreeSlotsAndSoundPieces) {
    // Pieces fill the slots from the left, and entries after the third piece are dropped.
    drawer->restoreShapes(json::array({"1", "11", json::array(), "111", "1111", "11111"}));
    ASSERT_NE(drawer->getSlot(2), nullptr);
    EXPECT_EQ(drawer->getSlot(0)->getData().getRaw(), "1");
    EXPECT_EQ(drawer->getSlot(1)->getData().getRaw(), "11");
    EXPECT_EQ(drawer->getSlot(2)->getData().getRaw(), "111");  // the empty array used no slot
    EXPECT_EQ(pieces(), 3);

    drawer->restoreShapes(json::array({"", "1"}));
    EXPECT_EQ(drawer->getSlot(0), nullptr);
    EXPECT_NE(drawer->getSlot(1), nullptr);

    // Slot 2 is named twice and the first entry wins, so it holds "11" and not "111". Position 7
    // is neither a slot nor the holder and is skipped.
    drawer->restoreShapes(std::vector<ShapeSaveData>{
        {0, 1, "1-111"}, {1, 2, "11-"}, {2, 3, "11"}, {2, 4, "111"}, {7, 1, "1"}, {100, 1, ""}});
    EXPECT_EQ(drawer->getSlot(0), nullptr);  // uneven rows
    EXPECT_EQ(drawer->getSlot(1), nullptr);  // a trailing separator
    ASSERT_NE(drawer->getSlot(2), nullptr);
    EXPECT_EQ(drawer->getSlot(2)->getData().getRaw(), "11");
    EXPECT_EQ(drawer->getHolder(), nullptr);
    // Counting children as well shows that rejected entries leave no stray piece in the tray.
    EXPECT_EQ(pieces(), 1);
    EXPECT_TRUE(logs().contains("is not a piece"));
}

TEST_F(DrawerTest, TheReviveSetReplacesEveryPieceWithSingleBlocksThatKeepTheirSlotsCoins) {
    RewardHelper::shared()->setCount(10);
    // Slot 1 is left empty and the holder filled, to show that a revive fills all three slots and
    // clears the holder.
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, "11"}, {2, 2, "111"}, {100, 3, "1"}});
    ASSERT_EQ(drawer->getSlot(0)->getSpecialDecor(), 100);
    ASSERT_EQ(drawer->getSlot(2)->getSpecialDecor(), 0);
    Shape* old = drawer->getSlot(0);
    // Forgets earlier sounds, so the last check counts just those of the revive.
    engine::AudioEngine::recording()->clear();
    drawer->reviveGenerateShapes();
    EXPECT_EQ(drawer->getHolder(), nullptr);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(drawer->getSlot(k), nullptr);
        EXPECT_EQ(drawer->getSlot(k)->getData().getRaw(), "1");
        // The new blocks are in their slots at once but start at scale 0 and grow afterwards.
        EXPECT_EQ(drawer->getSlot(k)->getScale(), 0.0f);
    }
    // The old piece is still shrinking here, but a touch at its place must no longer find any
    // piece.
    EXPECT_EQ(drawer->getShapeByPos(old->convertToWorldSpace(Vec2::ZERO)), nullptr);
    advance(0.25f);
    EXPECT_EQ(pieces(), 3);  // the old ones have shrunk away
    EXPECT_EQ(drawer->getSlot(0)->getSpecialDecor(), 100);
    EXPECT_EQ(drawer->getSlot(1)->getSpecialDecor(), 0);
    EXPECT_EQ(drawer->getSlot(2)->getSpecialDecor(), 0);
    EXPECT_NE(drawer->getSlot(0)->getChildByName("clipping"), nullptr);
    advance(1.5f);
    for (int k = 0; k < 3; ++k) {
        // At rest a piece is scaled so that a cell of 70 measures 29, a scale of about 0.414.
        EXPECT_NEAR(drawer->getSlot(k)->getScale(), 29.0f / 70.0f, 1e-5f);
        EXPECT_EQ(drawer->getSlot(k)->getPosition(), drawer->getShapePosition(k));
    }
    EXPECT_EQ(board_test::plays(Sounds::kDropBlock), 0);  // each dropped back once, silently
}

TEST_F(DrawerTest, ClearShapesShrinksEveryPieceAwayAndEmptiesAtOnce) {
    drawer->initStatus();
    drawer->getSlot(0)->moveToHolder();
    drawer->clearShapes();
    EXPECT_TRUE(drawer->isEmpty());
    EXPECT_EQ(drawer->getHolder(), nullptr);
    // One piece from the holder and two from the slots are still shrinking, though the tray
    // already counts as empty.
    EXPECT_EQ(pieces(), 3);
    advance(0.15f);
    EXPECT_EQ(pieces(), 0);
}

TEST_F(DrawerTest, ATrayWhosePiecesCannotBeMadeDoesNotDealForever) {
    auto* broken = zorvan::make<Drawer>(root, 0);  // no piece of cell size 0 can be made
    broken->setListener(&status);
    broken->initStatus();
    EXPECT_TRUE(broken->isEmpty());
    // The failed deal is announced once and followed by one report that nothing can be played. An
    // empty tray that kept dealing would never return from initStatus().
    EXPECT_EQ(status.dealt, 1);
    EXPECT_EQ(status.disabled, 1);
}

TEST_F(DrawerTest, AStuckTrayKeepsOneHiddenFingerAcrossUpdatesAndDropsItOnceAPieceFits) {
    board = board_test::fullBoard();
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, "11"}});
    // Counts the sprites among the tray's children instead of asking for the current finger, so a
    // leftover from an earlier update would show up.
    auto fingers = [this] {
        int count = 0;
        for (engine::Node* child : drawer->getChildren()) count += dynamic_cast<engine::Sprite*>(child) ? 1 : 0;
        return count;
    };
    for (int update = 0; update < 3; ++update) {
        drawer->updateAllShapeStatus();
        advance(1.0f);
    }
    EXPECT_EQ(fingers(), 1);
    EXPECT_FALSE(drawer->getHintFinger()->isVisible());  // each update starts the 5 s wait again
    // Together with the last second of the loop this makes 5.1 s since the final update.
    advance(4.1f);
    EXPECT_TRUE(drawer->getHintFinger()->isVisible());
    // The drawer points at this object, so assigning to it empties the board the drawer sees
    // without another setBoard().
    board = FillData();
    drawer->updateAllShapeStatus();
    EXPECT_EQ(fingers(), 0);
    EXPECT_EQ(drawer->getHintFinger(), nullptr);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(strip->isVisible());
}

// Runs the tray with the recorder's requests going to a local server. The recorder and the HTTP
// client outlive a single test, so both are shut down in TearDown().
class DrawerRecorderTest : public DrawerTest {
protected:
    void SetUp() override {
        DrawerTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        useGameServer(server.baseUrl());
        server.on("POST", "/api/recorder", testing_support::LoopbackServer::Reply::with(200, "{}"));
    }
    void TearDown() override {
        // The client stops before the server member is destroyed, so no request can outlast the
        // server it talks to.
        engine::HttpClient::shutdownIfRunning();
        Recorder::turnOff();
        DrawerTest::TearDown();
    }
    testing_support::LoopbackServer server;
};

TEST_F(DrawerRecorderTest, EveryDealIsRecordedWithItsCellsStrings) {
    // Recording has to be on before the deal, or the deal would leave no entry.
    Recorder::turnOn();
    drawer->initStatus();
    Recorder::report();
    // The report arrives over a real connection, so the test waits for it before reading the body.
    // The assertion also guards front() against an empty list.
    ASSERT_TRUE(server.waitForRequests(1));
    const json report = json::from_msgpack(server.requests().front().body);
    ASSERT_EQ(report["data"].size(), 1u);
    const json& action = report["data"][0];
    EXPECT_EQ(action["action"], 6);
    json expected = json::array();
    // The recorded parameters must list the pieces' strings in slot order, from left to right.
    for (int k = 0; k < 3; ++k) expected.push_back(drawer->getSlot(k)->getData().getRaw());
    EXPECT_EQ(action["params"], expected);
}

}  // namespace
