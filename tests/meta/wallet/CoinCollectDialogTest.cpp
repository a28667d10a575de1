/*
 * Opens the spin coin dialog over a scene with a wheel button and checks what it answers, what it
 * pays and when it goes. The dialog reports the coin reward through its callback and leaves the
 * paying to its opener, while it credits the spin coins itself when they land on the wheel. Tests
 * call open(), which starts the clock, and run to 3.2 s before tapping, because the buttons are
 * not fully shown earlier. The results list keeps every answer, so a second one would be noticed.
 */
#include "meta/CoinCollectDialog.h"

#include "engine/render/Label.h"
#include "framework/platform/storage/Settings.h"
#include "meta/CoinManager.h"
#include "meta/LevelUpButton.h"
#include "services/AdManager.h"
#include "tests/meta/EconomyTest.h"

#include <vector>

namespace {

class CoinCollectDialogTest : public economy_testing::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The tests read the vibration count and the log lines of this object, and its videos
        // complete after a delay.
        desktop = useDesktopJavaSide();
        wheel = zorvan::make<zorvan::FlatButton>(scene(), std::string("common/btn_close.png"));
        // The dialog finds the target of the flight by this name; without such a button no spin
        // coin is credited.
        wheel->setName("btn_spin");
        wheel->setPosition(120, 1180);
    }

    static void setSpinCoins(int count) {
        CoinManager* wallet = CoinManager::shared();
        // Clearing first makes the count exact whatever an earlier row left behind.
        wallet->clearSpinCoin();
        wallet->add(VirtualItemType::SpinCoin, count, 0.0f);
    }
    static int spinCoins() { return CoinManager::shared()->getCount(VirtualItemType::SpinCoin); }

    /// The dialog on the scene, its results recorded; the clock starts with it.
    CoinCollectDialog* open(int reward = 4, int spins = 1) {
        auto* dialog = zorvan::create<CoinCollectDialog>(reward, spins);
        EXPECT_NE(dialog, nullptr);
        dialog->setCallback([this](int result) { results.push_back(result); });
        scene()->addChild(dialog, 500);
        // The reference outlives the dialog's removal from the scene, so its state can still be
        // read. A second open() lets go of the previous dialog.
        kept = dialog;
        startClock();
        return dialog;
    }
    // The search starts at the dialog, so a button of the same name elsewhere on the scene is not
    // hit.
    void tapClose() { tap(find("btn_close", kept.get())); }
    void tapBonus() { tap(kept->getBonusButton()); }

    host::DesktopFenwa* desktop = nullptr;
    engine::Node* wheel = nullptr;
    engine::RefPtr<CoinCollectDialog> kept;
    std::vector<int> results;
};

TEST_F(CoinCollectDialogTest, ClosingReportsTheRewardAndTheSpinCoinLandsOnTheWheel) {
    setSpinCoins(3);
    CoinCollectDialog* dialog = open();
    EXPECT_EQ(countEvent("coin_collect_show"), 1);
    runUntil(3.2f);
    tapClose();
    EXPECT_EQ(results, std::vector<int>{4});
    EXPECT_EQ(countEvent("coin_collect_clam"), 1);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 50) << "the opener pays the coins";
    // The clock starts again at the close, so the flight is timed from the tap: the spin coin is
    // still missing at 0.35 s and is there at 0.4 s.
    startClock();
    runUntil(0.4f - 0.05f);
    EXPECT_EQ(spinCoins(), 3);
    runUntil(0.4f);
    EXPECT_EQ(spinCoins(), 4);
    EXPECT_EQ(effectPlays(Sounds::kSpinCoinCollect), 1);
    EXPECT_EQ(desktop->getVibrationCount(), 1);
    runUntil(1.0f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The answer was given at the tap, and the end of the exit must not add another.
    EXPECT_EQ(results, std::vector<int>{4});
}

TEST_F(CoinCollectDialogTest, TheVideoOfItsPlacementPaysTwentyfoldAndOthersChangeNothing) {
    open();
    runUntil(3.2f);
    // Placement 21 is not the dialog's own, which is 25, so its reward must leave the dialog open
    // and silent.
    AdManager::shared()->showRewarded(21);  // the shop's video, finished while the dialog is up
    runUntil(5.0f);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(kept->isRunning());
    EXPECT_FALSE(kept->isDismissed());

    tapBonus();
    EXPECT_EQ(countEvent("coin_collect_RV_click"), 1);
    EXPECT_TRUE(logs().contains("[DesktopJava] showAd 25 coin_collect"));
    // The tap came at 5.0 s and the video takes 1.5 s, so it is over by 6.5 s. The answer is 4 x
    // 20 = 80.
    runUntil(6.6f);
    EXPECT_EQ(results, std::vector<int>{80});
    EXPECT_TRUE(kept->isDismissed());
}

TEST_F(CoinCollectDialogTest, AVideoThatCompletesAfterTheCloseIsNotPaid) {
    setSpinCoins(3);
    open();
    runUntil(3.2f);
    tapBonus();  // completes 1.5 s later
    // The video ends at 4.7 s. Closing at 4.5 s puts that moment inside the exit, which lasts
    // until 4.8 s, so the dialog still exists when the late reward arrives.
    runUntil(3.2f + 1.3f);
    tapClose();  // the exit runs 0.3 s: the video completes during it
    runUntil(6.0f);
    EXPECT_EQ(results, std::vector<int>{4});
    EXPECT_EQ(spinCoins(), 4);
}

TEST_F(CoinCollectDialogTest, TheWheelHoldsTenSpinCoinsAtMostAndStillAnswers) {
    struct Case {
        int held;
        int collected;
        int after;
    };
    // 9 + 3 would be 12 and stops at 10, a full wheel stays at 10, and 2 + 3 gives 5. The sound,
    // the vibration and the pulse come in all three rows.
    for (const Case c : {Case{9, 3, 10}, Case{10, 1, 10}, Case{2, 3, 5}}) {
        SCOPED_TRACE(c.held);
        setSpinCoins(c.held);
        // Both counts keep growing from row to row, so each row compares with its own start.
        const int sounds = effectPlays(Sounds::kSpinCoinCollect);
        const int vibrations = desktop->getVibrationCount();
        open(4, c.collected);
        kept->collectCoins();
        // The coin has landed at 0.4 s and the pulse of the button is still under way.
        runUntil(0.45f);
        EXPECT_EQ(spinCoins(), c.after);
        EXPECT_EQ(effectPlays(Sounds::kSpinCoinCollect), sounds + 1);
        EXPECT_EQ(desktop->getVibrationCount(), vibrations + 1);
        EXPECT_GT(wheel->getScale(), 1.0f) << "the wheel button pulses";
        runUntil(1.5f);
        EXPECT_FLOAT_EQ(wheel->getScale(), 1.0f);
    }
    Settings::set(Settings::kVibrateOn, false);
    const int vibrations = desktop->getVibrationCount();
    open();
    kept->collectCoins();
    runUntil(0.5f);
    EXPECT_EQ(desktop->getVibrationCount(), vibrations) << "no vibration while it is switched off";
}

TEST_F(CoinCollectDialogTest, WithoutTheWheelButtonTheDialogClosesAndNoSpinCoinIsCredited) {
    wheel->removeFromParent();
    CoinCollectDialog* dialog = open();
    runUntil(3.2f);
    tapClose();
    runUntil(4.5f);
    EXPECT_EQ(results, std::vector<int>{4});
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The missing target costs the player the spin coin but not the answer, and it must not keep
    // the dialog from closing.
    EXPECT_EQ(spinCoins(), 0);
}

TEST_F(CoinCollectDialogTest, TheButtonsComeInLateAndNothingButThemClosesTheDialog) {
    open();
    engine::Node* close = find("btn_close", kept.get());
    LevelUpButton* bonus = kept->getBonusButton();
    ASSERT_TRUE(close && bonus);
    EXPECT_EQ(bonus->getRow().multiplier->getString(), "x20");
    EXPECT_EQ(bonus->getRow().amount->getString(), "+80");
    // Every frame is checked, so a button that flashes up early is caught too. The bonus button
    // stays hidden until 1.8 s and the close button a second longer.
    while (now() < 1.8f - 1e-4f) {
        runUntil(now() + kFrame);
        EXPECT_EQ(bonus->getDisplayedOpacity(), 0) << now();
    }
    while (now() < 2.8f - 1e-4f) {
        runUntil(now() + kFrame);
        EXPECT_EQ(close->getDisplayedOpacity(), 0) << now();
    }
    runUntil(3.2f);
    EXPECT_EQ(bonus->getDisplayedOpacity(), 255);
    EXPECT_EQ(close->getDisplayedOpacity(), 255);

    // Neither the back key nor a tap beside the buttons counts as an answer, even with both
    // buttons in place.
    pressBack();
    tapAt({20, 20});
    runUntil(4.0f);
    EXPECT_FALSE(kept->isDismissed());
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(CoinCollectDialog::getCurrent(), kept.get());
}

}  // namespace
