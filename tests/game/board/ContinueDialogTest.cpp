/*
 * Drives the revive offer from opening to removal and checks its price, its ways out and the
 * pieces it displays. Each test opens the offer over a tray through open(), whose callback appends
 * to results: 1 stands for a revive, 0 for a close, and a one-entry list proves that the answer
 * came once. Time has to be advanced before a button is tapped, since the coin button ignores a
 * tap 1 s after opening and takes it at 2.5 s. Wallet, saved game and ad manager are shared
 * singletons, so tests set them up before they open the offer.
 */
#include "game/board/ContinueDialog.h"

#include "engine/render/Label.h"
#include "game/board/Drawer.h"
#include "game/board/RewardHelper.h"
#include "game/classic/StateManager.h"
#include "meta/CoinManager.h"
#include "services/AdManager.h"
#include "tests/game/board/DialogFixture.h"

namespace {

using engine::Vec2;

class ContinueDialogTest : public board_test::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Cell size 70 is also what shown() uses to tell the tray's previews from the single
        // blocks of size 50.
        drawer = zorvan::make<Drawer>(scene(), 70);
        drawer->setBoard(&board);
    }
    ContinueDialog* open() {
        auto* dialog = zorvan::show<ContinueDialog>(drawer);
        EXPECT_NE(dialog, nullptr);
        if (dialog)
            dialog->setCallback([this](int result) { results.push_back(result); });
        // This reference keeps the dialog alive after it leaves the scene, so tests can still read
        // its parent, position and results.
        kept = dialog;
        return dialog;
    }
    /// The pieces the offer shows in "bg_shape": previews (cell size 70) and single blocks (50).
    std::vector<Shape*> shown(ContinueDialog* dialog, int cellSize) {
        std::vector<Shape*> pieces;
        engine::Node* holder = zorvan::findChildById(dialog->getContent(), "bg_shape");
        for (engine::Node* child : holder->getChildren()) {
            auto* piece = dynamic_cast<Shape*>(child);
            if (piece && piece->getCellSize() == cellSize)
                pieces.push_back(piece);
        }
        return pieces;
    }
    // Gives the middle of "bg_shape" in that node's own coordinates, the space in which its child
    // pieces are positioned.
    static engine::Vec2 center(engine::Node* dialog) {
        engine::Node* holder = zorvan::findChildById(dialog, "bg_shape");
        return {holder->getContentSize().width / 2, holder->getContentSize().height / 2};
    }

    FillData board;
    Drawer* drawer = nullptr;
    std::vector<int> results;
    engine::RefPtr<ContinueDialog> kept;
};

TEST_F(ContinueDialogTest, ThePriceGrowsByTwentyWithEveryReviveOfTheGame) {
    for (const auto& [revives, price] : {std::pair{0, "60"}, std::pair{1, "80"}, std::pair{2, "100"}}) {
        // The price follows the saved count: 60 + 20 * revives, so 2 revives give 100. The count
        // must be set before opening.
        StateManager::shared()->getSavedData()->continueCount = revives;
        ContinueDialog* dialog = open();
        ASSERT_NE(button(dialog, "btn_coin")->getLabel(), nullptr);
        EXPECT_EQ(button(dialog, "btn_coin")->getLabel()->getString(), price);
        EXPECT_EQ(dialog->getBgOpacity(), 205);
        // Takes this offer off the scene before the next round opens another one.
        dialog->removeFromParent();
    }
    EXPECT_EQ(events("Ad_revive_show"), 3);
}

TEST_F(ContinueDialogTest, PayingRevivesOnceTheCoinButtonMayBeTouched) {
    CoinManager::shared()->add(VirtualItemType::Coins, 150, 0);  // 200 in all
    ContinueDialog* dialog = open();
    advance(1.0f);
    tap(button(dialog, "btn_coin"));  // the enter animation has not shown it yet
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 200);
    // Brings the total to 2.5 s after opening, when the same tap counts.
    advance(1.5f);
    tap(button(dialog, "btn_coin"));
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 140);
    // One click event after two taps: the early tap was not even logged.
    EXPECT_EQ(events("Revive_coin_click"), 1);
    dialog->onRewardReceived(9);  // a late reward counts no more
    EXPECT_EQ(results, std::vector<int>{1});

    // It leaves by shrinking and fading.
    advance(0.1f);
    EXPECT_LT(dialog->getContent()->getScale(), 1.0f);
    EXPECT_LT(dialog->getOpacity(), 205);
    advance(0.3f);
    // About 0.4 s after the payment the dialog has removed itself from the scene.
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(ContinueDialogTest, ACoinShortageOpensTheShopAndKeepsTheOffer) {
    ContinueDialog* dialog = open();  // the starting 50 coins are short of 60
    advance(2.5f);
    tap(button(dialog, "btn_coin"));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(shops(), 1);
    EXPECT_EQ(dialog->getParent(), scene());
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 50);
    // The click is logged even though the payment did not go through.
    EXPECT_EQ(events("Revive_coin_click"), 1);
}

TEST_F(ContinueDialogTest, AWatchedVideoRevivesAndOtherPlacementsOrUnfinishedVideosDoNot) {
    ContinueDialog* dialog = open();
    advance(2.5f);
    // Videos for other placements run to completion here, yet must not revive. The offer's own
    // placement is 9, as the close test uses it.
    for (int placement : {10, 15}) {
        AdManager::shared()->showRewarded(placement);
        // A simulated video needs 0.5 s to start and 1 s to finish, so 1.6 s sees it through.
        advance(1.6f);
    }
    host::DesktopFenwa::shared()->setRewardOutcome(host::DesktopFenwa::RewardOutcome::CloseEarly);
    tap(button(dialog, "btn_ad"));
    advance(1.6f);
    host::DesktopFenwa::shared()->setRewardOutcome(host::DesktopFenwa::RewardOutcome::Fail);
    tap(button(dialog, "btn_ad"));
    advance(1.6f);
    EXPECT_TRUE(results.empty());
    // A closed or failed video leaves the offer open, which is why the same button can be tapped
    // again below.
    EXPECT_FALSE(dialog->isDismissed());

    host::DesktopFenwa::shared()->setRewardOutcome(host::DesktopFenwa::RewardOutcome::Complete);
    tap(button(dialog, "btn_ad"));
    advance(1.6f);
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(ContinueDialogTest, ClosingAndThenTheVideoRewardReportOnlyClosedAndSlideLeft) {
    ContinueDialog* dialog = open();
    advance(2.5f);
    const float x = dialog->getContent()->getPositionX();
    tap(button(dialog, "btn_close"));
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_TRUE(dialog->isSlideOut());
    dialog->onRewardReceived(9);  // a reward while it slides away
    // The reward is tried by both routes: the direct call above and a real video, which ends about
    // 1.5 s later, long after the slide.
    AdManager::shared()->showRewarded(9);
    advance(0.15f);
    EXPECT_LT(dialog->getContent()->getPositionX(), x - 100.0f);
    // An unchanged scale tells this exit from the shrinking one that follows a payment.
    EXPECT_EQ(dialog->getContent()->getScale(), 1.0f);
    advance(0.2f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_NEAR(dialog->getContent()->getPositionX(), x - 750.0f, 0.5f);
    advance(1.5f);  // and one that completes after the offer has gone
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(events("Revive_close_click"), 1);
}

TEST_F(ContinueDialogTest, PreviewsShowTheTraysPiecesGreyedAboveTheReviveBlocks) {
    RewardHelper::shared()->setCount(10);
    // Slot 1 stays empty, so the previews must close ranks instead of leaving a hole in the
    // middle.
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, "11-10"}, {2, 2, "111"}});
    ASSERT_EQ(drawer->getSlot(0)->getSpecialDecor(), 100);
    drawer->getSlot(2)->setRotateMode(true);
    // Turns the tray's piece before the offer opens, to show that its preview ignores the turn.
    drawer->getSlot(2)->rotateShape();
    ContinueDialog* dialog = open();
    const Vec2 middle = center(dialog);

    const std::vector<Shape*> previews = shown(dialog, 70);
    ASSERT_EQ(previews.size(), 2u);
    // Previews stand 175 apart and are centred as a group: two of them lie at -87.5 and +87.5, a
    // single one at 0.
    EXPECT_EQ(previews[0]->getPosition(), middle + Vec2(-87.5f, 56));
    EXPECT_EQ(previews[1]->getPosition(), middle + Vec2(87.5f, 56));
    EXPECT_EQ(previews[0]->getData().getRaw(), "11-10");
    EXPECT_FALSE(previews[1]->isRotated());  // as dealt
    EXPECT_EQ(previews[0]->getSpecialDecor(), 100);
    EXPECT_EQ(previews[1]->getSpecialDecor(), 0);
    for (const Shape* preview : previews) EXPECT_FALSE(preview->isEnabled());

    const std::vector<Shape*> singles = shown(dialog, 50);
    ASSERT_EQ(singles.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // The three blocks use the same spacing of 175, at x offsets -175, 0 and 175, below the
        // middle.
        EXPECT_EQ(singles[k]->getPosition(), middle + Vec2(175.0f * static_cast<float>(k - 1), -98)) << k;
        EXPECT_EQ(singles[k]->getData().getRaw(), "1");
    }
    EXPECT_EQ(singles[0]->getSpecialDecor(), 100);  // the same slot as the coin piece
    EXPECT_EQ(singles[1]->getSpecialDecor(), 0);
    EXPECT_EQ(singles[2]->getSpecialDecor(), 0);

    dialog->removeFromParent();
    // The piece comes from slot 1, and its lone preview is centred.
    drawer->restoreShapes(std::vector<ShapeSaveData>{{1, 1, "1"}});
    ContinueDialog* one = open();
    ASSERT_EQ(shown(one, 70).size(), 1u);
    EXPECT_EQ(shown(one, 70)[0]->getPosition(), center(one) + Vec2(0, 56));
}

}  // namespace
