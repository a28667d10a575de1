#include "meta/Task.h"

#include "engine/base/Random.h"
#include "meta/DailyTaskManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

Task* Task::create(int index, const TaskData& data) {
    return engine::finishCreate(new Task(index, data));
}

bool Task::increase(int amount) {
    const bool before = isFinished();
    // Saturated: a progress read from the file may already stand at the top of the range.
    const std::int64_t sum = static_cast<std::int64_t>(m_progress) + amount;
    m_progress = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return !before && isFinished();
}

bool Task::collectReward() {
    if (m_claimed)
        return false;
    m_claimed = true;
    DailyTaskManager::shared()->collectReward(this);
    return true;
}

int Task::getRewardGiftRotates() {
    if (m_rotates == -1) {
        const auto& choices = m_data.rotateChoices;
        m_rotates = choices.empty() ? 0
                                    : choices[static_cast<std::size_t>(engine::Random::shared()->uniformInt(
                                          0, static_cast<std::int64_t>(choices.size()) - 1))];
    }
    return m_rotates;
}

int Task::getRewardGiftCoins() {
    if (m_giftCoins == 0)
        m_giftCoins = m_data.rewardAmount - 2 * getRewardGiftRotates();
    return m_giftCoins;
}
