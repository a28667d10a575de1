/*
 * Holds a task's progress, its one-time claim and its gift, starting from a copy of a template
 * row. The gift is worked out on first request: the rotators are drawn at random, the coins follow
 * from them, and both are kept so that later readers see the same gift. Replacing the template
 * with setData() does not reset a gift already worked out.
 */
#include "meta/Task.h"

#include "engine/base/Random.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/text/Localization.h"
#include "meta/DailyTaskManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

TaskData templateRow(int index) {
    // An index outside the table gives a login-type task with target 0 and no reward, which counts
    // as finished from the start because 0 >= 0.
    if (index < 0 || index >= static_cast<int>(DAILY_TASKS_DATA.size()))
        return TaskData{};
    return DAILY_TASKS_DATA[static_cast<std::size_t>(index)];
}

}  // namespace

Task* Task::create(int index) {
    return engine::finishCreate(new Task(index));
}

Task* Task::create(int index, const TaskData& data) {
    return engine::finishCreate(new Task(index, data));
}

Task::Task(int index) : m_index(index), m_data(templateRow(index)) {}

bool Task::increase(int amount) {
    // The state before the gain is compared with the state after it: with target 5, going from 3
    // to 5 returns true, and a further gain returns false.
    const bool before = isFinished();
    // A hand-edited file or a huge gain must not wrap the progress below the target.
    const std::int64_t sum = static_cast<std::int64_t>(m_progress) + amount;
    m_progress = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return !before && isFinished();
}

bool Task::collectReward() {
    if (m_claimed)
        return false;
    // The flag is set before the manager is called, so a second call made during the payment
    // returns false. Progress is not checked here.
    m_claimed = true;
    DailyTaskManager::shared()->collectReward(this);
    return true;
}

int Task::getRewardAmount() {
    // Coin rows pass through the gift arithmetic too: their rotator choice is 0, so a reward of 20
    // stays 20 − 2 × 0 = 20.
    return m_data.rewardKind == TaskData::kRewardGiftBox ? 1 : getRewardGiftCoins();
}

int Task::getRewardGiftRotates() {
    // −1 marks a draw not yet made, because 0 is a valid result.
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

const char* Task::getDescKey() const {
    switch (m_data.type) {
        case TaskData::kTypeScore:
            return "DAILY_TASK_GET_SCORE";
        case TaskData::kTypeLevelUp:
            return "DAILY_TASK_LEVEL_UP";
        case TaskData::kTypeRotate:
            return "DAILY_TASK_USE_ROTATE";
        case TaskData::kTypeAttTrack:
            return "DAILY_TASK_ATT_TRACK";
        case TaskData::kTypeSignIn:
            return "DAILY_TASK_SIGN_IN";
        case TaskData::kTypeFollowUs:
            return "DAILY_TASK_FOLLOW_US";
        default:
            return "DAILY_TASK_LOGIN";
    }
}

std::string Task::getDesc() const {
    return zorvan::L_STR(getDescKey());
}

std::string Task::getKey() const {
    const int type = m_data.type;
    // The level-up entry is a format, so it is filled with the target before the plain lookup
    // below.
    if (type == TaskData::kTypeLevelUp)
        return zorvan::to_string(kTaskKeys[TaskData::kTypeLevelUp], m_data.target);
    if (type < 0 || type >= static_cast<int>(kTaskKeys.size()))
        return kTaskKeys[TaskData::kTypeLogin];
    return kTaskKeys[static_cast<std::size_t>(type)];
}
