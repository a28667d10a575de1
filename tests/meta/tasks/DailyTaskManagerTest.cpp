#include "meta/DailyTaskManager.h"

#include "engine/base/Random.h"
#include "meta/CoinManager.h"
#include "meta/Task.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace {

using nlohmann::json;

class DailyTaskManagerTest : public testing_support::EngineTest {
protected:
    static engine::RefPtr<Task> giftBox() {
        return Task::create(10, TaskData{7, 1, TaskData::kRewardGiftBox, 8, {1, 2}});
    }
    json readFile() const {
        const std::string bytes = testing_support::readFileBytes(writableDir() / DailyTaskManager::kFileName);
        return json::from_msgpack(bytes.begin(), bytes.end(), true, false);
    }
};

struct ClaimCounter : DailyTaskListener {
    int finished = 0;
    int claimed = 0;
    void onTaskFinished() override { ++finished; }
    void onTaskClaimed() override { ++claimed; }
};

struct WalletRecorder : CoinListener {
    std::vector<std::pair<VirtualItemType, float>> calls;
    void onVirtualItemChanged(VirtualItemType type, float delay) override { calls.emplace_back(type, delay); }
};

TEST_F(DailyTaskManagerTest, AGiftBoxDrawsItsRotatorsOnceAndPaysTheRestInCoins) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::shared()->seed(seed);
        auto task = giftBox();
        const int rotates = task->getRewardGiftRotates();
        ASSERT_TRUE(rotates == 1 || rotates == 2) << rotates;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(task->getRewardGiftRotates(), rotates);
        EXPECT_EQ(task->getRewardGiftCoins(), 8 - 2 * rotates);
    }
}

TEST_F(DailyTaskManagerTest, ATaskReachesItsTargetOnce) {
    auto task = Task::create(3, DAILY_TASKS_DATA[3]);
    EXPECT_FALSE(task->increase(7999));
    EXPECT_TRUE(task->increase(1));
    EXPECT_FALSE(task->increase(1));
    EXPECT_TRUE(task->isFinished());
}

TEST_F(DailyTaskManagerTest, AClaimPaysTheGiftOnceTripledWhenTheVideoDoubledIt) {
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "plain");
        ClaimCounter counter;
        WalletRecorder wallet;
        DailyTaskManager::shared()->addListener(&counter);
        CoinManager::shared()->addListener(&wallet);
        const int coinsBefore = CoinManager::shared()->getCount(VirtualItemType::Coins);
        const int rotatesBefore = CoinManager::shared()->getCount(VirtualItemType::Rotate);
        auto task = giftBox();
        task->setDoubled(doubled);
        const int factor = doubled ? 3 : 1;

        EXPECT_TRUE(task->collectReward());
        EXPECT_FALSE(task->collectReward());
        EXPECT_TRUE(task->isClaimed());
        EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate),
                  rotatesBefore + factor * task->getRewardGiftRotates());
        EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins),
                  coinsBefore + factor * task->getRewardGiftCoins());
        EXPECT_EQ(wallet.calls, (std::vector<std::pair<VirtualItemType, float>>{{VirtualItemType::Rotate, 1.2f},
                                                                                {VirtualItemType::Coins, 1.2f}}));
        EXPECT_EQ(counter.claimed, 1);
        EXPECT_TRUE(readFile().is_object()) << "the claim saves the file";
        CoinManager::shared()->removeListener(&wallet);
        DailyTaskManager::shared()->removeListener(&counter);
    }
}

TEST_F(DailyTaskManagerTest, TheFileKeepsIndexProgressAndClaimAndDropsRowsOutsideTheTable) {
    const json document = {
        {"t", 1768478400},
        {"dt", json::array(
                   {{{"i", 3}, {"n", 120}, {"c", false}}, {{"i", 12}, {"n", 1}}, {{"i", 0}, {"n", 1}, {"c", true}}})}};
    const auto bytes = json::to_msgpack(document);
    testing_support::writeTextFile(writableDir() / DailyTaskManager::kFileName,
                                   std::string(bytes.begin(), bytes.end()));
    DailyTaskManager* manager = DailyTaskManager::shared();
    ASSERT_EQ(manager->getTasks().size(), 2u);
    EXPECT_EQ(manager->getTasks().at(0)->getData().target, 8000);
    EXPECT_EQ(manager->getTasks().at(0)->getProgress(), 120);
    EXPECT_TRUE(manager->getTasks().at(1)->isClaimed());
    manager->saveData();
    EXPECT_EQ(readFile(),
              (json{{"t", 1768478400},
                    {"dt", json::array({{{"i", 3}, {"n", 120}, {"c", false}}, {{"i", 0}, {"n", 1}, {"c", true}}})}}));
}

}  // namespace
