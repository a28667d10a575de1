/*
 * Keeps the day's tasks in memory and in a MessagePack file, and rebuilds them when the local date
 * changes. Game events arrive as calls that raise the tasks of one type; tasks that report a
 * change are announced to the listeners, and the whole state is then written out. Sign-in,
 * tracking and follow tasks are offered in addition to the daily rows, governed by one counter
 * each in the settings, which outlives the daily rebuild. Claims end in collectReward, which pays
 * gift boxes itself, while coin rewards are credited by the coin reveal.
 */
#include "meta/DailyTaskManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/DocumentUtils.h"
#include "framework/core/TimeUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "meta/CoinAnimation.h"
#include "meta/CoinManager.h"
#include "meta/Task.h"
#include "online/AccountStore.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace {

using nlohmann::json;

constexpr float kRewardDisplayDelay = 1.2f;
// Rows 0 to 6 make up each day's list; the three rows from 7 on are added only by their own
// offers.
constexpr int kDailyRows = 7;
constexpr int kRowAttTrack = 7;
constexpr int kRowSignIn = 8;
constexpr int kRowFollowUs = 9;
constexpr int kIntMax = std::numeric_limits<int>::max();

std::string dailyTaskPath() {
    return engine::FileUtils::shared()->getWritablePath() + DailyTaskManager::kFileName;
}

std::int64_t now() {
    return static_cast<std::int64_t>(engine::Clock::shared()->wallSeconds());
}

/// A JSON integer as a 64-bit value; an unsigned one above the signed range stops at its top.
std::int64_t integerValue(const json& value) {
    if (value.is_number_unsigned()) {
        // Converted directly, a value such as 9223372036854775808 would turn negative; it stops at
        // 9223372036854775807 instead.
        const auto unsignedValue = value.get<std::uint64_t>();
        return unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(unsignedValue);
    }
    return value.get<std::int64_t>();
}

/// "n" of an entry: an integer from 0, stopped at 2147483647.
int readProgress(const json& value) {
    // Both signed and unsigned JSON integers pass this test, while a fraction such as 3.0 does not
    // and reads as 0.
    if (!value.is_number_integer()) {
        engine::log("[DailyTask] a progress that is not an integer reads as 0");
        return 0;
    }
    const std::int64_t progress = integerValue(value);
    if (progress < 0) {
        engine::log("[DailyTask] a negative progress reads as 0");
        return 0;
    }
    if (progress > kIntMax) {
        engine::log("[DailyTask] a progress beyond 32 bits reads as 2147483647");
        return kIntMax;
    }
    return static_cast<int>(progress);
}

}  // namespace

DailyTaskManager* DailyTaskManager::shared() {
    return engine::Singleton<DailyTaskManager>::get();
}

// The order matters: loading leaves the refresh time at 0 when there is no usable file, and the
// check then sees a different day and builds the list.
DailyTaskManager::DailyTaskManager() {
    loadData();
    checkDailyTaskRefresh();
}

void DailyTaskManager::loadData() {
    // Reset first, so each early return below leaves an empty list with time 0, which the day
    // check treats as outdated.
    m_state.refreshTime = 0;
    m_state.tasks.clear();
    const json document = zorvan::parseMsgPackFile(dailyTaskPath());
    if (document.is_null()) {
        engine::log("[DailyTask] no readable task file; the day's tasks are built");
        return;
    }
    const auto list = document.is_object() ? document.find("dt") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        engine::log("[DailyTask] the task file holds no task list; the day's tasks are built");
        return;
    }
    // Read only once the task list is known to exist. Today's date taken from a file without a
    // list would keep the day check from building one.
    if (auto t = document.find("t"); t != document.end()) {
        if (t->is_number_integer())
            m_state.refreshTime = integerValue(*t);
        else
            engine::log("[DailyTask] a refresh time that is not an integer reads as 0");
    }

    std::array<bool, 10> seen{};
    static_assert(seen.size() == 10, "one flag per template row");
    for (const json& entry : *list) {
        if (!entry.is_object()) {
            engine::log("[DailyTask] an entry that is not an object is dropped");
            continue;
        }
        // An entry without "i" stands for row 0, whereas an "i" that is not an integer becomes -1
        // and is dropped by the range test.
        int row = 0;
        if (auto i = entry.find("i"); i != entry.end()) {
            const std::int64_t index = i->is_number_integer() ? integerValue(*i) : -1;
            if (index < 0 || index >= static_cast<std::int64_t>(DAILY_TASKS_DATA.size())) {
                engine::log("[DailyTask] an entry outside the template rows is dropped");
                continue;
            }
            row = static_cast<int>(index);
        }
        if (seen[static_cast<std::size_t>(row)]) {
            // One task per row, so no reward can be listed (and paid) twice.
            engine::log("[DailyTask] a second entry of a row is dropped");
            continue;
        }
        // Marked as soon as the row is accepted, so the first entry of a row wins even if its
        // progress or claim is unreadable.
        seen[static_cast<std::size_t>(row)] = true;
        engine::RefPtr<Task> task = Task::create(row);
        if (auto n = entry.find("n"); n != entry.end())
            task->setProgress(readProgress(*n));
        if (auto c = entry.find("c"); c != entry.end()) {
            if (c->is_boolean())
                task->setClaimed(c->get<bool>());
            else
                engine::log("[DailyTask] a claim that is not a boolean reads as false");
        }
        task->setValid(true);
        m_state.tasks.pushBack(task.get());
    }
}

// Writes the complete state each time. The keys "t", "dt", "i", "n" and "c" are the ones loadData
// looks for, so a change here needs the same change there.
void DailyTaskManager::saveData() {
    std::vector<std::uint8_t> bytes;
    try {
        json tasks = json::array();
        for (Task* task : m_state.tasks)
            tasks.push_back({{"i", task->getIndex()}, {"n", task->getProgress()}, {"c", task->isClaimed()}});
        bytes = json::to_msgpack(json{{"t", m_state.refreshTime}, {"dt", std::move(tasks)}});
    } catch (const json::exception&) {
        // Returning here leaves the previous file as it is, since nothing has been opened for
        // writing yet.
        engine::log("Invalid daily file");
        return;
    }
    // Through a temporary file and a rename: a save cut short leaves the last complete file.
    if (!engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), dailyTaskPath()))
        engine::log("[DailyTask] the task file could not be written; the tasks in memory stay");
}

void DailyTaskManager::checkDailyTaskRefresh() {
    const std::int64_t current = now();
    if (zorvan::isSameLocalDay(m_state.refreshTime, current))
        return;
    // A clock set back gives another date too; a jump forward cannot be told from a new day either.
    if (m_state.refreshTime > current)
        engine::log("[DailyTask] the clock is before the tasks' day; rebuilding");
    // This clears the list, so the optional tasks can only be added after it. It also sets the new
    // date, so further checks on the same day return early and the offers are counted once a day.
    // The single save at the end covers both parts.
    loadDailyTask();
    checkSignIn();
    checkFollowUs();
    saveData();
}

// Changes memory only; checkDailyTaskRefresh saves after the optional rows have been added.
void DailyTaskManager::loadDailyTask() {
    m_state.refreshTime = now();
    m_state.tasks.clear();
    for (int row = 0; row < kDailyRows; ++row) m_state.tasks.pushBack(Task::create(row));
}

// Adds an optional row if enough games were finished, its counter is still open and the player
// qualifies. The counter holds the offers made so far: 0, 1 and 2 each allow one more, and the
// third offer leaves 3, which checkLimitState refuses.
void DailyTaskManager::offerOptionalTask(const char* stateKey, int row, bool offerAnyway,
                                         void (DailyTaskManager::*complete)()) {
    if (Settings::getInt(Settings::kFinishCount, 0) < kOptionalTaskGames)
        return;
    const int state = Settings::getInt(stateKey, 0);
    if (checkLimitState(state))
        return;
    // 996 to 998: done and not yet claimed, offered whoever the player is now.
    if (state <= 995 && !offerAnyway)
        return;
    // The row has to be in the list before `complete` runs, because that raises only the tasks it
    // finds there.
    m_state.tasks.pushBack(Task::create(row));
    Settings::set(stateKey, state + 1);
    // Done before it was offered: it is offered already finished.
    if (state > 994)
        (this->*complete)();
}

void DailyTaskManager::checkSignIn() {
    // Offered to guests only, unless the sign-in was already done and its reward is still open.
    offerOptionalTask(Settings::kDailySignInState, kRowSignIn, AccountStore::shared()->isGuest(),
                      &DailyTaskManager::onSignIn);
}

void DailyTaskManager::checkAttTrack() {
    offerOptionalTask(Settings::kDailyATTTrackingState, kRowAttTrack, fenwa::isAdTrackingDenied(),
                      &DailyTaskManager::onAttAuth);
}

// Differs from the other offers in that no condition on the player is asked and the row is not
// completed on the spot. The counter still ends the offers after the third.
void DailyTaskManager::checkFollowUs() {
    if (Settings::getInt(Settings::kFinishCount, 0) < kOptionalTaskGames)
        return;
    const int state = Settings::getInt(Settings::kFollowUsFbState, 0);
    if (checkLimitState(state))
        return;
    m_state.tasks.pushBack(Task::create(kRowFollowUs));
    Settings::set(Settings::kFollowUsFbState, state + 1);
}

// Raises the login tasks without telling the listeners, unlike addProgress, and saves even if no
// such task is listed.
void DailyTaskManager::onLoginGame() {
    for (Task* task : m_state.tasks) {
        if (task->getData().type == TaskData::kTypeLogin)
            task->increase(1);
    }
    saveData();
}

void DailyTaskManager::addProgress(int type, int amount) {
    // A copy: a listener may rebuild or wipe the list while it is told.
    const engine::RefVector<Task> tasks = m_state.tasks;
    for (Task* task : tasks) {
        // The listeners hear of a task only when increase returns true; other progress is saved
        // silently.
        if (task->getData().type == type && task->increase(amount))
            notifyChange();
    }
    // One save after the loop, taken from the current list and not the copy, so a rebuild by a
    // listener is what reaches the file.
    saveData();
}

void DailyTaskManager::onGotScore(int points) {
    // Only negative points are refused; 0 passes and still causes a save.
    if (points < 0)
        return;
    addProgress(TaskData::kTypeScore, points);
}

void DailyTaskManager::onUsedRotate() {
    addProgress(TaskData::kTypeRotate, 1);
}

void DailyTaskManager::onLevelUp(int levels) {
    if (levels < 1)
        return;
    addProgress(TaskData::kTypeLevelUp, levels);
}

void DailyTaskManager::completeOffer(const char* stateKey, int type) {
    if (checkLimitState(Settings::getInt(stateKey, 0)))
        return;
    // Stored before the progress is reported, so listeners already find it done. The mark also
    // remains when no task of this type is listed today, and a later offer then starts out
    // finished.
    Settings::set(stateKey, kStateDone);
    addProgress(type, 1);
}

void DailyTaskManager::onSignIn() {
    completeOffer(Settings::kDailySignInState, TaskData::kTypeSignIn);
}

void DailyTaskManager::onAttAuth() {
    completeOffer(Settings::kDailyATTTrackingState, TaskData::kTypeAttTrack);
}

// The follow task is claimed in the same step as it is completed, with no press of a claim button.
void DailyTaskManager::onFollowUs() {
    if (checkLimitState(Settings::getInt(Settings::kFollowUsFbState, 0)))
        return;
    Settings::set(Settings::kFollowUsFbState, kStateDone);
    const engine::RefVector<Task> tasks = m_state.tasks;
    for (Task* task : tasks) {
        if (task->getData().type != TaskData::kTypeFollowUs || !task->increase(1))
            continue;
        if (!task->isClaimed()) {
            // Set before collectReward, which tells the listeners and saves; both must already see
            // the task as claimed.
            task->setClaimed(true);
            collectReward(task);
        }
        notifyChange();
    }
    // The coin reveal credits the coins when they arrive.
    CoinAnimation::show(DAILY_TASKS_DATA[kRowFollowUs].rewardAmount, true, false, 0.0f, 0.0f);
    // From now on the test at the top returns early, which keeps a second follow from paying
    // again.
    Settings::set(Settings::kFollowUsFbState, kStateClaimed);
    saveData();
}

// Does not mark the task itself; the caller must have set the claim, as onFollowUs does, or the
// save below stores it as unclaimed. Coin rewards are not paid here either: the callers start the
// coin reveal for them.
bool DailyTaskManager::collectReward(Task* task) {
    const TaskData& data = task->getData();
    if (data.rewardKind == TaskData::kRewardGiftBox) {
        // With a multiple of 3, a doubled box of 2 rotates and 30 coins pays 6 and 90; without
        // doubling the factor is 1.
        const int factor = task->isDoubled() ? task->getMultiple() : 1;
        CoinManager::shared()->add(VirtualItemType::Rotate, task->getRewardGiftRotates() * factor, kRewardDisplayDelay);
        CoinManager::shared()->add(VirtualItemType::Coins, task->getRewardGiftCoins() * factor, kRewardDisplayDelay);
    }
    if (data.type == TaskData::kTypeSignIn)
        Settings::set(Settings::kDailySignInState, kStateClaimed);
    if (data.type == TaskData::kTypeAttTrack)
        Settings::set(Settings::kDailyATTTrackingState, kStateClaimed);
    // The loop runs over a copy because a listener may add or remove listeners while being told.
    // The lookup skips those removed in the meantime, whose pointers may no longer be valid; those
    // added are first told next time.
    const std::vector<DailyTaskListener*> listeners = m_listeners;
    for (DailyTaskListener* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->onTaskClaimed();
    }
    saveData();
    return true;
}

void DailyTaskManager::notifyChange() {
    const std::vector<DailyTaskListener*> listeners = m_listeners;
    for (DailyTaskListener* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->onTaskFinished();
    }
    // The test asks for claims, so finishing the last task is not enough for the event while a
    // reward is still open.
    if (isAllTaskFinished())
        Stats::onEvent("Daily_task_clam_all");
}

bool DailyTaskManager::isReady() const {
    return fenwa::getIntConfig("daily_task_open") == 1;
}

bool DailyTaskManager::isLoginGiftReady() const {
    if (!isReady())
        return false;
    // The login gift is held back on the day of the first launch. Without a stored time the value
    // 0 lies in 1970, so the gift is not held back.
    if (zorvan::isSameLocalDay(Settings::getInt(Settings::kFirstLaunchTime, 0), now()))
        return false;
    return std::any_of(m_state.tasks.begin(), m_state.tasks.end(), [](const Task* task) {
        return task->getData().type == TaskData::kTypeLogin && !task->isClaimed();
    });
}

bool DailyTaskManager::isHaveUnclaimedReward() const {
    return std::any_of(m_state.tasks.begin(), m_state.tasks.end(),
                       [](const Task* task) { return task->isFinished() && !task->isClaimed(); });
}

bool DailyTaskManager::isAllTaskFinished() const {
    return std::all_of(m_state.tasks.begin(), m_state.tasks.end(), [](const Task* task) { return task->isClaimed(); });
}

// Returns the template row and not the place in the list. A result of 0 can mean row 0 or that
// nothing is left to claim.
int DailyTaskManager::getFrontUnclaimedIndex() const {
    for (const Task* task : m_state.tasks) {
        if (!task->isClaimed())
            return task->getIndex();
    }
    return 0;
}

void DailyTaskManager::clearData() {
    m_state.refreshTime = now();
    m_state.tasks.clear();
    saveData();
    loadDailyTask();
}

// True means the offer is closed. Counters 0 to 2 are open, 3 to 995 closed, 996 to 998 open again
// for a reward not yet collected, and those above closed.
bool DailyTaskManager::checkLimitState(int state) {
    return state == kStateClaimed || state > 998 || (state >= 3 && state <= 995);
}

// The pointer is not owned, so a listener must remove itself before it is destroyed. Adding it
// twice makes it hear each event twice.
void DailyTaskManager::addListener(DailyTaskListener* listener) {
    m_listeners.push_back(listener);
}

// Takes out one entry per call and ignores a listener that is not registered.
void DailyTaskManager::removeListener(DailyTaskListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}
