#include "meta/ShopDialog.h"

#include "engine/actions/Action.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/util/ScreenUtils.h"
#include "meta/CoinHud.h"
#include "services/AdManager.h"
#include "tests/meta/EconomyTest.h"
#include "tests/support/RecordingAdListener.h"

namespace {

class ShopDialogTest : public economy_testing::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        desktop = useDesktopJavaSide();
        // The banner is offered from the first finished game on.
        Settings::set(Settings::kFinishCount, 1);
    }

    ShopDialog* open() {
        ShopDialog* shop = zorvan::show<ShopDialog>();
        EXPECT_NE(shop, nullptr);
        kept = shop;
        step();
        return shop;
    }
    // Null covers three failures at once: no list, a number of items other than one, or an item of
    // another type.
    ShopFreeItem* row() const {
        engine::ListView* list = kept->getListView();
        return list && list->getItems().size() == 1 ? dynamic_cast<ShopFreeItem*>(list->getItem(0)) : nullptr;
    }
    zorvan::FlatButton* buyButton() { return find<zorvan::FlatButton>("btn_buy", kept.get()); }
    static int coins() { return CoinManager::shared()->getCount(VirtualItemType::Coins); }

    host::DesktopFenwa* desktop = nullptr;
    engine::RefPtr<ShopDialog> kept;
};

TEST_F(ShopDialogTest, TheShopHidesAShowingBannerAndBringsItBack) {
    AdManager::shared()->showBanner();
    ASSERT_TRUE(desktop->isBannerShown());
    open();
    EXPECT_FALSE(desktop->isBannerShown());
    EXPECT_EQ(countEvent("Shop_show"), 1);
    pressBack();
    step();
    EXPECT_EQ(kept->getParent(), nullptr) << "gone at once, without an exit animation";
    EXPECT_TRUE(desktop->isBannerShown());

    // Second round with the banner already hidden: closing the shop must restore the earlier
    // state, not simply show a banner.
    AdManager::shared()->hideBanner();
    open();
    pressBack();
    step();
    EXPECT_FALSE(desktop->isBannerShown()) << "a banner hidden before stays hidden";
}

TEST_F(ShopDialogTest, TheListFillsTheSafeAreaBelowTheHeaderWithOneFreeCoinsRow) {
    open();
    engine::ListView* list = kept->getListView();
    ASSERT_NE(list, nullptr);
    const engine::Rect safe = zorvan::getSafeAreaRect();
    // The height is the safe area's top edge less 100 for the header; a safe area from 0 to 1334
    // would give 1234.
    EXPECT_EQ(list->getContentSize(), engine::Size(726, safe.origin.y + safe.size.height - 100));
    EXPECT_EQ(list->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    // With the anchor on the bottom edge, this puts the list's lower end 40 below its parent's
    // origin.
    EXPECT_EQ(list->getPositionY(), -40.0f);
    EXPECT_EQ(list->getItemsMargin(), 20.0f);
    EXPECT_TRUE(list->isBounceEnabled());
    EXPECT_FALSE(list->isScrollBarEnabled());
    ASSERT_NE(row(), nullptr);
    auto* amount = find<engine::Label>("label_coin", kept.get());
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "50");
    EXPECT_FALSE(kept->getContent()->getChildren().empty());
    EXPECT_NE(CoinHud::findCurrent(), nullptr) << "the shop shows its own counter";
}

TEST_F(ShopDialogTest, OnlyTheBackKeyAndTheBackButtonCloseTheShop) {
    open();
    tapAt({375, 200});  // below the row, outside any offer
    step();
    EXPECT_FALSE(kept->isDismissed());
    tap(find("btn_back", kept.get()));
    step();
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST_F(ShopDialogTest, TheShopVideoPaysFiftyCoinsWhenTheRevealReachesTheCounter) {
    open();
    CoinHud* counter = CoinHud::findCurrent();
    ASSERT_NE(counter, nullptr);
    testing_support::RecordingAdListener ads;
    AdManager::shared()->addAdListener(&ads);
    tap(buyButton());
    EXPECT_TRUE(logs().contains("[DesktopJava] showAd 21 shop_video"));
    // Stops on the frame that delivers the reward, so the clock started below lines up with the
    // reveal. The limit of 200 frames keeps a lost reward from hanging the test.
    for (int frame = 0; frame < 200 && ads.heard.empty(); ++frame) step();
    ASSERT_EQ(ads.heard, std::vector<std::string>{"received 21"});
    AdManager::shared()->removeAdListener(&ads);
    EXPECT_EQ(coins(), 50) << "the reward is shown before it is credited";
    // The reveal started inside the step that brought the reward, and that step counts for its wait.
    startClock();
    // Two frames early the balance is still 50, and at one second it is 100, which pins the credit
    // to that short interval.
    runUntil(1.0f - 2 * kFrame);
    EXPECT_EQ(coins(), 50);
    runUntil(1.0f);
    EXPECT_EQ(coins(), 100);
    runUntil(2.0f);
    EXPECT_EQ(counter->getText(), "100") << "the counter on the screen counted up";
}

TEST_F(ShopDialogTest, TheAdManagerPaysTheCoinVideosItselfAndNoOthers) {
    struct Case {
        int placement;
        int paid;
    };
    // Running total over the cases: 100, 150, 200 after placements 11, 12 and 21, then still 200
    // after 9 and 10.
    int expected = 50;
    for (const Case c : {Case{11, 50}, Case{12, 50}, Case{21, 50}, Case{9, 0}, Case{10, 0}}) {
        SCOPED_TRACE(c.placement);
        AdManager::shared()->sendReward(c.placement);
        stepFrames(80);
        expected += c.paid;
        EXPECT_EQ(coins(), expected);
    }
}

TEST_F(ShopDialogTest, TheVideoButtonBeatsWhileThePlayerIsShortOfCoins) {
    ASSERT_TRUE(CoinManager::shared()->use(VirtualItemType::Coins, 1));  // 49
    open();
    zorvan::FlatButton* buy = buyButton();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getActionByTag(zorvan::FlatButton::kBeatActionTag), nullptr) << "not before one second";
    // Times given to runUntil() below count from here, after the frame that open() has already
    // run.
    startClock();
    runUntil(1.0f);
    // Holding a reference keeps the old action's memory in use, so a new action cannot get the
    // same address and the pointer comparison below is meaningful.
    engine::RefPtr<engine::Action> beat(buy->getActionByTag(zorvan::FlatButton::kBeatActionTag));
    ASSERT_TRUE(beat);

    ASSERT_TRUE(CoinManager::shared()->use(VirtualItemType::Coins, 1));  // 48: the beat starts again
    engine::Action* again = buy->getActionByTag(zorvan::FlatButton::kBeatActionTag);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, beat.get());

    // Lets the restarted beat run for a moment, so that stopping it happens in mid-animation.
    runUntil(1.1f);
    CoinManager::shared()->add(VirtualItemType::Coins, 2, 0.0f);  // 50
    EXPECT_EQ(buy->getActionByTag(zorvan::FlatButton::kBeatActionTag), nullptr);
    // The beat's action is gone at once, but the button gets until 1.5 s to settle back to its
    // normal scale with nothing left running.
    runUntil(1.5f);
    EXPECT_FLOAT_EQ(buy->getScale(), 1.0f);
    EXPECT_EQ(buy->getNumberOfRunningActions(), 0u);
}

}  // namespace
