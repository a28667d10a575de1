// The wallet's screens drawn by the software renderer on the stand-in art, checked where a player would
// look: what the node state says is shown must also reach the screen. Set TARNESK_SHOTS_DIR to keep the
// pictures there.
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "meta/CoinAnimation.h"
#include "meta/CoinCollectDialog.h"
#include "meta/CoinHud.h"
#include "meta/GiftPopup.h"
#include "meta/LevelUpButton.h"
#include "meta/RewardFlight.h"
#include "meta/ShopDialog.h"
#include "tests/meta/EconomyTest.h"

#include <vector>

namespace {

using engine::Color4B;
using engine::Framebuffer;
using engine::Vec2;

// Puts a known backdrop behind each screen, so a pixel can be told apart as dialog, darkened scene
// or bare background. Tests let time pass, take a shot, then sample it at world positions read
// from the nodes.
class WalletRenderTest : public economy_testing::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        addBackdrop(scene());
    }
};

TEST_F(WalletRenderTest, TheGiftShowsEachRewardOverItsAmountAndTheClaimButton) {
    auto* popup = zorvan::show<GiftPopup>(
        std::vector<RewardItem>{{VirtualItemType::Coins, 100, -1}, {VirtualItemType::Rotate, 3, -1}});
    ASSERT_NE(popup, nullptr);
    advance(1.0f);
    const Framebuffer frame = shot("gift_popup.png");
    std::vector<engine::Sprite*> pictures;
    for (engine::Node* child : popup->getRewardsRow()->getChildren()) {
        if (auto* picture = dynamic_cast<engine::Sprite*>(child))
            pictures.push_back(picture);
    }
    ASSERT_EQ(pictures.size(), 2u);
    // Sampled 60 to the left of the centre, where the coin art must be gold.
    EXPECT_TRUE(isGold(pixelAt(frame, worldCentre(pictures[0]) + Vec2(-60, 0)))) << "the coins";
    EXPECT_TRUE(anyAround(frame, worldCentre(pictures[1]), 60, [](const Color4B& c) { return c.b > 200; }))
        << "the blue rotator";
    for (engine::Sprite* picture : pictures) {
        // The amount is expected 144 below the picture's centre. The position check further down
        // therefore holds just for pictures less than 288 high, as half the height must stay under
        // 144.
        const Vec2 amount = worldCentre(picture) - Vec2(0, 144);
        EXPECT_TRUE(anyAround(frame, amount, 12, isWhite)) << "the amount under the picture";
        EXPECT_LT(amount.y, worldCentre(picture).y - picture->getContentSize().height / 2) << "not over it";
    }
    EXPECT_TRUE(isGreen(pixelAt(frame, worldCentre(find("btn_claim", popup)) + Vec2(-150, -20))));
    // A point near the bottom left corner lies outside the popup's content, so it shows whether
    // the dimming covers the scene.
    EXPECT_FALSE(isLit(pixelAt(frame, {20, 20}))) << "the screen behind is darkened";
}

TEST_F(WalletRenderTest, TheShopsHeaderAndFreeCoinsRowStandBelowTheSafeTop) {
    useDesktopJavaSide();
    auto* shop = zorvan::show<ShopDialog>();
    ASSERT_NE(shop, nullptr);
    advance(1.0f);
    const Framebuffer frame = shot("shop.png");
    auto* buy = find("btn_buy", shop);
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(isGreen(pixelAt(frame, worldCentre(buy) + Vec2(0, -30)))) << "the video button";
    auto* amount = find("label_coin", shop);
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(anyAround(frame, worldCentre(amount), 12, isWhite)) << "the 50 coins of a video";
    CoinHud* counter = CoinHud::findCurrent();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(anyAround(frame, worldCentre(counter), 20, isGold)) << "the header's counter";
    auto* back = find("btn_back", shop);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(anyAround(frame, worldCentre(back), 10, isWhite)) << "the back arrow";
    // The row hangs under the header, not across it.
    const engine::ListView* list = shop->getListView();
    // The list's top edge is its content height in its own coordinates. Both edges are turned into
    // world space before comparing, because the list and the counter may have different parents;
    // the counter's origin is its lower edge.
    const float listTop = list->convertToWorldSpace({0, list->getContentSize().height}).y;
    EXPECT_LT(listTop, counter->convertToWorldSpace({0, 0}).y);
    EXPECT_GT(worldCentre(buy).y, 900.0f) << "the first row sits at the top of the list";
}

TEST_F(WalletRenderTest, TheSpinCoinDialogsButtonsReachTheScreenOnlyAtTheirTime) {
    useDesktopJavaSide();
    auto* dialog = zorvan::create<CoinCollectDialog>(4, 1);
    ASSERT_NE(dialog, nullptr);
    // The dialog is created and attached by hand here instead of through show(), so its timeline
    // is measured from this point.
    scene()->addChild(dialog, 500);
    advance(1.5f);
    const Framebuffer early = shot("coin_collect_early.png");
    // Both centres are read once and used for both shots, so the buttons must already stand in
    // their final places while they are still invisible.
    const Vec2 bonus = worldCentre(dialog->getBonusButton());
    const Vec2 close = worldCentre(find("btn_close", dialog));
    EXPECT_TRUE(isLit(pixelAt(early, worldCentre(find("coin", dialog))))) << "the spin coin";
    EXPECT_TRUE(anyAround(early, worldCentre(find("title", dialog)), 14, isWhite)) << "the coin reward";
    EXPECT_FALSE(anyAround(early, bonus, 40, isLit)) << "nothing of the video button before 1.8 s";
    EXPECT_FALSE(anyAround(early, close, 12, isLit)) << "the close button before 2.8 s";

    // Total time is now 1.5 + 2.0 = 3.5 s, past both the 1.8 s and the 2.8 s appearance.
    advance(2.0f);
    const Framebuffer later = shot("coin_collect.png");
    EXPECT_TRUE(isGreen(pixelAt(later, bonus + Vec2(-150, -30))));
    EXPECT_TRUE(anyAround(later, close, 12, isLit));
}

TEST_F(WalletRenderTest, TheRevealedCoinLeavesTheMiddleForTheCounter) {
    // With a counter already on the scene the coin has somewhere to go; it stands near the top,
    // well away from the middle that is sampled below.
    auto* counter = zorvan::make<GameCoinHud>(scene());
    counter->setPosition(600, 1250);
    step();
    CoinAnimation::show(50, true, false, 0.0f, 0.0f);
    const engine::Size visible = director()->getVisibleSize();
    // The reveal sits 80 above the centre of the visible area: on a 750 by 1334 view that is (375,
    // 747).
    const Vec2 middle(visible.width / 2, visible.height / 2 + 80);
    advance(0.3f);
    const Framebuffer shown = shot("reveal.png");
    EXPECT_TRUE(isGold(pixelAt(shown, middle + Vec2(-50, 0))));
    EXPECT_TRUE(anyAround(shown, middle - Vec2(0, 150), 14, isWhite)) << "\"50\" under the coin";
    // At 0.3 + 0.9 = 1.2 s the coin must have left. The same pixel that was gold has to show the
    // backdrop again, which proves that nothing remains drawn there.
    advance(0.9f);
    const Framebuffer landed = shot("reveal_landed.png");
    EXPECT_TRUE(isBackdrop(pixelAt(landed, middle + Vec2(-50, 0))));
    EXPECT_TRUE(anyAround(landed, worldCentre(counter), 30, isGold));
}

// No counter is created first, so the coins head for the fallback target and a temporary counter
// has to appear there.
TEST_F(WalletRenderTest, TheFlyInBringsItsOwnCounterAndTakesItAway) {
    const Vec2 from(375, 600);
    CoinAnimation::show(5, false, true, from.x, from.y);
    advance(0.35f);
    const Framebuffer flying = shot("flyin.png");
    const Vec2 target = coinFallbackTarget();
    EXPECT_TRUE(anyAround(flying, target, 30, isGold)) << "the temporary counter at the top right";
    EXPECT_TRUE(anyAround(flying, from, 200, isGold)) << "the coins pop up around the start";
    advance(0.75f);
    // Taken at 1.1 s for the saved pictures; no pixel of it is checked.
    shot("flyin_plus.png");
    // Time adds up to 0.35 + 0.75 + 1.7 = 2.8 s, just after the counter's end.
    advance(1.7f);
    const Framebuffer after = shot("flyin_done.png");
    EXPECT_FALSE(anyAround(after, target, 30, isGold)) << "gone by 2.7 s";
}

}  // namespace
