/*
 * Checks how the coin counter moves towards the wallet's balance. A change to the wallet starts
 * the count, and each frame moves the text by a fixed step until it meets the new balance.
 */
#include "meta/CoinHud.h"

#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace {

class CoinHudTest : public testing_support::EngineTest {
protected:
    /// The numbers the counter shows frame by frame after the wallet changes by `amount`.
    std::vector<int> countAfter(CoinHud* hud, int amount) {
        CoinManager::shared()->add(VirtualItemType::Coins, amount, 0.0f);
        std::vector<int> shown;
        const int target = CoinManager::shared()->getCount(VirtualItemType::Coins);
        // The empty check forces at least one frame, and the cap of 100 ends the loop if the
        // counter never arrives.
        for (int frame = 0; frame < 100 && (shown.empty() || shown.back() != target); ++frame) {
            step();
            shown.push_back(std::stoi(hud->getText()));
        }
        return shown;
    }
};

TEST_F(CoinHudTest, CountsTowardsTheBalanceWhileInTheScene) {
    CoinHud* hud = zorvan::make<CoinHud>(scene());
    ASSERT_NE(hud, nullptr);
    step();
    EXPECT_EQ(hud->getText(), "50");

    std::vector<int> up = countAfter(hud, 50);  // 100: 50 / 24 = 2 a frame
    ASSERT_EQ(up.size(), 25u);
    EXPECT_EQ(up.front(), 52);
    EXPECT_EQ(up.back(), 100);
    // 3 / 24 is 0 in whole numbers, yet the counter still moves by 1 a frame: 99, 98, 97.
    std::vector<int> down = countAfter(hud, -3);
    EXPECT_EQ(down, (std::vector<int>{99, 98, 97}));
    // 1003 / 24 = 41, so 24 frames reach 97 + 984 = 1081; one more full step would give 1122, past
    // the balance.
    std::vector<int> big = countAfter(hud, 1003);  // 1100: steps of 41, the 25th clamped
    ASSERT_EQ(big.size(), 25u);
    EXPECT_EQ(big[23], 97 + 24 * 41);
    EXPECT_EQ(big.back(), 1100);

    CoinManager::shared()->add(VirtualItemType::Rotate, 5, 0.0f);
    step();
    EXPECT_EQ(hud->getText(), "1100") << "other items leave it alone";

    hud->removeFromParent();
    CoinManager::shared()->add(VirtualItemType::Coins, 10, 0.0f);  // no longer listening: no crash, no count
}

}  // namespace
