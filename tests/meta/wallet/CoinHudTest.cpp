/*
 * Checks the coin counters: how the number runs to a new balance, when they listen to the wallet,
 * how they look and what a tap on them opens. A test puts a counter on the scene, changes the
 * wallet and then steps frame by frame, reading the number from the counter's text. The order
 * matters, since a counter joining the stage shows the balance at once and only counts for changes
 * made after that. The wallet is shared, so the helpers work from its present balance.
 */
#include "meta/CoinHud.h"

#include "engine/render/Label.h"
#include "framework/ui/scenes/DialogBase.h"
#include "game/fallingblock/DropScene.h"
#include "meta/ShopDialog.h"
#include "tests/meta/EconomyTest.h"

#include <string>
#include <vector>

namespace {

class CoinHudTest : public economy_testing::EconomyTest {
protected:
    static void setCoins(int balance) {
        CoinManager* wallet = CoinManager::shared();
        const int now = wallet->getCount(VirtualItemType::Coins);
        // An equal balance takes the spending branch with an amount of 0, which has to succeed;
        // the step from 50 to 50 between the first two count cases relies on it.
        if (balance > now)
            wallet->add(VirtualItemType::Coins, balance - now, 0.0f);
        else
            ASSERT_TRUE(wallet->use(VirtualItemType::Coins, now - balance));
    }
    // The text must begin with a number: std::stoi throws on anything else, which fails the test.
    static int shown(const CoinHud* hud) { return std::stoi(hud->getText()); }

    /// The numbers shown frame by frame, until the balance is reached (at most 200 frames).
    std::vector<int> framesUntilBalance(const CoinHud* hud) {
        // The target is read once, so the balance must not change while the frames are collected.
        const int target = CoinManager::shared()->getCount(VirtualItemType::Coins);
        std::vector<int> seen;
        // At least one frame is always stepped, even when the number is right from the start. The
        // limit of 200 turns a count that never arrives into a failed comparison instead of an
        // endless loop.
        for (int frame = 0; frame < 200 && (seen.empty() || seen.back() != target); ++frame) {
            step();
            seen.push_back(shown(hud));
        }
        return seen;
    }
    // Builds the expected numbers, with the last step cut off at the target. From 100 to 1100 in
    // steps of 41, frame 24 shows 1084 and frame 25 shows 1100 instead of 1125.
    static std::vector<int> counting(int from, int to, int step, int frames) {
        std::vector<int> numbers;
        for (int i = 1; i <= frames; ++i)
            numbers.push_back(step > 0 ? std::min(from + i * step, to) : std::max(from + i * step, to));
        return numbers;
    }
};

TEST_F(CoinHudTest, ACoinChangeIsCountedFrameByFrame) {
    struct Case {
        int from;
        int to;
        std::vector<int> frames;
    };
    // The steps fit the difference divided by 24, rounded towards zero and at least 1 in size. So
    // 47 coins go in steps of 1 and take 47 frames, while 48 coins go in steps of 2 and take only
    // 24.
    const Case cases[] = {
        {0, 50, counting(0, 50, 2, 25)},   {50, 47, counting(50, 47, -1, 3)}, {100, 1100, counting(100, 1100, 41, 25)},
        {50, 97, counting(50, 97, 1, 47)}, {50, 98, counting(50, 98, 2, 24)}, {1100, 100, counting(1100, 100, -41, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        setCoins(c.from);
        // The counter is made after the starting balance is set, so it begins at that number
        // without counting.
        CoinHud* hud = zorvan::make<CoinHud>(scene());
        ASSERT_NE(hud, nullptr);
        step();
        EXPECT_EQ(shown(hud), c.from);
        setCoins(c.to);
        EXPECT_EQ(framesUntilBalance(hud), c.frames);
        stepFrames(3);
        EXPECT_EQ(shown(hud), c.to) << "the count stops at the balance";
        // The scheduled count must end by itself, or it would go on running every frame with
        // nothing to do.
        EXPECT_FALSE(hud->isScheduled(CoinHud::kIncrementsKey));
        hud->removeFromParent();
    }
}

TEST_F(CoinHudTest, AChangeDuringACountRestartsItFromTheNumberShown) {
    setCoins(0);
    CoinHud* hud = zorvan::make<CoinHud>(scene());
    setCoins(50);
    // 50 coins go in steps of 2, so five frames show 10. The new count starts there and not at 50,
    // the balance the first one was heading for.
    stepFrames(5);
    ASSERT_EQ(shown(hud), 10);
    setCoins(100);  // 90 to go: steps of 3
    EXPECT_EQ(framesUntilBalance(hud), counting(10, 100, 3, 30));
}

TEST_F(CoinHudTest, OnlyCoinsMoveTheCounterAndOnlyWhileItIsOnTheStage) {
    CoinHud* hud = zorvan::make<CoinHud>(scene());
    step();
    CoinManager::shared()->add(VirtualItemType::Rotate, 5, 0.0f);
    CoinManager::shared()->add(VirtualItemType::SpinCoin, 5, 0.0f);
    EXPECT_FALSE(hud->isScheduled(CoinHud::kIncrementsKey));
    stepFrames(2);
    EXPECT_EQ(shown(hud), 50);

    // Removal would otherwise release the last reference, and the counter is put back below.
    engine::RefPtr<CoinHud> kept(hud);
    hud->removeFromParent();
    setCoins(80);
    stepFrames(2);
    EXPECT_EQ(shown(hud), 50) << "off the stage it hears nothing";
    scene()->addChild(hud);
    // No step is needed: joining the stage sets the number directly, without a count from 50.
    EXPECT_EQ(shown(hud), 80) << "back on the stage it shows the balance";
}

TEST_F(CoinHudTest, TheCurrentCounterIsFoundAmongTheRunningScenesDescendants) {
    EXPECT_EQ(CoinHud::findCurrent(), nullptr);
    struct HudDialog : zorvan::DialogBase {
        void makeContent() override {
            m_content = engine::Node::create();
            // The counter hangs below the dialog's content and not directly on the scene, so
            // looking only at the scene's own children would miss it.
            zorvan::make<DialogCoinHud>(m_content);
        }
    };
    auto* dialog = zorvan::show<HudDialog>();
    ASSERT_NE(dialog, nullptr);
    CoinHud* found = CoinHud::findCurrent();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getParent(), dialog->getContent());
    EXPECT_EQ(found->getName(), "coinHud");
}

TEST_F(CoinHudTest, TheStyledCountersTakeTheirLooks) {
    auto* game = zorvan::make<GameCoinHud>(scene());
    auto* shop = zorvan::make<ShopCoinHud>(scene());
    auto* panel = zorvan::make<DialogCoinHud>(scene());
    ASSERT_TRUE(game && shop && panel);
    EXPECT_EQ(game->getContentSize(), engine::Size(178, 82));
    EXPECT_EQ(shop->getContentSize(), engine::Size(194, 70));
    EXPECT_EQ(game->getIconName(), "coin_hud/icon_coins_game_nor.png");
    EXPECT_EQ(panel->getBackgroundName(), "coin_hud/bg_coins.png");
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_FALSE(shop->isTouchEnabled());
    EXPECT_FALSE(panel->isTouchEnabled());
    EXPECT_EQ(game->getTextAlign(), zorvan::FlatButton::kTextAlign::Horizontal);
    EXPECT_EQ(panel->getTextMargin(), 6.0f);
}

TEST_F(CoinHudTest, ATapOnTheGameCounterOpensTheShopAboveEverything) {
    auto* game = zorvan::make<GameCoinHud>(scene());
    game->setPosition(375, 600);
    auto* shop = zorvan::make<ShopCoinHud>(scene());
    shop->setPosition(375, 300);
    step();
    tap(shop);
    // The two children are the two counters; an opened shop would be a third.
    EXPECT_EQ(scene()->getChildrenCount(), 2u) << "the shop's own counter takes no tap";

    tap(game);
    ASSERT_EQ(scene()->getChildrenCount(), 3u);
    // The shop has just been added with the dialogs' z order, which puts it behind both counters
    // in the child list.
    auto* opened = dynamic_cast<ShopDialog*>(scene()->getChildren().back());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getLocalZOrder(), zorvan::DialogBase::kDialogZOrder);
}

TEST_F(CoinHudTest, OnTheFallingBlockSceneTheTapOpensTheShopOnTop) {
    DropScene* drop = zorvan::create<DropScene>();
    ASSERT_NE(drop, nullptr);
    director()->replaceScene(drop);
    // The new scene takes over in this step, before anything is put on it.
    step();
    auto* game = zorvan::make<GameCoinHud>(drop);
    game->setPosition(375, 600);
    step();
    tap(game);
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(drop->getChildren().empty());
    auto* opened = dynamic_cast<ShopDialog*>(drop->getChildren().back());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isRunning());
}

TEST_F(CoinHudTest, TheCounterSparksAndRisesAboveTheScreen) {
    auto* hud = zorvan::make<GameCoinHud>(scene());
    hud->setPosition(600, 1200);
    step();
    // The point is the middle of the counter: half of its 178 x 82 is (89, 41).
    EXPECT_EQ(hud->getWorldPosition(), hud->convertToWorldSpace({89, 41}));
    hud->setOnTop(true);
    EXPECT_EQ(hud->getGlobalZOrder(), 10.0f);
    ASSERT_NE(hud->getLabel(), nullptr);
    // The label must rise together with its counter, or the number would be drawn below what the
    // background covers.
    EXPECT_EQ(hud->getLabel()->getGlobalZOrder(), 10.0f);
    hud->setOnTop(false);
    EXPECT_EQ(hud->getLabel()->getGlobalZOrder(), 0.0f);

    hud->showSpark();
    // The spark is a dip in scale. It is below 0.95 after 6 frames and over by frame 26, where the
    // scale must be back at exactly its old value so that repeated sparks do not shrink the
    // counter.
    stepFrames(6);
    EXPECT_LT(hud->getScale(), 0.95f);
    stepFrames(20);
    EXPECT_FLOAT_EQ(hud->getScale(), 1.0f);

    CoinHud* unsized = zorvan::make<CoinHud>(scene());  // no icon, and text of the widget's size 0
    ASSERT_EQ(unsized->getContentSize(), engine::Size::ZERO);
    const engine::Size visible = director()->getVisibleSize();
    // A counter without a size has no middle of its own, so it gives the middle of the visible
    // area as the target for flying coins.
    EXPECT_EQ(unsized->getWorldPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
}

}  // namespace
