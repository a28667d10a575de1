/*
 * Plays the tutorial scene with injected touches and stepped frames, and checks the board, the
 * logged events and the player's stored values. A test starts the scene, waits for the hand
 * because earlier touches select nothing in the first steps, then drags the single piece in slot 1
 * to a cell. A drop on the target raises the step number and logs a finish event, but the next
 * board is looked at only after time has been advanced. Finishing the third step or tapping skip
 * leads through a transition to the ordinary game.
 */
#include "game/classic/TutorialScene.h"

#include "app/YesNoConfirmDialog.h"
#include "engine/render/Sprite.h"
#include "framework/ui/documents/TransitionCustom.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/CoinManager.h"
#include "meta/LevelManager.h"
#include "tests/game/classic/GameSceneFixture.h"

namespace {

using classic_test::GameSceneTest;
using Rows = std::vector<std::string>;

// Strings are rows counted from y = 0 and characters are columns counted from x = 0, so the only
// gap in row 5 is (4, 5), which the one-block piece "1" fills.
const Rows kStep0 = {"..........", "..........", "..........", "..........", "..........",
                     "####.#####", "..........", "..........", "..........", ".........."};
// Piece "10-11-01" dropped at (4, 4) covers (4, 4), then (4, 5) and (5, 5), then (5, 6): exactly
// the cells missing from columns 4 and 5.
const Rows kStep1 = {"....##....", "....##....", "....##....", "....##....", ".....#....",
                     "..........", "....#.....", "....##....", "....##....", "....##...."};
// Piece "001-001-111" dropped at (3, 3) covers (5, 3), (5, 4) and (3, 5) to (5, 5). That completes
// rows 3 to 5 and columns 3 to 5 together, and every filled cell lies in one of those six lines.
const Rows kStep2 = {"...###....", "...###....", "...###....", "#####.####", "#####.####",
                     "###...####", "...###....", "...###....", "...###....", "...###...."};

class TutorialSceneTest : public GameSceneTest {
protected:
    // Returns null when the scene cannot be created, so callers assert on the result before using
    // it.
    TutorialScene* startTutorial() {
        auto* tutorial = zorvan::create<TutorialScene>();
        if (!tutorial)
            return nullptr;
        director()->replaceScene(tutorial);
        step();
        step();
        return tutorial;
    }
    /// Waits until the hand shows the way of the current step.
    bool waitForHand(TutorialScene* tutorial) {
        return stepUntil([tutorial] { return tutorial->getFinger() && tutorial->getFinger()->isVisible(); }, 3.0f);
    }
    static Rows rowsOf(GameScene* game) { return boardRows(game); }
    static Shape* piece(GameScene* game) { return game->getDrawer()->getShapeByIndex(1); }
};

TEST_F(TutorialSceneTest, ThreePreparedBoardsEachSolvedByItsPiece) {
    TutorialScene* tutorial = startTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(rowsOf(tutorial), kStep0);
    EXPECT_EQ(tutorial->getDrawer()->getShapeByIndex(0), nullptr);
    ASSERT_NE(piece(tutorial), nullptr);
    EXPECT_EQ(piece(tutorial)->getData().getRaw(), "1");
    EXPECT_EQ(tutorial->getDrawer()->getShapeByIndex(2), nullptr);
    ASSERT_TRUE(waitForHand(tutorial));
    dropPiece(tutorial, 1, 4, 5);
    EXPECT_EQ(tutorial->getStep(), 1);
    EXPECT_EQ(countEvent("Tutorial_finish_step_1"), 1);
    advance(0.9f);
    EXPECT_EQ(rowsOf(tutorial), kStep1);
    EXPECT_EQ(piece(tutorial)->getData().getRaw(), "10-11-01");
    ASSERT_TRUE(waitForHand(tutorial));
    dropPiece(tutorial, 1, 4, 4);
    EXPECT_EQ(tutorial->getStep(), 2);
    EXPECT_EQ(countEvent("Tutorial_finish_step_2"), 1);
    advance(0.9f);
    EXPECT_EQ(rowsOf(tutorial), kStep2);
    EXPECT_EQ(piece(tutorial)->getData().getRaw(), "001-001-111");
    // The third step takes a drop without the hand being awaited, so a fixed second stands in for
    // waitForHand here.
    advance(1.0f);
    dropPiece(tutorial, 1, 3, 3);
    EXPECT_EQ(tutorial->getStep(), 3);
    EXPECT_EQ(countEvent("Tutorial_finish_step_3"), 1);
    EXPECT_EQ(rowsOf(tutorial), Rows(10, "..........")) << "six lines cleared at once";

    // The drops scored for show only.
    EXPECT_EQ(tutorial->getScore(), 0);
    EXPECT_EQ(StateManager::shared()->getBestOfAllTime(), 0);
    EXPECT_EQ(LevelManager::shared()->getExp(), 0);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 50);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), 2);

    ASSERT_TRUE(stepUntil(
        [] { return dynamic_cast<zorvan::TransitionCustom*>(engine::Director::shared()->getRunningScene()); }, 2.0f));
    // TutorialScene is itself a GameScene, so the cast alone would also match the tutorial;
    // isTutorial tells the two apart.
    ASSERT_TRUE(stepUntil([] {
        auto* game = dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene());
        return game && !game->isTutorial();
    }));
}

TEST_F(TutorialSceneTest, EachStepAcceptsOnlyItsTargetAndReturnsThePieceOtherwise) {
    struct Case {
        int step;
        IVec2 at;
        bool accepted;
    };
    // Refusal does not depend on the cells being occupied: in step 1 the piece at (6, 0) would lie
    // on free cells only, as it would in step 2 at (0, 0) and (6, 6). The accepted drop comes last
    // for its step, because its finish event would otherwise be counted by the refused cases that
    // expect none.
    const Case cases[] = {
        {0, {3, 5}, false}, {0, {5, 5}, false}, {0, {4, 5}, true},  {1, {6, 0}, false}, {1, {4, 7}, false},
        {1, {4, 4}, true},  {2, {0, 0}, false}, {2, {6, 6}, false}, {2, {3, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " at " << c.at.x << "," << c.at.y);
        TutorialScene* tutorial = startTutorial();
        ASSERT_NE(tutorial, nullptr);
        if (c.step > 0) {
            // Jumps straight to the step under test, so a case does not depend on the earlier
            // steps being played.
            tutorial->showStep(c.step);
            advance(1.0f);
        }
        // Steps 0 and 1 must show the hand before the drop; for step 2 the wait may run out
        // without failing the case.
        ASSERT_TRUE(waitForHand(tutorial) || c.step >= 2);
        const Rows before = rowsOf(tutorial);
        dropPiece(tutorial, 1, c.at.x, c.at.y);
        EXPECT_EQ(tutorial->getStep(), c.accepted ? c.step + 1 : c.step);
        if (!c.accepted) {
            EXPECT_EQ(rowsOf(tutorial), before);
            // Gives the refused piece time to travel back before its slot is looked at.
            advance(0.5f);
            EXPECT_NE(piece(tutorial), nullptr) << "back in its slot";
            EXPECT_EQ(countEvent("Tutorial_finish_step_" + std::to_string(c.step + 1)), 0);
        }
    }
}

TEST_F(TutorialSceneTest, APieceOverTheHolderGoesBackToItsSlot) {
    TutorialScene* tutorial = startTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(waitForHand(tutorial));
    Shape* shape = piece(tutorial);
    const engine::Vec2 grab =
        shape->convertToWorldSpace({shape->getContentSize().width / 2, shape->getContentSize().height / 2});
    dispatcher()->injectTouchBegan(1, grab);
    advance(0.1f);
    const engine::Vec2 holder = tutorial->getDrawer()->getShapeWorldPosition(Drawer::kHolderIndex);
    // The finger moves by the distance from the piece's first block to the holder. With the block
    // at (100, 200) and the holder at (300, 260), that is (200, 60) from the grab point. The
    // block's position is read after the touch has begun, since a held piece no longer lies where
    // it did in its slot.
    const engine::Vec2 to = grab + (holder - shape->getBlockPositions()[0]);
    dispatcher()->injectTouchMoved(1, to);
    step();
    dispatcher()->injectTouchEnded(1, to);
    advance(0.5f);
    EXPECT_EQ(tutorial->getDrawer()->getHolder(), nullptr);
    EXPECT_EQ(piece(tutorial), shape);
    // An empty holder alone would not show that the attempt went uncounted.
    EXPECT_EQ(StateManager::shared()->getSavedData()->holderUseCount, 0);
    EXPECT_EQ(tutorial->getStep(), 0);
}

TEST_F(TutorialSceneTest, TouchesWaitForTheHandInTheFirstSteps) {
    TutorialScene* tutorial = startTutorial();
    ASSERT_NE(tutorial, nullptr);
    Shape* shape = piece(tutorial);
    const engine::Vec2 grab =
        shape->convertToWorldSpace({shape->getContentSize().width / 2, shape->getContentSize().height / 2});
    // The two touches lie on either side of the 0.6 s mark: about 0.3 s after the start, then
    // about 0.7 s.
    advance(0.3f);
    dispatcher()->injectTouchBegan(1, grab);
    EXPECT_EQ(tutorial->getSelectedShape(), nullptr) << "the hand is not shown during the first 0.6 s";
    // The ignored touch is ended too, so that the same touch id can begin again below.
    dispatcher()->injectTouchEnded(1, grab);
    advance(0.4f);
    dispatcher()->injectTouchBegan(1, grab);
    EXPECT_EQ(tutorial->getSelectedShape(), shape);
    dispatcher()->injectTouchEnded(1, grab);
    step();
}

TEST_F(TutorialSceneTest, SkipLeavesForTheClassicGameWithoutFurtherSteps) {
    TutorialScene* tutorial = startTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(waitForHand(tutorial));
    dropPiece(tutorial, 1, 4, 5);
    advance(1.5f);
    zorvan::FlatButton* skip = nullptr;
    for (engine::Node* child : tutorial->getChildren()) {
        // The button is recognised by its type among the scene's direct children; the text check
        // below confirms that it is the right one.
        if (auto* button = dynamic_cast<zorvan::FlatButton*>(child))
            skip = button;
    }
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->getText(), "SKIP");
    tapOn(skip);
    EXPECT_EQ(countEvent("Tutorial_skip"), 1);
    EXPECT_NE(dynamic_cast<zorvan::TransitionCustom*>(director()->getRunningScene()), nullptr) << "trans/fade_in";
    ASSERT_TRUE(stepUntil([] {
        auto* game = dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene());
        return game && !game->isTutorial();
    }));
    // Leaving in the middle of step 2 must not log it as finished, while the event of step 1 stays
    // counted once.
    EXPECT_EQ(countEvent("Tutorial_finish_step_2"), 0);
    EXPECT_EQ(countEvent("Tutorial_finish_step_1"), 1);
}

TEST_F(TutorialSceneTest, TheHeadUpDisplayIsHiddenAndTheBackKeyDoesNothing) {
    TutorialScene* tutorial = startTutorial();
    ASSERT_NE(tutorial, nullptr);
    for (const char* id : {"rotate_bg", "bg_top", "level_progress", "coinHud", "btn_task", "btn_spin", "progress_spin"})
        EXPECT_FALSE(zorvan::findChildById(tutorial, id)->isVisible()) << id;
    EXPECT_FALSE(tutorial->getDrawer()->isAutoDeal());
    EXPECT_FALSE(javaSide()->isBannerShown());
    dispatcher()->injectKeyReleased(static_cast<engine::KeyCode>(6));
    step();
    for (engine::Node* child : tutorial->getChildren()) EXPECT_EQ(dynamic_cast<YesNoConfirmDialog*>(child), nullptr);
    // Called directly because the rotate control is hidden: the method itself has to refuse the
    // mode.
    tutorial->toggleRotateMode();
    EXPECT_FALSE(tutorial->getDrawer()->isRotateMode());
}

}  // namespace
