/*
 * Plays the two wheel dialogs, TurntableDialog and GameSpinDialog, the way a player would and
 * checks what each spin leaves behind. A test opens a wheel, taps a button or calls startLottery,
 * steps the clock past the spin, then compares the wallet, the settings, the reported event and
 * the scene with the drawn segment. Wallet, settings and random generator are shared, so a test
 * sets the values it depends on before it spins. Results that come with the end of a spin are read
 * after finishSpin, and dialogs that close by themselves need further steps after that.
 */
#include "meta/TurntableDialog.h"

#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/CoinManager.h"
#include "meta/GameSpinDialog.h"
#include "meta/RewardCollectDialog.h"
#include "meta/ShopDialog.h"
#include "services/AdManager.h"
#include "tests/meta/RewardFixture.h"
#include "tests/support/StandinArt.h"

#include <cmath>
#include <numbers>
#include <random>
#include <set>

namespace {

class WheelTest : public reward_test::RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        useArt({"res/main.plist", "res/spin.plist", "res/dialog.plist"}, false);
    }

    template <class T = TurntableDialog>
    T* openWheel() {
        T* wheel = zorvan::show<T>();
        // ASSERT_NE needs a void function, so a null wheel is only recorded as a failure here, and
        // a caller that cannot go on has to check again.
        EXPECT_NE(wheel, nullptr);
        held.emplace_back(wheel);  // a wheel removes itself once its reward has reported
        advance(0.5f);             // the enter animation
        return wheel;
    }
    static zorvan::FlatButton* button(engine::Node* wheel, const char* id) {
        return zorvan::findChildById<zorvan::FlatButton>(wheel, id);
    }
    static int coins() { return CoinManager::shared()->getCount(VirtualItemType::Coins); }
    static int rotators() { return CoinManager::shared()->getCount(VirtualItemType::Rotate); }
    // Reaches an exact balance by adding or spending the difference: from 59 to 60 it adds 1. An
    // equal count makes no wallet call.
    static void setCoins(int count) {
        const int have = coins();
        if (count > have)
            CoinManager::shared()->add(VirtualItemType::Coins, count - have, 0.0f);
        else if (count < have)
            ASSERT_TRUE(CoinManager::shared()->use(VirtualItemType::Coins, have - count));
    }
    static int spinsCounted() { return Settings::getInt(Settings::kShowTurntableDialogTimes, 0); }
    /// Until the spin has ended and the reward collect dialog opened (the longest spin takes 7.5 s).
    void finishSpin() { advance(7.6f); }
    static int wallet(VirtualItemType type) { return CoinManager::shared()->getCount(type); }

    // Owning references keep a wheel alive after it has left the scene, so isDismissed, getAnswer
    // and getRewards can still be read through the raw pointer from openWheel.
    std::vector<engine::RefPtr<engine::Node>> held;
};

TEST_F(WheelTest, ThePriceFollowsTheSpinsOfTheWindowAndNeverWrapsOrFallsBelowSixty) {
    // Each pair is the spins counted and the price, 60 + 20 * spins, so 2 spins give 100. A
    // negative count is priced like 0, and the largest int stays at the largest int.
    const std::vector<std::pair<int, int>> table = {{0, 60}, {1, 80}, {2, 100}, {-4, 60}, {2147483647, 2147483647}};
    for (const auto& [spins, price] : table) {
        Settings::set(Settings::kShowTurntableDialogTimes, spins);
        TurntableDialog* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->getUsedCoin(), price) << spins;
        EXPECT_EQ(button(wheel, "btn_coin")->getText(), std::to_string(price)) << spins;
        wheel->removeFromParent();
    }
}

TEST_F(WheelTest, TheDrawSubtractsTheWeightsInOrder) {
    // A segment wins while the draw is not above the running sum of the weights. The sums start
    // 30, 130, 200, so 30 still gives segment 0, 31 gives 1 and 131 gives 2.
    const std::vector<std::pair<int, int>> lucky = {{0, 0}, {30, 0}, {31, 1}, {130, 1}, {131, 2}, {600, 7}};
    for (const auto& [r, segment] : lucky)
        EXPECT_EQ(TurntableDialog::answerForDraw(r, TurntableDialog::weights()), segment) << r;
    // Both ends of 0 to 600 can be drawn, which makes 601 draws for weights that add up to 600.
    // The extra draw, 0, falls to segment 0: 31 outcomes for a weight of 30.
    std::vector<int> outcomes(8, 0);
    for (int r = 0; r <= 600; ++r) ++outcomes[TurntableDialog::answerForDraw(r, TurntableDialog::weights())];
    EXPECT_EQ(outcomes, (std::vector<int>{31, 100, 70, 100, 30, 100, 70, 100}));

    const std::vector<std::pair<int, int>> prize = {{0, 0}, {10, 0}, {11, 1}, {150, 7}};
    for (const auto& [r, segment] : prize)
        EXPECT_EQ(TurntableDialog::answerForDraw(r, GameSpinDialog::weights()), segment) << r;
}

TEST_F(WheelTest, TheDrawnSegmentStopsAtTheTopWhateverTheWheelsStartingTurn) {
    // The starting angles come from a generator of their own, so they take no numbers from the
    // engine's shared one that the wheel draws from.
    std::mt19937 turns(7);
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        TurntableDialog* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        const float start = std::uniform_real_distribution<float>(-720.0f, 720.0f)(turns);
        wheel->getItemsContainer()->setRotation(start);
        wheel->getTurntable()->setRotation(start);

        // The same three draws the wheel makes, in its order.
        engine::Random::shared()->seed(seed);
        // The segment is drawn first and the jitter second. Swapping the two would take other
        // numbers from the sequence and predict another stop.
        const int answer =
            TurntableDialog::answerForDraw(engine::Random::shared()->uniformInt(0, 600), TurntableDialog::weights());
        const float jitter = engine::Random::shared()->uniformFloat(-20.454544f, 20.454544f);
        // Seeding again rewinds the sequence, so startLottery draws the numbers predicted above.
        engine::Random::shared()->seed(seed);

        ASSERT_TRUE(wheel->startLottery());
        EXPECT_EQ(wheel->getAnswer(), answer);
        finishSpin();
        // Ten full turns less the segment's angle and the jitter, whatever the start angle was.
        // For segment 3 and a jitter of 10 that is 3600 - 135 - 10 = 3455; item 3 sits 135 degrees
        // further round, so it rests at 3590, 10 degrees short of the top.
        EXPECT_NEAR(wheel->getItemsContainer()->getRotation(), 3600.0f - 45.0f * answer - jitter, 0.01f);

        const TurntableRewardItem* item = wheel->getItems().at(static_cast<std::size_t>(answer));
        const engine::Vec2 centre = wheel->getItemsContainer()->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition()) - centre;
        // With x as the first argument, atan2 measures from straight up instead of from the x
        // axis. The bound of 20.46 is the jitter's limit plus rounding, inside the 22.5 degrees of
        // half a segment.
        const double fromTop = std::atan2(at.x, at.y) * 180.0 / std::numbers::pi;
        EXPECT_LE(std::abs(fromTop), 20.46) << "segment " << answer;
        wheel->removeFromParent();
        // The children are copied first, because removing one changes the list being walked.
        for (engine::Node* child :
             std::vector<engine::Node*>(scene()->getChildren().begin(), scene()->getChildren().end())) {
            if (dynamic_cast<RewardCollectDialog*>(child))
                child->removeFromParent();
        }
    }
}

TEST_F(WheelTest, TooFewCoinsOpenTheShopAndEnoughCoinsSpin) {
    // One coin below the lowest price of 60, so the tap may neither spin nor touch the balance.
    setCoins(59);
    TurntableDialog* wheel = openWheel();
    tapOn(button(wheel, "btn_coin"));
    EXPECT_NE(findOnScene<ShopDialog>(), nullptr);
    EXPECT_EQ(coins(), 59);
    EXPECT_FALSE(wheel->isSpinning());
    findOnScene<ShopDialog>()->removeFromParent();

    setCoins(60);
    advance(0.6f);  // a button takes one click in half a second
    tapOn(button(wheel, "btn_coin"));
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_EQ(coins(), 0);
    finishSpin();
    EXPECT_EQ(spinsCounted(), 1);
    EXPECT_GT(Settings::getInt(Settings::kLastShowTurntableDialog, 0), static_cast<int>(kStartWallTime))
        << "the time of the spin's end";
    // The test takes whichever segment was drawn, so the expected pay follows from its reward: 60
    // for coins, 1 for anything else.
    EXPECT_EQ(
        lastParams("Lucky_spin_rewards").at("pay"),
        wheel->getRewards()[static_cast<std::size_t>(wheel->getAnswer())].type == VirtualItemType::Coins ? 60 : 1);
}

TEST_F(WheelTest, AWatchedVideoSpinsWithoutSpendingAndRaisesTheNextPrice) {
    setCoins(500);
    TurntableDialog* wheel = openWheel();
    tapOn(button(wheel, "btn_ad"));
    advance(2.5f);  // the desktop video starts after 0.5 s and pays 1.5 s later
    // The video has paid at 2.0 s, so the spin is about half a second old here.
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_EQ(coins(), 500);
    finishSpin();
    EXPECT_EQ(spinsCounted(), 1);
    // The reward dialog reports as it closes, and the wheel closes with it.
    advance(2.0f);
    EXPECT_TRUE(wheel->isDismissed());
    advance(3.0f);
    TurntableDialog* next = openWheel();
    // One counted spin puts the price at 60 + 20 = 80, even though no coins were spent on it.
    EXPECT_EQ(next->getUsedCoin(), 80);
}

TEST_F(WheelTest, TheRewardEventPaysSixtyForCoinSegmentsAndOneForRotators) {
    std::set<int> pays;
    // Seeds are tried in turn until both kinds of reward have come up. The check after the loop
    // fails if twelve seeds give only one kind.
    for (std::uint32_t seed = 1; seed <= 12 && pays.size() < 2; ++seed) {
        engine::Random::shared()->seed(seed);
        Settings::set(Settings::kShowTurntableDialogTimes, 0);  // the price stays 60
        TurntableDialog* wheel = openWheel();
        ASSERT_TRUE(wheel->startLottery());
        finishSpin();
        const RewardItem& won = wheel->getRewards()[static_cast<std::size_t>(wheel->getAnswer())];
        const int pay = lastParams("Lucky_spin_rewards").at("pay");
        EXPECT_EQ(pay, won.type == VirtualItemType::Coins ? 60 : 1);
        EXPECT_EQ(lastParams("Lucky_spin_rewards").at("rewards"), won.count);
        pays.insert(pay);
        advance(4.0f);
    }
    EXPECT_EQ(pays, (std::set<int>{1, 60}));
}

TEST_F(WheelTest, AVideoThatEndsDuringACoinSpinStartsNoSecondSpin) {
    setCoins(60);
    TurntableDialog* wheel = openWheel();
    tapOn(button(wheel, "btn_coin"));
    ASSERT_TRUE(wheel->isSpinning());
    // The reward arrives 2.0 s later, while the coin spin is still turning, and the wheel has to
    // let it pass without a second dialog or a second count.
    AdManager::shared()->showRewarded(TurntableDialog::kVideoPlacement);
    advance(2.5f);
    finishSpin();
    int dialogs = 0;
    for (engine::Node* child : scene()->getChildren()) dialogs += dynamic_cast<RewardCollectDialog*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(spinsCounted(), 1);
    wheel->onRewardReceived(TurntableDialog::kVideoPlacement);  // after the spin: the opening's one spin is spent
    EXPECT_FALSE(wheel->isSpinning());
}

TEST_F(WheelTest, AWheelWhoseSceneIsReplacedMidSpinCreditsTheDrawnSegmentOnce) {
    setCoins(60);
    const int rotatorsBefore = rotators();
    TurntableDialog* wheel = openWheel();
    engine::RefPtr<TurntableDialog> keep(wheel);
    tapOn(button(wheel, "btn_coin"));
    advance(1.0f);
    // The answer is fixed when the spin starts, so the reward can be copied now, before the scene
    // goes.
    const RewardItem won = wheel->getRewards()[static_cast<std::size_t>(wheel->getAnswer())];
    director()->replaceScene(engine::Scene::create());
    // Longer than the longest spin, so a second credit at the moment the spin would have ended is
    // caught too.
    advance(10.0f);
    // The spin took all 60 coins, so the coins left are the reward alone. Summing both kinds
    // covers either outcome: with 3 rotators before and 2 won, 0 + 5 has to equal 0 + 3 + 2.
    EXPECT_EQ(coins() + rotators(), (won.type == VirtualItemType::Coins ? won.count : 0) + rotatorsBefore +
                                        (won.type == VirtualItemType::Rotate ? won.count : 0));
    EXPECT_EQ(spinsCounted(), 1);
    EXPECT_TRUE(logs().contains("[Turntable] the wheel left the stage during a spin; its segment is credited"));
}

TEST_F(WheelTest, TheLightsAlternateSlowlyAtRestAndQuicklyWhileTurning) {
    TurntableDialog* wheel = openWheel();
    ASSERT_EQ(wheel->getLights().size(), 8u);
    // A light keeps its phase, 0 or 1, in its tag.
    const auto phases = [&] {
        std::vector<int> tags;
        for (const engine::Sprite* light : wheel->getLights()) tags.push_back(light->getTag());
        return tags;
    };
    // Opened 0.5 s ago: the even lights toggle at 1.2 s, the odd ones at 2.4 s, then every 1.2 s.
    advance(0.8f);
    EXPECT_EQ(phases(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
    advance(1.2f);
    // At 2.5 s the even lights have toggled twice and are back at 0, while the odd ones have
    // toggled once.
    EXPECT_EQ(phases(), (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
    // This reaches 3.1 s, and the next toggle is due at 3.6 s.
    advance(0.6f);
    EXPECT_EQ(phases(), (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1})) << "no toggle within 1.2 s at rest";

    ASSERT_TRUE(wheel->startLottery());
    advance(0.1f);
    // The start of a spin puts every light back to 0. The checks at 0.3 s and 0.5 s then show the
    // same two patterns as at rest, only much sooner.
    EXPECT_EQ(phases(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));
    advance(0.2f);
    EXPECT_EQ(phases(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
    advance(0.2f);
    EXPECT_EQ(phases(), (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
}

// --- The prize wheel of the game

TEST_F(WheelTest, ThePrizeWheelsCoinButtonClearsEverySpinCoinAndItsVideoGivesTheSecondSpin) {
    CoinManager::shared()->add(VirtualItemType::SpinCoin, 14, 0.0f);
    auto* wheel = openWheel<GameSpinDialog>();
    zorvan::FlatButton* video = button(wheel, "btn_ad");
    // The video belongs to the second spin, so until the first one has ended its button is hidden
    // and takes no touch.
    EXPECT_FALSE(video->isVisible());
    EXPECT_FALSE(video->isTouchEnabled());
    tapOn(button(wheel, "btn_coin"));
    EXPECT_EQ(wallet(VirtualItemType::SpinCoin), 0);
    finishSpin();
    EXPECT_TRUE(video->isVisible());
    EXPECT_TRUE(video->isTouchEnabled());
    EXPECT_FALSE(button(wheel, "btn_coin")->isVisible());
    advance(4.0f);  // the first reward reports and flies away: the wheel stays
    EXPECT_FALSE(wheel->isDismissed());

    tapOn(video);
    advance(2.5f);
    EXPECT_TRUE(wheel->isSpinning());
    finishSpin();
    advance(2.0f);
    EXPECT_TRUE(wheel->isDismissed());
    EXPECT_EQ(wheel->getSpinCount(), 2);
}

TEST_F(WheelTest, ThePrizeWheelsPayIsOneForCoinsAndTwoForRotators) {
    std::set<int> pays;
    for (std::uint32_t seed = 1; seed <= 12 && pays.size() < 2; ++seed) {
        engine::Random::shared()->seed(seed);
        auto* wheel = openWheel<GameSpinDialog>();
        ASSERT_TRUE(wheel->startLottery());
        finishSpin();
        const RewardItem& won = wheel->getRewards()[static_cast<std::size_t>(wheel->getAnswer())];
        const int pay = lastParams("Spin_rewards").at("pay");
        EXPECT_EQ(pay, won.type == VirtualItemType::Coins ? 1 : 2);
        pays.insert(pay);
        // After its first spin the prize wheel stays open for the video, so it has to be removed
        // by hand before the next seed.
        wheel->removeFromParent();
        advance(4.0f);
    }
    EXPECT_EQ(pays, (std::set<int>{1, 2}));
}

TEST_F(WheelTest, InARightToLeftLanguageTheSpinCountStandsRightOfCentre) {
    auto* english = openWheel<GameSpinDialog>();
    engine::Node* number = zorvan::findChildById(english, "num_bg");
    const float englishX = number->getPositionX();
    EXPECT_LT(englishX, number->getParent()->getContentSize().width / 2) << "where the layout puts it";
    english->removeFromParent();

    zorvan::setSupportedLangs({0, 12});  // the app's list offers the right-to-left languages
    zorvan::setLang(12);
    // If the language did not take, the wheel below would be laid out as in English, so the test
    // stops here.
    ASSERT_TRUE(zorvan::isRtlLang());
    auto* rtl = openWheel<GameSpinDialog>();
    number = zorvan::findChildById(rtl, "num_bg");
    // Measured from the parent's centre: in a parent 600 wide the count stands at 300 + 125 = 425.
    EXPECT_FLOAT_EQ(number->getPositionX(), number->getParent()->getContentSize().width / 2 + 125.0f);
}

}  // namespace
