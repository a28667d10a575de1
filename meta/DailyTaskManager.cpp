#include "meta/DailyTaskManager.h"

#include "engine/base/Clock.h"
#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/DocumentUtils.h"
#include "framework/core/TimeUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "meta/CoinManager.h"
#include "meta/Task.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using nlohmann::json;

constexpr int kTypeAttTrack = 4;
constexpr int kTypeSignIn = 5;
constexpr float kRewardDisplayDelay = 1.2f;
constexpr int kTypeLogin = 0;
constexpr int kTypeScore = 1;
constexpr int kTypeRotate = 3;
constexpr int kDailyRows = 7;

std::string localDay(std::int64_t t) {
    return zorvan::formatDate(static_cast<int>(t), "%Y-%m-%d");
}

std::string dailyTaskPath() {
    return engine::FileUtils::shared()->getWritablePath() + DailyTaskManager::kFileName;
}

}  // namespace

const std::vector<TaskData>& DailyTaskManager::templates() {
    static const std::vector<TaskData> rows = {
        {0, 1, TaskData::kRewardGiftBox, 8, {1}},   {3, 1, TaskData::kRewardCoins, 20, {0}},
        {2, 5, TaskData::kRewardGiftBox, 8, {1}},   {1, 8000, TaskData::kRewardCoins, 30, {0}},
        {2, 15, TaskData::kRewardGiftBox, 8, {1}},  {2, 25, TaskData::kRewardGiftBox, 12, {1}},
        {2, 40, TaskData::kRewardGiftBox, 12, {1}}, {4, 1, TaskData::kRewardCoins, 100, {0}},
        {5, 1, TaskData::kRewardCoins, 100, {0}},   {6, 1, TaskData::kRewardCoins, 50, {0}},
    };
    return rows;
}

DailyTaskManager* DailyTaskManager::shared() {
    return engine::Singleton<DailyTaskManager>::get();
}

DailyTaskManager::DailyTaskManager() {
    loadData();
}

void DailyTaskManager::loadData() {
    m_refreshTime = 0;
    m_tasks.clear();
    const json document = zorvan::parseMsgPackFile(dailyTaskPath());
    if (!document.is_object())
        return;
    // Saturated: a float beyond the range of the time would convert with undefined behaviour.
    if (auto t = document.find("t"); t != document.end() && t->is_number())
        m_refreshTime = engine::jsonToInt64(*t).value_or(0);
    auto list = document.find("dt");
    if (list == document.end() || !list->is_array())
        return;
    const auto& rows = templates();
    for (const json& entry : *list) {
        if (!entry.is_object())
            continue;
        const auto index = entry.find("i");
        const std::int64_t row = index != entry.end() && index->is_number_integer() ? index->get<std::int64_t>() : 0;
        if (row < 0 || row >= static_cast<std::int64_t>(rows.size()))
            continue;  // not a row of the table: dropped
        engine::RefPtr<Task> task = Task::create(static_cast<int>(row), rows[static_cast<std::size_t>(row)]);
        if (auto n = entry.find("n"); n != entry.end() && n->is_number_integer())
            task->setProgress(engine::jsonToInt32(*n).value_or(0));
        if (auto c = entry.find("c"); c != entry.end() && c->is_boolean())
            task->setClaimed(c->get<bool>());
        m_tasks.push_back(task);
    }
}

void DailyTaskManager::saveData() {
    json tasks = json::array();
    for (const auto& task : m_tasks)
        tasks.push_back({{"i", task->getIndex()}, {"n", task->getProgress()}, {"c", task->isClaimed()}});
    const std::vector<std::uint8_t> bytes = json::to_msgpack(json{{"t", m_refreshTime}, {"dt", std::move(tasks)}});
    if (!engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), dailyTaskPath()))
        engine::log("Invalid daily file");
}

void DailyTaskManager::onLevelUp() {}

bool DailyTaskManager::collectReward(Task* task) {
    if (task->getData().rewardKind == TaskData::kRewardGiftBox) {
        const int factor = task->isDoubled() ? task->getMultiple() : 1;
        CoinManager::shared()->add(VirtualItemType::Rotate, task->getRewardGiftRotates() * factor, kRewardDisplayDelay);
        CoinManager::shared()->add(VirtualItemType::Coins, task->getRewardGiftCoins() * factor, kRewardDisplayDelay);
    }
    if (task->getData().type == kTypeSignIn)
        Settings::set(Settings::kDailySignInState, -1);
    if (task->getData().type == kTypeAttTrack)
        Settings::set(Settings::kDailyATTTrackingState, -1);
    // By index: a listener may remove itself while it is told.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->onTaskClaimed();
    saveData();
    return true;
}

bool DailyTaskManager::isReady() const {
    return fenwa::getIntConfig("daily_task_open") == 1;
}

void DailyTaskManager::checkDailyTaskRefresh() {
    const std::int64_t now = engine::Clock::shared()->wallSeconds();
    if (localDay(m_refreshTime) == localDay(now))
        return;
    m_refreshTime = now;
    m_tasks.clear();
    for (int row = 0; row < kDailyRows; ++row)
        m_tasks.emplace_back(Task::create(row, templates()[static_cast<std::size_t>(row)]));
    saveData();
}

void DailyTaskManager::addProgress(int type, int amount) {
    bool finished = false;
    for (const auto& task : m_tasks) {
        if (task->getData().type == type && task->increase(amount))
            finished = true;
    }
    if (finished) {
        for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->onTaskFinished();
    }
    saveData();
}

void DailyTaskManager::onLoginGame() {
    for (const auto& task : m_tasks) {
        if (task->getData().type == kTypeLogin && !task->isClaimed())
            (void)task->increase(1);
    }
    saveData();
}

void DailyTaskManager::onGotScore(int points) {
    addProgress(kTypeScore, points);
}

void DailyTaskManager::onUsedRotate() {
    addProgress(kTypeRotate, 1);
}

bool DailyTaskManager::isLoginGiftReady() const {
    if (!isReady())
        return false;
    const int firstLaunch = Settings::getInt(Settings::kFirstLaunchTime, 0);
    if (localDay(firstLaunch) == localDay(engine::Clock::shared()->wallSeconds()))
        return false;
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [](const auto& task) { return task->getData().type == kTypeLogin && !task->isClaimed(); });
}

bool DailyTaskManager::isHaveUnclaimedReward() const {
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [](const auto& task) { return task->isFinished() && !task->isClaimed(); });
}

void DailyTaskManager::addListener(DailyTaskListener* listener) {
    m_listeners.push_back(listener);
}

void DailyTaskManager::removeListener(DailyTaskListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}
