/*
 * Follows a won prize from its dialog through the closing animation into the wallet, and checks
 * that it is credited once and at the right moment. The dialog closes on a tap or by itself at 1.5
 * s, reports to its callback as the close begins, and credits the prize about 0.54 s later. Tests
 * therefore advance time in small steps around those moments and compare the balance with one read
 * beforehand. Dialogs and counters that leave the scene are held by a reference while they are
 * still inspected.
 */
#include "meta/RewardCollectDialog.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "meta/CoinHud.h"
#include "meta/CoinManager.h"
#include "meta/RewardFlight.h"
#include "tests/meta/RewardFixture.h"
#include "tests/support/StandinArt.h"

namespace {

class RewardCollectDialogTest : public reward_test::RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        useArt({"res/main.plist", "res/dialog.plist"}, false);
    }
    RewardCollectDialog* open(VirtualItemType type, int count) {
        auto* dialog = zorvan::show<RewardCollectDialog>(RewardItem{type, count, 0});
        EXPECT_NE(dialog, nullptr);
        // Set before time advances, so the report made at the start of the close is not missed.
        dialog->setCallback([this](int result) { reports.push_back(result); });
        return dialog;
    }
    static int count(VirtualItemType type) { return CoinManager::shared()->getCount(type); }
    /// The temporary counters on the scene (the dialog's own ones are not named "coinHud" by the scene).
    int countersOnScene() {
        int counters = 0;
        // A matching cast adds 1 and a failed one adds 0; just the scene's direct children are
        // looked at, so counters nested in a dialog do not count.
        for (engine::Node* child : scene()->getChildren()) counters += dynamic_cast<CoinHud*>(child) != nullptr;
        return counters;
    }

    std::vector<int> reports;
};

TEST_F(RewardCollectDialogTest, WaitingOrTappingCreditsTheSameAmountOnce) {
    struct Case {
        const char* name;
        float tapAt;  // < 0: no tap, the dialog closes at 1.5 s
    };
    for (const Case& c : {Case{"waited", -1.0f}, Case{"tapped", 0.3f}}) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Read anew for each case, because the second one starts with the 40 coins of the first
        // already in the wallet.
        const int before = count(VirtualItemType::Coins);
        RewardCollectDialog* dialog = open(VirtualItemType::Coins, 40);
        engine::RefPtr<RewardCollectDialog> keep(dialog);
        if (c.tapAt >= 0) {
            advance(c.tapAt);
            tapAt({375, 667});
        } else {
            advance(1.5f);
        }
        ASSERT_TRUE(dialog->isDismissed());
        EXPECT_EQ(reports, std::vector<int>{0});
        advance(0.5f);
        EXPECT_EQ(count(VirtualItemType::Coins), before) << "not before 0.54 s into the close";
        // Brings the close to 0.6 s, just past the credit at 0.54 s.
        advance(0.1f);
        EXPECT_EQ(count(VirtualItemType::Coins), before + 40);
        // A long wait in which a second credit or a second report would show up.
        advance(3.0f);
        EXPECT_EQ(count(VirtualItemType::Coins), before + 40);
        EXPECT_EQ(reports, std::vector<int>{0});
        EXPECT_FALSE(dialog->isRunning()) << "removed";
    }
}

TEST_F(RewardCollectDialogTest, ARotatorPrizeIsCreditedAsRotators) {
    const int coins = count(VirtualItemType::Coins);
    const int rotators = count(VirtualItemType::Rotate);
    open(VirtualItemType::Rotate, 3);
    // The untouched dialog closes at 1.5 s and credits at about 2.04 s, so 2.2 s is just enough.
    advance(2.2f);
    EXPECT_EQ(count(VirtualItemType::Rotate), rotators + 3);
    EXPECT_EQ(count(VirtualItemType::Coins), coins);
}

TEST_F(RewardCollectDialogTest, WithoutACounterATemporaryOneComesAndGoes) {
    RewardCollectDialog* dialog = open(VirtualItemType::Coins, 80);
    engine::RefPtr<RewardCollectDialog> keep(dialog);
    advance(1.5f);  // the close begins
    ASSERT_TRUE(dialog->hasOwnCounter());
    CoinHud* counter = dialog->getCounter();
    ASSERT_NE(counter, nullptr);
    // The counter is removed from the scene before the last checks, and this reference keeps it
    // valid for them.
    engine::RefPtr<CoinHud> held(counter);
    EXPECT_EQ(counter->getParent(), scene());
    EXPECT_EQ(counter->getPosition(), scene()->convertToNodeSpace(coinFallbackTarget()));
    advance(0.25f);
    EXPECT_EQ(counter->getDisplayedOpacity(), 255) << "faded in over 0.2 s";
    advance(1.7f);  // 1.95 s into the close: still fading out
    EXPECT_EQ(counter->getParent(), scene());
    advance(0.15f);  // 2.1 s: gone (0.54 + 1.1 + 0.4)
    EXPECT_EQ(counter->getParent(), nullptr);
    EXPECT_EQ(countersOnScene(), 0);
}

TEST_F(RewardCollectDialogTest, ADialogWhoseSceneIsReplacedDuringItsExitCreditsOnce) {
    const int before = count(VirtualItemType::Coins);
    open(VirtualItemType::Coins, 60);
    advance(1.5f);
    // Only 0.2 s into the close, so the prize is still unpaid when its scene is replaced. The
    // dialog is not touched afterwards; the wallet alone shows that the 60 coins arrived once.
    advance(0.2f);
    director()->replaceScene(engine::Scene::create());
    advance(3.0f);
    EXPECT_EQ(count(VirtualItemType::Coins), before + 60);
}

}  // namespace
