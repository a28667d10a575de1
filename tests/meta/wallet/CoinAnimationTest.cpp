/*
 * Plays the coin, gift coin, rotator and toast animations on a test scene under a stepped clock,
 * and checks what appears, when the wallet is credited and when the nodes leave. A typical test
 * starts the clock, shows one animation and runs to a moment just before and then exactly at a
 * boundary, so that a change is pinned to a single frame. The shared wallet is the state that ties
 * the tests together: it starts from its default of 50 coins and 2 rotators. Animations take
 * themselves off the scene, so the tests hold them in a RefPtr to read them afterwards.
 */
#include "meta/CoinAnimation.h"

#include "engine/base/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/TransitionScene.h"
#include "framework/ui/util/ScreenUtils.h"
#include "game/classic/GameScene.h"
#include "meta/CoinCollectDialog.h"
#include "meta/CoinHud.h"
#include "meta/CoinManager.h"
#include "meta/CoinToast.h"
#include "meta/CollectItemAnimation.h"
#include "meta/GiftCoinAnimation.h"
#include "tests/meta/EconomyTest.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace {

class CoinAnimationTest : public economy_testing::EconomyTest {
protected:
    static int coins() { return CoinManager::shared()->getCount(VirtualItemType::Coins); }

    /// The bitmap-font labels of the running scene that read `text`.
    int labelsReading(const std::string& text) {
        int count = 0;
        // The lambda calls itself for each child, so it needs a named std::function rather than
        // auto.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            // The text must match exactly: a label reading "50" is not counted for "+ 50". Opacity
            // is not looked at, so a label that is still fading in counts as well.
            if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text)
                ++count;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(director()->getRunningScene());
        return count;
    }
    /// The sprites the animation flies (its direct sprite children).
    static std::vector<engine::Sprite*> flyingCoins(const CoinAnimation* animation) {
        // Sprites hanging below a coin, such as its light, are left out because only the first
        // level is read.
        std::vector<engine::Sprite*> sprites;
        for (engine::Node* child : animation->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                sprites.push_back(sprite);
        }
        return sprites;
    }
    GameCoinHud* addCounter() {
        auto* hud = zorvan::make<GameCoinHud>(scene());
        hud->setPosition(600, 1250);
        return hud;
    }
};

TEST_F(CoinAnimationTest, TheRevealShowsTheCoinAndCreditsItWhenItReachesTheCounter) {
    GameCoinHud* hud = addCounter();
    // The frame that settles the new counter passes before the clock starts, so the times below
    // count from the call to show.
    step();
    startClock();
    // The first flag picks the reveal of a single coin instead of the fly-in, and the second asks
    // for the "+ n" label. The last two numbers are the starting point of a fly-in; the reveal
    // takes the middle of the screen whatever they are.
    engine::RefPtr<CoinAnimation> animation(CoinAnimation::show(50, true, false, 0.0f, 0.0f));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getParent(), scene());
    EXPECT_EQ(animation->getLocalZOrder(), CoinAnimation::kLocalZOrder);
    EXPECT_EQ(animation->getGlobalZOrder(), CoinAnimation::kGlobalZOrder);
    EXPECT_EQ(effectPlays(Sounds::kCoinShow), 1);
    const std::vector<engine::Sprite*> sprites = flyingCoins(animation.get());
    ASSERT_EQ(sprites.size(), 1u);
    // The coin is held on its own because its children are counted again at 0.6 s.
    engine::RefPtr<engine::Sprite> coin(sprites[0]);
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_EQ(coin->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2 + 80));
    auto* number = dynamic_cast<engine::Label*>(coin->getChildByName("coin_label"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "50");
    EXPECT_LT(number->getPositionY(), coin->getContentSize().height / 2) << "under the coin";
    EXPECT_EQ(coin->getChildrenCount(), 2u) << "the number and the light";

    runUntil(0.6f);
    EXPECT_EQ(coin->getChildrenCount(), 0u) << "the number and the light are gone at 0.6 s";
    // The balance is checked before each frame, so a credit even one frame early fails. The small
    // margin keeps rounding in the summed frame times from adding a pass that starts at 1.0 s,
    // when the coins are already there.
    while (now() < 1.0f - 1e-4f) {
        EXPECT_EQ(coins(), 50) << now();
        runUntil(now() + kFrame);
    }
    // The 50 coins of the default balance plus the 50 of the reward.
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(effectPlays(Sounds::kCollectCoins), 1);
    runUntil(now() + 0.1f);
    EXPECT_LT(hud->getScale(), 1.0f) << "the counter sparks";
    // The plus label was switched off in the call, so the spark is the only sign at the counter.
    EXPECT_EQ(labelsReading("+ 50"), 0);
    runUntil(2.2f - kFrame);
    EXPECT_EQ(animation->getParent(), scene());
    runUntil(2.2f);
    EXPECT_EQ(animation->getParent(), nullptr);
    // Leaving the scene also credits a reward that is still owed, so the balance is read again to
    // show that this one was not paid twice.
    EXPECT_EQ(coins(), 100);
}

TEST_F(CoinAnimationTest, TheFlyInBringsATemporaryCounterWhenTheScreenHasNone) {
    startClock();
    const engine::Vec2 from(300, 600);
    // The scene has no counter here, which is what makes the animation bring its own.
    engine::RefPtr<CoinAnimation> animation(CoinAnimation::show(2, false, true, from.x, from.y));
    ASSERT_TRUE(animation);
    ASSERT_TRUE(animation->hasTemporaryCounter());
    engine::RefPtr<CoinHud> counter(animation->getCounter());
    ASSERT_TRUE(counter);
    const engine::Rect safe = zorvan::getSafeAreaRect();
    // The place is 120 in from the right edge and 86 below the top of the safe area. With a
    // visible width of 750, for example, x would be 630.
    EXPECT_EQ(counter->getPosition(),
              engine::Vec2(director()->getVisibleSize().width - 120, safe.origin.y + safe.size.height - 86));
    EXPECT_FALSE(counter->isTouchEnabled());
    EXPECT_EQ(counter->getIconName(), "game/coins.png");
    EXPECT_EQ(counter->getOpacity(), 0);

    const std::vector<engine::Sprite*> swarm = flyingCoins(animation.get());
    // The size of the swarm is not the amount: six sprites fly for a reward of 2.
    ASSERT_EQ(swarm.size(), 6u);
    std::vector<engine::Vec2> places;
    for (const engine::Sprite* coin : swarm) {
        // Around the start (300, 600) this allows x from 100 to 500 and y from 500 to 700.
        const engine::Vec2 offset = coin->getPosition() - from;
        EXPECT_LE(std::abs(offset.x), 200.0f);
        EXPECT_LE(std::abs(offset.y), 100.0f);
        EXPECT_EQ(offset.x, std::round(offset.x)) << "whole numbers";
        places.push_back(coin->getPosition());
    }
    runUntil(0.2f);
    EXPECT_EQ(counter->getOpacity(), 255) << "faded in";
    EXPECT_FALSE(counter->isEnabled());
    EXPECT_EQ(counter->getGlobalZOrder(), 10.0f);

    runUntil(1.0f);
    // The whole amount arrives in one credit, 50 + 2, and not once for each sprite.
    EXPECT_EQ(coins(), 52);
    EXPECT_EQ(labelsReading("+ 2"), 1);
    runUntil(2.7f);
    EXPECT_EQ(counter->getParent(), nullptr) << "the temporary counter is gone";
    EXPECT_EQ(animation->getParent(), nullptr);

    // The places can only match if the generator stood in this same state before the first show.
    // Any other random draw between the seeding and the call would shift them.
    engine::Random::shared()->seed(5489u);
    CoinAnimation* again = CoinAnimation::show(2, false, true, from.x, from.y);
    std::vector<engine::Vec2> placesAgain;
    for (const engine::Sprite* coin : flyingCoins(again)) placesAgain.push_back(coin->getPosition());
    EXPECT_EQ(placesAgain, places) << "the same seed lays the swarm out the same way";
}

TEST_F(CoinAnimationTest, TheFlyInHoldsARealCounterAboveEverythingUntilItEnds) {
    GameCoinHud* hud = addCounter();
    step();
    startClock();
    engine::RefPtr<CoinAnimation> animation(CoinAnimation::show(2, false, false, 300, 600));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getCounter(), hud);
    EXPECT_FALSE(animation->hasTemporaryCounter());
    runUntil(0.5f);
    // The counter is disabled and lifted for the flight, and both must be undone at the end.
    // Otherwise the screen would be left with a counter that stays disabled and draws over later
    // content.
    EXPECT_FALSE(hud->isEnabled());
    EXPECT_EQ(hud->getGlobalZOrder(), 10.0f);
    runUntil(2.2f);
    EXPECT_TRUE(hud->isEnabled());
    EXPECT_EQ(hud->getGlobalZOrder(), 0.0f);
    EXPECT_EQ(labelsReading("+ 2"), 0) << "no plus label was asked for";
}

TEST_F(CoinAnimationTest, TheGiftCoinFliesForTheDistanceAndCreditsOneCoin) {
    GameCoinHud* hud = addCounter();
    step();
    const engine::Vec2 target = hud->getWorldPosition();
    startClock();
    // The start lies straight below the target, so the distance is exactly 1000, and for that
    // distance the credit is due at 1.5 s.
    ASSERT_NE(GiftCoinAnimation::show(target.x, target.y - 1000), nullptr);
    runUntil(1.5f - kFrame);
    EXPECT_EQ(coins(), 50);
    runUntil(1.5f);
    EXPECT_EQ(coins(), 51);
    EXPECT_EQ(labelsReading("+ 1"), 1);
    // The extra time would reveal a second credit.
    runUntil(3.0f);
    EXPECT_EQ(coins(), 51);
}

TEST_F(CoinAnimationTest, TheFlyingRotatorNeedsTheClassicSceneAndCreditsNothing) {
    // The scene of the fixture is not the classic one, so the call gives null.
    EXPECT_EQ(CollectItemAnimation::show(VirtualItemType::Rotate, 1), nullptr);
    auto* game = zorvan::create<GameScene>();
    director()->replaceScene(game);
    // A replaced scene takes over at the next step, so the scene must be stepped in before show
    // looks at the running one.
    step();
    auto* button = zorvan::make<zorvan::FlatButton>(game, std::string("more_rotate/icon_reroate.png"));
    button->setName("btn_rotate");
    button->setPosition(100, 200);
    step();
    engine::RefPtr<CollectItemAnimation> animation(CollectItemAnimation::show(VirtualItemType::Rotate, 3));
    ASSERT_TRUE(animation);
    EXPECT_EQ(effectPlays(Sounds::kToolShow), 1);
    startClock();
    runUntil(1.2f);
    EXPECT_EQ(labelsReading("+ 3"), 1);
    EXPECT_EQ(effectPlays(Sounds::kToolGet), 1);
    runUntil(2.3f);
    EXPECT_EQ(animation->getParent(), nullptr);
    // Still the default 2, although the label announced 3: paying is left to the caller.
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), 2);
}

TEST_F(CoinAnimationTest, TheCoinToastFloatsUpAndGoesWithoutItsPlateItIsNotShown) {
    engine::RefPtr<CoinToast> toast(CoinToast::show(120, 300, 500));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->getParent(), scene());
    EXPECT_EQ(labelsReading("120"), 1);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 50) << "it shows, it does not pay";
    startClock();
    runUntil(0.8f - kFrame);
    EXPECT_EQ(toast->getParent(), scene());
    runUntil(0.8f);
    EXPECT_EQ(toast->getParent(), nullptr);

    // This comes last because the frame is gone from the shared cache afterwards, and a toast
    // without its plate gives null.
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("game/bg_costcoins.png");
    EXPECT_EQ(CoinToast::show(120, 300, 500), nullptr);
}

TEST_F(CoinAnimationTest, ACoinRewardIsCreditedExactlyOnceWhateverHappensToItsScene) {
    // Each row brings about one kind of interruption, and the loop below does the shared checks. A
    // failed ASSERT inside a row leaves only that lambda, so the checks after it still run.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the scene replaced at 0.5 s",
         [this] {
             ASSERT_NE(CoinAnimation::show(50, true, false, 0, 0), nullptr);
             runUntil(0.5f);
             director()->replaceScene(engine::Scene::create());
             // The replacement is only queued at this point. The old scene leaves during the next
             // step, and the credit comes with it.
             EXPECT_EQ(coins(), 50);
             step();
             EXPECT_EQ(coins(), 100) << "credited as it left the stage";
         }},
        {"the scene replaced at 1.5 s",
         [this] {
             ASSERT_NE(CoinAnimation::show(50, true, false, 0, 0), nullptr);
             // The credit has been made at 1.0 s, so the exit at 1.5 s has nothing left to pay.
             runUntil(1.0f);
             EXPECT_EQ(coins(), 100);
             runUntil(1.5f);
             director()->replaceScene(engine::Scene::create());
             step();
         }},
        {"no running scene",
         [this] {
             director()->popScene();
             step();
             ASSERT_EQ(director()->getRunningScene(), nullptr);
             // Null does not mean that nothing was paid: without a scene the reward is credited at
             // once, so a caller must not add it again.
             EXPECT_EQ(CoinAnimation::show(50, true, false, 0, 0), nullptr);
             EXPECT_EQ(coins(), 100) << "credited at once";
             EXPECT_EQ(GiftCoinAnimation::show(10, 10), nullptr);
             EXPECT_EQ(coins(), 101);
             director()->runWithScene(engine::Scene::create());
             step();
             // The new scene stays empty because no animation was put off until a scene appeared.
             EXPECT_TRUE(director()->getRunningScene()->getChildren().empty());
             EXPECT_EQ(coins(), 101);
             // The gift coin brought the balance to 101; one coin is spent to meet the 100 that
             // the loop expects of every row.
             ASSERT_TRUE(CoinManager::shared()->use(VirtualItemType::Coins, 1));
         }},
        {"a transition running",
         [this] {
             engine::Scene* incoming = engine::Scene::create();
             auto* transition = engine::TransitionScene::create(0.5f, incoming);
             director()->replaceScene(transition);
             step();
             CoinAnimation* animation = CoinAnimation::show(50, true, false, 0, 0);
             ASSERT_NE(animation, nullptr);
             // During a transition the running scene is the transition itself, which goes away.
             // The animation joins the incoming scene and so outlives it.
             EXPECT_EQ(animation->getParent(), incoming);
             runUntil(0.5f);
             transition->finish();
             runUntil(1.5f);
             EXPECT_EQ(director()->getRunningScene(), incoming);
         }},
        {"the flying spin coin removed with its scene",
         [this] {
             engine::Node* wheel =
                 zorvan::make<zorvan::FlatButton>(director()->getRunningScene(), std::string("common/btn_close.png"));
             wheel->setName("btn_spin");
             wheel->setPosition(100, 1200);
             CoinManager::shared()->add(VirtualItemType::Coins, 50, 0.0f);  // the row expects 100 coins after
             auto* dialog = zorvan::create<CoinCollectDialog>(4, 2);
             director()->getRunningScene()->addChild(dialog, 500);
             step();
             dialog->collectCoins();
             // The spin coin lands 0.4 s after the start, so at 0.2 s it is still in the air when
             // its scene goes.
             runUntil(0.2f);
             director()->replaceScene(engine::Scene::create());
             step();
             EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::SpinCoin), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // After restart the wallet is read from its file again, so deleting the file gives each
        // row the default 50 coins.
        std::filesystem::remove(writableDir() / CoinManager::kFileName);
        director()->runWithScene(engine::Scene::create());
        step();
        startClock();
        c.run();
        // Three more seconds outlast the rest of the animation, so a late second credit would
        // show.
        runUntil(now() + 3.0f);
        EXPECT_EQ(coins(), 100) << "credited once";
    }
}

}  // namespace
