/*
 * Opens a gift popup over a wallet of 50 coins, 2 rotators and no spin coins, and checks that what
 * it pictures, credits and announces agree. A typical test passes a reward list to open(), reads
 * the row through pictures() and amountOn(), then calls claim() and compares balances() and the
 * recorded notices. The recorder listens to the wallet during the test, and the kept reference
 * lets the popup be questioned after it has left the scene.
 */
#include "meta/GiftPopup.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "meta/CoinManager.h"
#include "tests/meta/EconomyTest.h"

#include <utility>
#include <vector>

namespace {

using Heard = std::vector<std::pair<VirtualItemType, float>>;

// Keeps the notices in arrival order, so one comparison covers which kinds changed, how often and
// in what sequence.
struct Recorder : CoinListener {
    Heard calls;
    void onVirtualItemChanged(VirtualItemType type, float delay) override { calls.emplace_back(type, delay); }
};

class GiftPopupTest : public economy_testing::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        CoinManager::shared()->addListener(&listener);
    }
    // The wallet was given the address of a fixture member, so it is unregistered before the
    // fixture is destroyed.
    void TearDown() override {
        CoinManager::shared()->removeListener(&listener);
        EconomyTest::TearDown();
    }

    // Must come before pictures() and claim(), which both go through kept.
    GiftPopup* open(const std::vector<RewardItem>& items) {
        GiftPopup* popup = zorvan::show<GiftPopup>(items);
        EXPECT_NE(popup, nullptr);
        kept = popup;
        step();
        return popup;
    }
    /// The reward pictures of the row, in their order.
    std::vector<engine::Sprite*> pictures() const {
        std::vector<engine::Sprite*> sprites;
        for (engine::Node* child : kept->getRewardsRow()->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                sprites.push_back(sprite);
        }
        return sprites;
    }
    // The amount is a label hung on the picture itself. A picture without one gives an empty text,
    // which fails a comparison with "+100".
    static std::string amountOn(const engine::Sprite* picture) {
        for (engine::Node* child : picture->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child))
                return label->getString();
        }
        return "";
    }
    void claim() {
        tap(find("btn_claim", kept.get()));
        // The credit and the closing must both finish within these frames, as callers check them
        // right afterwards.
        stepFrames(30);
    }
    // Order is coins, rotators, spin coins: {80, 4, 0} means 50 + 30, 2 + 2 and none.
    static std::vector<int> balances() {
        CoinManager* wallet = CoinManager::shared();
        return {wallet->getCount(VirtualItemType::Coins), wallet->getCount(VirtualItemType::Rotate),
                wallet->getCount(VirtualItemType::SpinCoin)};
    }

    Recorder listener;
    engine::RefPtr<GiftPopup> kept;
};

TEST_F(GiftPopupTest, OneCoinRewardShowsItsAmountAndTheClaimCreditsIt) {
    open({{VirtualItemType::Coins, 100, -1}});
    const std::vector<engine::Sprite*> shown = pictures();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(amountOn(shown[0]), "+100");
    EXPECT_EQ(kept->getBgOpacity(), 205);
    claim();
    EXPECT_EQ(balances(), (std::vector<int>{150, 2, 0}));
    EXPECT_EQ(listener.calls, (Heard{{VirtualItemType::Coins, 0.5f}}));
    EXPECT_EQ(kept->getParent(), nullptr) << "the claim closes the popup";
}

TEST_F(GiftPopupTest, RewardsStandSideBySideInTheListsOrder) {
    open({{VirtualItemType::Coins, 30, -1}, {VirtualItemType::Rotate, 2, -1}});
    const std::vector<engine::Sprite*> shown = pictures();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(amountOn(shown[0]), "+30");
    EXPECT_EQ(amountOn(shown[1]), "+2");
    const engine::Rect first = shown[0]->getBoundingBox();
    const engine::Rect second = shown[1]->getBoundingBox();
    // Measured from right edge to left edge, so the gap does not depend on the picture widths.
    EXPECT_FLOAT_EQ(second.getMinX() - first.getMaxX(), 80.0f);
    EXPECT_FLOAT_EQ(first.getMinY(), 70.0f);
    claim();
    EXPECT_EQ(listener.calls, (Heard{{VirtualItemType::Coins, 0.5f}, {VirtualItemType::Rotate, 0.5f}}));
    EXPECT_EQ(balances(), (std::vector<int>{80, 4, 0}));
}

TEST_F(GiftPopupTest, WhatCannotBePaidIsNeitherShownNorCredited) {
    struct Case {
        const char* name;
        std::vector<RewardItem> items;
        std::size_t pictures;
        std::vector<int> after;
        std::size_t heard;
    };
    // The spin coins get no picture, yet both are credited with one notice. In the last case the
    // zero count and kind 2 drop out, leaving one picture, 2 + 1 = 3 rotators and one notice.
    const Case cases[] = {
        {"an empty list", {}, 0, {50, 2, 0}, 0},
        {"a spin coin", {{VirtualItemType::SpinCoin, 2, -1}}, 0, {50, 2, 2}, 1},
        {"a negative count", {{VirtualItemType::Coins, -5, -1}}, 0, {50, 2, 0}, 0},
        {"a count of 0 and an unknown kind",
         {{VirtualItemType::Coins, 0, -1}, {static_cast<VirtualItemType>(2), 9, -1}, {VirtualItemType::Rotate, 1, -1}},
         1,
         {50, 3, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, cleared wallet data and an empty record, so totals do not
        // carry over.
        restart();
        director()->runWithScene(engine::Scene::create());
        step();
        CoinManager::shared()->clearData();
        CoinManager::shared()->addListener(&listener);
        listener.calls.clear();
        open(c.items);
        EXPECT_EQ(pictures().size(), c.pictures);
        claim();
        EXPECT_EQ(balances(), c.after);
        EXPECT_EQ(listener.calls.size(), c.heard);
        EXPECT_EQ(kept->getParent(), nullptr);
        EXPECT_EQ(logs().count("[CoinManager]"), 0u) << "the wallet is never asked to refuse";
    }
}

TEST_F(GiftPopupTest, ThePopupStaysOnScreenWhenTheSceneChangesAndNothingButTheClaimClosesIt) {
    open({{VirtualItemType::Coins, 100, -1}});
    pressBack();
    tapAt({10, 10});
    stepFrames(30);
    EXPECT_FALSE(kept->isDismissed());

    engine::Scene* next = engine::Scene::create();
    director()->replaceScene(next);
    // This call carries the popup over to the new scene; it comes after the replacement is
    // requested and before the next frame.
    zorvan::DialogBase::transit2NewSceneIfAny(next);
    step();
    EXPECT_EQ(kept->getParent(), next);
    EXPECT_TRUE(kept->isRunning());
    claim();
    EXPECT_EQ(balances(), (std::vector<int>{150, 2, 0}));
}

}  // namespace
