/*
 * Tests the dialog that offers more rotators for coins or for a rewarded video. Each test opens
 * the dialog, and most tap a button and then read the balances, the counted events and whether the
 * dialog was dismissed. Two recording listeners capture the order and timing of changes; a test
 * registers the one it needs, and the fixture removes both at the end.
 */
#include "game/board/MoreRotateDialog.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "meta/CoinManager.h"
#include "services/AdManager.h"
#include "tests/game/board/DialogFixture.h"
#include "tests/support/RenderFixtures.h"

namespace {

struct WalletLog : CoinListener {
    std::vector<std::pair<VirtualItemType, float>> changes;
    void onVirtualItemChanged(VirtualItemType type, float delay) override { changes.emplace_back(type, delay); }
};

/// Told of rewards before the dialog (it registers first) and notes the rotators at that moment.
struct FirstAdListener : zorvan::exp::AdListener {
    std::vector<std::pair<int, int>> rewards;  // placement, rotators then
    void onRewardReceived(int placement) override {
        rewards.emplace_back(placement, CoinManager::shared()->getCount(VirtualItemType::Rotate));
    }
};

class MoreRotateDialogTest : public board_test::DialogTest {
protected:
    // Both listeners are members registered by address, so they must be taken off the shared
    // managers before the fixture goes away. This runs after every test, including those that
    // registered neither.
    void TearDown() override {
        AdManager::shared()->removeAdListener(&first);
        CoinManager::shared()->removeListener(&wallet);
        DialogTest::TearDown();
    }
    MoreRotateDialog* open() {
        auto* dialog = zorvan::show<MoreRotateDialog>();
        EXPECT_NE(dialog, nullptr);
        // This reference keeps the dialog alive after its dismissal, so that the tests can still
        // ask the raw pointer for isDismissed().
        kept = dialog;
        return dialog;
    }
    static void setCoins(int coins) {
        CoinManager* wallet = CoinManager::shared();
        // Adds the difference, which is negative when the balance is above the target: from 200
        // coins, setCoins(149) adds -51.
        wallet->add(VirtualItemType::Coins, coins - wallet->getCount(VirtualItemType::Coins), 0);
    }

    WalletLog wallet;
    FirstAdListener first;
    engine::RefPtr<MoreRotateDialog> kept;
};

TEST_F(MoreRotateDialogTest, CoinsShortOfTheRotatorsPriceOpenTheShopAndSpendNothing) {
    // One coin less than the price paid in the next test.
    setCoins(149);
    MoreRotateDialog* dialog = open();
    EXPECT_EQ(events("Ad_add_rotate_show"), 1);
    advance(0.5f);
    tap(button(dialog, "btn_coin"));
    EXPECT_EQ(shops(), 1);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 149);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), 2);
    EXPECT_FALSE(dialog->isDismissed());
    EXPECT_EQ(events("Add_rotate_coin_click"), 1);
}

TEST_F(MoreRotateDialogTest, OneHundredFiftyCoinsBuyThreeRotatorsShown1200msLater) {
    setCoins(150);
    MoreRotateDialog* dialog = open();
    // Registered after setCoins, so the log holds only the two changes made by the purchase.
    CoinManager::shared()->addListener(&wallet);
    advance(0.5f);
    tap(button(dialog, "btn_coin"));
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 0);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), 5);
    // The coins are reported first without delay, the rotators second with a delay of 1.2 s. The
    // stored count is already 5 at this point; the delay only travels along with the notification.
    ASSERT_EQ(wallet.changes.size(), 2u);
    EXPECT_EQ(wallet.changes[0], std::make_pair(VirtualItemType::Coins, 0.0f));
    EXPECT_EQ(wallet.changes[1], std::make_pair(VirtualItemType::Rotate, 1.2f));
    EXPECT_TRUE(dialog->isDismissed());
    EXPECT_EQ(shops(), 0);
}

TEST_F(MoreRotateDialogTest, TheCoinButtonReadsTheCodesPriceWhateverTheLayoutSays) {
    // A layout of this name earlier on the search paths, with another price on the button.
    testing_support::writeTextFile(writableDir() / "override/layout/game/more_rotate_dialog.xml", R"(
<Container size="-1,-1">
    <Button id="btn_coin" text="99" textSize="40" size="200,100" align="center"/>
    <Button id="btn_ad" size="200,100" align="center" offset="0,-200"/>
    <Button id="btn_close" size="60,60" align="center" offset="0,200"/>
</Container>)");
    auto* files = engine::FileUtils::shared();
    std::vector<std::string> paths = files->getSearchPaths();
    // Placed in front, this directory is searched first, so the layout with 99 is the one found,
    // and a label of 150 must come from the code.
    paths.insert(paths.begin(), (writableDir() / "override").string() + "/");
    files->setSearchPaths(paths);
    MoreRotateDialog* dialog = open();
    ASSERT_NE(button(dialog, "btn_coin")->getLabel(), nullptr);
    EXPECT_EQ(button(dialog, "btn_coin")->getLabel()->getString(), "150");
}

TEST_F(MoreRotateDialogTest, TheVideoRotatorIsCreditedByTheAdManagerBeforeAnyListenerHears) {
    AdManager::shared()->addAdListener(&first);
    MoreRotateDialog* dialog = open();
    AdManager::shared()->showRewarded(9);  // another offer's video: nothing here
    advance(1.6f);
    EXPECT_FALSE(dialog->isDismissed());
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), 2);

    tap(button(dialog, "btn_ad"));
    advance(1.6f);
    // The second number is the rotator count at the moment of the call. Placement 9 leaves it at
    // 2; for placement 15 this listener, though registered before the dialog, already reads 3, so
    // the credit came first.
    EXPECT_EQ(first.rewards, (std::vector<std::pair<int, int>>{{9, 2}, {15, 3}}));
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), 3);
    EXPECT_TRUE(dialog->isDismissed());
}

}  // namespace
