/*
 * Pins down the rules for decor numbers, their picture names, the seeded shuffles and the coin
 * reward. Two random sources are kept apart: the shuffles take their seed from the device source,
 * which the tests replace with a function, while the coin draw comes from the shared engine, which
 * the tests seed. The reward count lives in a shared object, so it is set anew before each
 * question about coins.
 */
#include "game/board/BlockDecorManager.h"

#include "engine/base/Random.h"
#include "game/board/RewardHelper.h"
#include "game/board/Shuffle.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <regex>
#include <set>

namespace {

using testing_support::EngineTest;

class BlockDecorManagerTest : public EngineTest {
protected:
    // Drops the replaced source before the base teardown: one test installs a lambda that refers
    // to a local variable, which must not be called once that test has ended.
    void TearDown() override {
        engine::setDeviceRandomSource(nullptr);
        EngineTest::TearDown();
    }
    BlockDecorManager* decor() { return BlockDecorManager::shared(); }
};

TEST_F(BlockDecorManagerTest, PictureNames) {
    EXPECT_EQ(decor()->getBlockRes(BlockState::Normal, 3), "blocks/block_3_nor.png");
    EXPECT_EQ(decor()->getBlockRes(BlockState::Highlight, 100), "blocks/block_100_highlight.png");
    EXPECT_EQ(decor()->getBlockRes(BlockState::Disabled, 4), "blocks/block_4_dis.png");
    const std::regex randomColour("blocks/block_[1-4]_dis\\.png");
    std::set<std::string> seen;
    for (int draw = 0; draw < 100; ++draw) {
        const std::string name = decor()->getBlockRes(BlockState::Disabled, 0);
        EXPECT_TRUE(std::regex_match(name, randomColour)) << name;
        seen.insert(name);
    }
    // With even draws, the chance that 100 of them miss one of the four colours is about one in a
    // million million.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(decor()->getBlockShadow(), "blocks/block_shadow.png");
    EXPECT_EQ(decor()->getBlockFreeze(100), "blocks/block_100_black.png");
    EXPECT_EQ(decor()->getBlockFreeze(2), "blocks/block_black.png");
    EXPECT_EQ(decor()->getBlockOutline(), "blocks/cube_light.png");
}

TEST_F(BlockDecorManagerTest, ValidDecorKeepsColoursAndCoins) {
    for (int kept : {1, 2, 3, 4, 100}) EXPECT_EQ(decor()->validDecor(kept), kept);
    // Anything outside 1 to 4 and 100 is replaced by some colour, so the range is checked over
    // several draws instead of one fixed value.
    for (int wild : {0, 5, -1, 99, 101}) {
        for (int draw = 0; draw < 20; ++draw) {
            const int value = decor()->validDecor(wild);
            EXPECT_GE(value, 1);
            EXPECT_LE(value, 4);
        }
    }
}

TEST_F(BlockDecorManagerTest, ShuffleDecorDealsEachColourOnceFromTheDeviceSeed) {
    engine::setDeviceRandomSource([] { return 42u; });
    const std::vector<int> first = decor()->shuffleDecor();
    std::vector<int> sortedDecors = first;
    std::sort(sortedDecors.begin(), sortedDecors.end());
    EXPECT_EQ(sortedDecors, (std::vector<int>{1, 2, 3, 4}));
    // Its own generator: the shared engine neither feeds nor is consumed by it.
    engine::Random::shared()->seed(1);
    EXPECT_EQ(decor()->shuffleDecor(), first);
    // A copy of the whole engine state: comparing it afterwards notices even a single number drawn
    // from the shared engine.
    const auto before = engine::Random::shared()->engine();
    (void)decor()->shuffleDecor();
    EXPECT_EQ(engine::Random::shared()->engine(), before);

    std::set<std::vector<int>> orders;
    std::uint32_t seed = 0;
    engine::setDeviceRandomSource([&seed] { return seed++; });
    for (int draw = 0; draw < 200; ++draw) orders.insert(decor()->shuffleDecor());
    // Four colours have 4! = 24 orders. The seeds run from 0 to 199, so the outcome is the same on
    // every run.
    EXPECT_EQ(orders.size(), 24u);
}

TEST_F(BlockDecorManagerTest, ShuffleLeavesShortRangesAlone) {
    std::vector<int> none;
    zorvan::shuffle(none.begin(), none.end());
    EXPECT_TRUE(none.empty());
    std::vector<int> one{7};
    zorvan::shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(BlockDecorManagerTest, ShuffleSwapsForwardWithItsOwnTwister) {
    engine::setDeviceRandomSource([] { return 2026u; });
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    zorvan::shuffle(items.begin(), items.end());
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7};
    // The expected order is built apart, from the same seed, which ties the shuffle to this
    // generator type and to this order of swaps.
    std::mt19937 twister(2026u);
    engine::forwardShuffle(expected, twister);
    EXPECT_EQ(items, expected);
}

class RewardHelperTest : public EngineTest {};

TEST_F(RewardHelperTest, CoinIsNeverDueUpToFourSetsAndAlwaysFromTen) {
    auto* reward = RewardHelper::shared();
    EXPECT_EQ(reward->getCount(), 0);
    for (int seed = 0; seed < 50; ++seed) {
        engine::Random::shared()->seed(static_cast<std::uint32_t>(seed));
        for (int count = 0; count <= 4; ++count) {
            // Set again before every question, because a positive answer puts the count back to 0
            // while a negative one leaves it.
            reward->setCount(count);
            EXPECT_FALSE(reward->isCoinRewardReady());
            EXPECT_EQ(reward->getCount(), count);
        }
        for (int count : {10, 11, 500}) {
            reward->setCount(count);
            EXPECT_TRUE(reward->isCoinRewardReady());
            EXPECT_EQ(reward->getCount(), 0);
        }
    }
    EXPECT_FALSE(reward->isAdRewardReady());
}

TEST_F(RewardHelperTest, CountSevenPaysWhenTheDrawIsAtMostSeven) {
    auto* reward = RewardHelper::shared();
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        engine::Random::shared()->seed(seed);
        // Takes the number the reward will draw, then seeds again so that the reward draws the
        // same one. Draws of 5, 6 and 7 pay at count 7, and 8 to 10 do not. The same range
        // explains the limits above: no draw is as low as 4 and none is above 10.
        const auto draw = engine::Random::shared()->uniformInt(5, 10);
        engine::Random::shared()->seed(seed);
        reward->setCount(7);
        EXPECT_EQ(reward->isCoinRewardReady(), draw <= 7) << seed;
    }
    reward->setCount(0);
    for (int set = 0; set < 3; ++set) reward->increaseGenerate();
    EXPECT_EQ(reward->getCount(), 3);
}

}  // namespace
