/*
 * Drives the progress bar shown after a classic game, the gift box it opens and the payout that
 * ends the flow. The fill arithmetic is checked directly; the other tests store a finished-game
 * count, build a bar, start its animation and advance time past the fill, the hop and the gift's
 * flight before looking for the box on the scene. From there the box is claimed, tripled by a
 * video or simply removed. Balances sit in the shared CoinManager, so the payout tests save them
 * first and compare differences.
 */
#include "game/classic/DoneProgress.h"

#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/classic/DoneTaskDialog.h"
#include "meta/CoinHud.h"
#include "meta/CoinManager.h"
#include "meta/RewardsDialog.h"
#include "meta/Task.h"
#include "meta/TaskGiftButton.h"
#include "services/AdManager.h"
#include "tests/game/classic/GameOverFixture.h"

#include <functional>

namespace {

using game_over_test::GameOverFixture;

// Adds bar construction, balance readers and a callback counter to the game-over fixture.
// GoogleTest builds a fresh fixture for each test, so the counter starts at zero, but bars made in
// one test share it.
class DoneProgressTest : public GameOverFixture {
protected:
    /// A bar for the game just finished, on the scene, counting its callback's runs.
    DoneProgress* makeBar(int finishedGames) {
        // The count has to be stored before the bar is made: the starting percentage is already
        // checked right after construction, before the animation is asked for.
        setFinished(finishedGames);
        DoneProgress* bar = zorvan::make<DoneProgress>(scene());
        // A failed creation is returned as null, so that the caller's assertion can report it.
        if (bar)
            bar->setCallBack([this] { ++callbacks; });
        return bar;
    }
    static int coins() { return CoinManager::shared()->getCount(VirtualItemType::Coins); }
    static int rotates() { return CoinManager::shared()->getCount(VirtualItemType::Rotate); }

    int callbacks = 0;
};

// After the first game the cycle is three games long up to game 10, then four. Game 5 gives (5 -
// 1) % 3 = 1, so one third; game 13 gives (13 - 10) % 4 = 3, so three quarters. A completed cycle
// yields 0 rather than 1, except at game 1, and counts below 1 also give 0.
TEST_F(DoneProgressTest, TheFillCyclesInThirdsThenInQuarters) {
    const std::pair<int, float> table[] = {
        {-1, 0.0f}, {0, 0.0f},  {1, 1.0f},   {2, 1.0f / 3}, {3, 2.0f / 3}, {4, 0.0f},  {5, 1.0f / 3},
        {7, 0.0f},  {10, 0.0f}, {11, 0.25f}, {12, 0.5f},    {13, 0.75f},   {14, 0.0f}, {15, 0.25f},
        {18, 0.0f}, {22, 0.0f}, {23, 0.25f}, {101, 0.75f},  {102, 0.0f},
    };
    for (const auto& [games, fill] : table) EXPECT_FLOAT_EQ(DoneProgress::calculPercent(games), fill) << games;
}

// The function's 0 at the end of a cycle has to appear on the bar as 100: game 4 runs from two
// thirds to full although calculPercent(4) is 0. Game 2 is the opposite case, starting at 0
// although calculPercent(1) is 1.
TEST_F(DoneProgressTest, EachGameFillsTheBarFromThePreviousGameAndAFullBarOpensTheBox) {
    struct Case {
        int games;
        float from;  // percent
        float to;
        float seconds;
        bool gift;
    };
    const Case cases[] = {
        {1, 0.0f, 100.0f, 1.0f, true},  // the first game starts empty, not full
        {2, 0.0f, 100.0f / 3, 0.6f, false}, {4, 200.0f / 3, 100.0f, 0.6f, true},
        {11, 0.0f, 25.0f, 0.6f, false},     {14, 75.0f, 100.0f, 0.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        DoneProgress* bar = makeBar(c.games);
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->getBar()->getPercentage(), c.from, 0.01f);
        EXPECT_FALSE(bar->getSpark()->isActive()) << "the spark waits for the fill";
        // The spark rides the edge of the fill along a track 462 units wide, so game 4 starts it
        // at 462 * 66.67 / 100 = 308.
        EXPECT_NEAR(bar->getSpark()->getPositionX(), 462.0f * c.from / 100, 0.01f);
        bar->showCollectAnimationIfNeed();
        EXPECT_TRUE(bar->getSpark()->isActive());
        // Stops 0.05 s short of the end, and the next advance lands 0.05 s past it, so the two
        // checks together pin the duration. At an even pace, 25 points in 0.6 s would still be
        // about 2 short here, well over the 0.5 margin.
        advance(c.seconds - 0.05f);
        EXPECT_LT(bar->getBar()->getPercentage(), c.to - 0.5f) << "still filling";
        advance(0.1f);
        EXPECT_NEAR(bar->getBar()->getPercentage(), c.to, 0.01f);
        EXPECT_NEAR(bar->getSpark()->getPositionX(), 462.0f * c.to / 100, 0.5f);
        advance(0.68f + 0.4f + 0.1f);  // the hop and the wait, then the gift's flight
        DoneTaskDialog* box = findOnScene<DoneTaskDialog>();
        EXPECT_EQ(box != nullptr, c.gift);
        EXPECT_EQ(bar->isVisible(), !c.gift) << "the bar hides when the gift flies out";
        if (box) {
            EXPECT_EQ(box->getName(), "DoneTaskDialog");
            EXPECT_EQ(box->getTask()->getIndex(), 10);
            // The box and the bar must both go before the next case, or the search by type could
            // find the old box and a case without a gift would fail.
            box->removeFromParent();
        }
        bar->removeFromParent();
        step();
    }
}

TEST_F(DoneProgressTest, AVideoOnTheBoxPaysThreeTimesTheGiftOnce) {
    DoneProgress* bar = makeBar(4);
    bar->showCollectAnimationIfNeed();
    advance(0.6f + 0.68f + 0.5f);
    DoneTaskDialog* box = findOnScene<DoneTaskDialog>();
    ASSERT_NE(box, nullptr);
    Task* task = box->getTask();
    // The split between coins and rotators is read from the task; the test fixes just the weighted
    // sum, where a rotator counts as two coins. One rotator would go with 6 coins, and the video
    // would then pay 3 and 18.
    const int giftRotates = task->getRewardGiftRotates();
    const int giftCoins = task->getRewardGiftCoins();
    EXPECT_EQ(giftCoins + 2 * giftRotates, 8);
    const int coinsBefore = coins();
    const int rotatesBefore = rotates();
    EXPECT_EQ(countEvent("Done_box_open"), 1);

    AdManager::shared()->showRewarded(DoneTaskDialog::kVideoPlacement);  // what "btn_ad" does
    // Waits out the simulated ad's start delay and its running time, with 0.1 s to spare for the
    // reward to arrive.
    advance(host::DesktopFenwa::kAdStartDelay + host::DesktopFenwa::kAdRunTime + 0.1f);
    EXPECT_FALSE(box->isVisible()) << "the box hides behind the rewards";
    RewardsDialog* rewards = findOnScene<RewardsDialog>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->getRewardNodes().size(), 2u);
    EXPECT_EQ(coins(), coinsBefore) << "nothing is paid before the box closes";

    advance(1.5f + 1.0f);  // the rewards close themselves and report 1, which closes the box
    EXPECT_EQ(findOnScene<RewardsDialog>(), nullptr);
    EXPECT_EQ(findOnScene<DoneTaskDialog>(), nullptr);
    EXPECT_EQ(coins(), coinsBefore + 3 * giftCoins);
    EXPECT_EQ(rotates(), rotatesBefore + 3 * giftRotates);
    EXPECT_EQ(callbacks, 1);
    // Extra time would expose a second payout or callback arriving late.
    advance(2.0f);
    EXPECT_EQ(coins(), coinsBefore + 3 * giftCoins) << "paid once";
    EXPECT_EQ(callbacks, 1);
}

TEST_F(DoneProgressTest, ABoxThatLeavesWithItsSceneStillPaysItsGiftOnce) {
    DoneProgress* bar = makeBar(1);
    bar->showCollectAnimationIfNeed();
    advance(1.0f + 0.68f + 0.5f);
    DoneTaskDialog* box = findOnScene<DoneTaskDialog>();
    ASSERT_NE(box, nullptr);
    // The reference keeps the task alive after the scene change has taken the box away, so its
    // claimed flag and amounts can still be read.
    engine::RefPtr<Task> task = box->getTask();
    const int coinsBefore = coins();
    const int rotatesBefore = rotates();

    director()->replaceScene(engine::Scene::create());
    advance(0.5f);
    EXPECT_TRUE(task->isClaimed());
    EXPECT_EQ(coins(), coinsBefore + task->getRewardGiftCoins());
    EXPECT_EQ(rotates(), rotatesBefore + task->getRewardGiftRotates());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(DoneProgressTest, AnEmptiedCallbackEndsTheFlowSilently) {
    DoneProgress* bar = makeBar(1);
    bar->showCollectAnimationIfNeed();
    advance(1.0f + 0.68f + 0.5f);
    // The callback is emptied while the box is already open. The count staying at 0 shows that the
    // bar looks at its callback when the box goes, not at a copy taken when the box opened.
    bar->setCallBack(nullptr);
    DoneTaskDialog* box = findOnScene<DoneTaskDialog>();
    ASSERT_NE(box, nullptr);
    box->removeFromParent();
    step();
    EXPECT_EQ(callbacks, 0);
}

TEST_F(DoneProgressTest, TheFirstGiftCannotBeTripledAndItsClaimTakesTheVideosPlace) {
    float claimY[2] = {0.0f, 0.0f};
    for (int games : {1, 4}) {
        SCOPED_TRACE(games);
        DoneProgress* bar = makeBar(games);
        bar->showCollectAnimationIfNeed();
        // Timed for the 1 s fill of game 1; the 0.6 s fill of game 4 just leaves more slack.
        advance(1.0f + 0.68f + 0.5f);
        DoneTaskDialog* box = findOnScene<DoneTaskDialog>();
        ASSERT_NE(box, nullptr);
        auto* video = zorvan::findChildById<TaskGiftButton>(box, "btn_ad");
        auto* claim = zorvan::findChildById<zorvan::FlatButton>(box, "btn_claim");
        ASSERT_NE(video, nullptr);
        ASSERT_NE(claim, nullptr);
        EXPECT_EQ(video->isVisible(), games != 1);
        claimY[games == 1 ? 0 : 1] = claim->getPositionY();
        Task* task = box->getTask();
        ASSERT_NE(video->getRow().amount, nullptr);
        // Checked for game 1 as well: the hidden button still has its row built with the tripled
        // amount.
        EXPECT_EQ(video->getRow().amount->getString(), "+" + std::to_string(3 * task->getRewardGiftCoins()));
        bool rotatorAmount = false;
        for (engine::Node* child : video->getRow().row->getChildren()) {
            // The row also holds nodes that may not be labels; the cast gives null for those and
            // they are skipped.
            auto* label = dynamic_cast<engine::Label*>(child);
            rotatorAmount |= label && label->getString() == "+" + std::to_string(3 * task->getRewardGiftRotates());
        }
        EXPECT_TRUE(rotatorAmount) << "the video button shows three times the rotators";
        box->removeFromParent();
        bar->removeFromParent();
        step();
    }
    // With the video hidden, the claim button sits 140 units higher than it does beside a visible
    // one.
    EXPECT_FLOAT_EQ(claimY[0] - claimY[1], 140.0f);
}

TEST_F(DoneProgressTest, ClaimingPaysOnceAndTheAwardsFlyToTheCoinCounter) {
    auto* counter = zorvan::make<GameCoinHud>(scene());
    ASSERT_NE(counter, nullptr);
    counter->setPosition(40, 200);  // far from the top-right corner the awards fly to without a counter
    DoneProgress* bar = makeBar(4);
    bar->showCollectAnimationIfNeed();
    advance(0.6f + 0.68f + 0.5f);
    DoneTaskDialog* box = findOnScene<DoneTaskDialog>();
    ASSERT_NE(box, nullptr);
    engine::RefPtr<Task> task = box->getTask();
    advance(2.0f);  // the awards popped and the claim button faded in
    std::vector<engine::RefPtr<engine::Node>> awards;
    // An award is recognised by having a child named "text". The lambda is held in a std::function
    // because it calls itself to search the whole tree below the box.
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (child->getChildByName("text"))
                awards.emplace_back(child);
            collect(child);
        }
    };
    collect(box);
    ASSERT_EQ(awards.size(), 4u);
    const int coinsBefore = coins();
    const int rotatesBefore = rotates();
    std::vector<engine::Vec2> start;
    // World coordinates make start, flight and counter comparable whatever parent an award has.
    for (const auto& award : awards) start.push_back(award->getParent()->convertToWorldSpace(award->getPosition()));

    auto* claim = zorvan::findChildById<zorvan::FlatButton>(box, "btn_claim");
    ASSERT_NE(claim, nullptr);
    tapOn(claim);
    // The second tap checks that a repeated claim neither sends another event nor pays again.
    tapOn(claim);
    EXPECT_EQ(countEvent("Done_box_clam"), 1);
    // Claiming pays at the tap, while the awards are still to fly, unlike the video path, which
    // pays when the box closes.
    EXPECT_EQ(coins(), coinsBefore + task->getRewardGiftCoins());
    EXPECT_EQ(rotates(), rotatesBefore + task->getRewardGiftRotates());
    EXPECT_EQ(callbacks, 0) << "the bar's callback waits for the box to go";
    const engine::Vec2 target = counter->getWorldPosition();
    // Where each award was last seen before it removed itself at the end of its flight.
    std::vector<engine::Vec2> lastSeen(awards.size());
    for (int frame = 0; frame < 60; ++frame) {
        for (std::size_t i = 0; i < awards.size(); ++i) {
            // An award that has finished has no parent, so its last position stays recorded. The
            // references in the vector keep such nodes valid to query.
            if (engine::Node* parent = awards[i]->getParent())
                lastSeen[i] = parent->convertToWorldSpace(awards[i]->getPosition());
        }
        step();
    }
    // The last frame seen is one before the end of an accelerating flight: most of the way is behind it.
    for (std::size_t i = 0; i < awards.size(); ++i)
        EXPECT_LT(lastSeen[i].distance(target), 0.2f * start[i].distance(target))
            << lastSeen[i].x << "," << lastSeen[i].y;
    advance(1.0f);
    EXPECT_EQ(findOnScene<DoneTaskDialog>(), nullptr);
    for (const auto& award : awards) EXPECT_EQ(award->getParent(), nullptr);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(coins(), coinsBefore + task->getRewardGiftCoins()) << "paid once";
}

}  // namespace
