/*
 * Checks the task manager without its dialog: when the list is rebuilt, what its file may contain,
 * how game events advance the tasks, who is told, and what a claim pays. The list belongs to one
 * local date and is stored as MessagePack, with "t" for the time and "dt" for the entries;
 * restartTasks() plays the next start of the game, which reads that file back. The two optional
 * tasks also have a state in the settings, which counts the days they were offered and closes the
 * offer. Many checks compare the whole list as plain rows, so an unexpected change in another task
 * fails them too.
 */
#include "meta/DailyTaskManager.h"

#include "engine/base/Random.h"
#include "meta/CoinManager.h"
#include "meta/Task.h"
#include "online/AccountStore.h"
#include "tests/meta/RewardFixture.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

// Counts the notifications rather than noting that they came, so a repeated one is caught.
struct ClaimCounter : DailyTaskListener {
    int finished = 0;
    int claimed = 0;
    void onTaskFinished() override { ++finished; }
    void onTaskClaimed() override { ++claimed; }
};

struct WalletRecorder : CoinListener {
    // Keeps the calls in order, which also allows the order of payment to be checked.
    std::vector<std::pair<VirtualItemType, float>> calls;
    void onVirtualItemChanged(VirtualItemType type, float delay) override { calls.emplace_back(type, delay); }
};

/// One task as the file and the list hold it.
struct Row {
    int index;
    int progress;
    bool claimed;
    // Compares all three fields, so two lists are equal only if they have the same tasks in the
    // same order and state.
    bool operator==(const Row&) const = default;
};

// Copies the values out of the tasks, so that a snapshot stays usable after the manager has
// replaced its list.
std::vector<Row> rowsOf(const DailyTaskManager* manager) {
    std::vector<Row> rows;
    for (const Task* task : manager->getTasks())
        rows.push_back({task->getIndex(), task->getProgress(), task->isClaimed()});
    return rows;
}

// The seven daily rows, untouched. Rows 7 to 9 are missing because the tracking task is not
// offered and the other two depend on their states.
const std::vector<Row> kFreshDay = {{0, 0, false}, {1, 0, false}, {2, 0, false}, {3, 0, false},
                                    {4, 0, false}, {5, 0, false}, {6, 0, false}};

/// 2026-01-15 00:00:00 UTC.
constexpr double kJan15 = 1768435200.0;

class DailyTaskManagerTest : public reward_test::RewardFixture {
protected:
    // Builds a gift box outside the daily list: index 10 is one past the last table row. With the
    // default choice of {1}, the draw can only give one rotator, which makes the payment
    // predictable.
    static engine::RefPtr<Task> giftBox(int value = 8, std::vector<int> choices = {1}) {
        return Task::create(10, TaskData{7, 1, TaskData::kRewardGiftBox, value, std::move(choices)});
    }
    // Returns the first task of a type, or null if none is listed. Four rows share the level type,
    // so tests reach those by position instead.
    static Task* taskOfType(int type) {
        for (Task* task : DailyTaskManager::shared()->getTasks()) {
            if (task->getData().type == type)
                return task;
        }
        return nullptr;
    }
};

// --- The day changes

TEST_F(DailyTaskManagerTest, TheTasksAreRebuiltExactlyWhenTheLocalDateChanges) {
    // The list is built at one time and place and checked at another; "rebuilt" says whether the
    // two fall on different local dates.
    struct Case {
        const char* name;
        const char* builtZone;
        double builtAt;
        const char* checkedZone;
        double checkedAt;
        bool rebuilt;
    };
    // 2026-03-29 00:00 and 2026-10-25 00:00 in Berlin: the days the clocks move.
    const double berlinSpring = 1774738800.0;
    const double berlinAutumn = 1792879200.0;
    // Local days are not all 86400 s long. The spring day ends after 82800 s and the autumn day
    // after 90000 s, so at 86400 s it is only 23:00 on the autumn day. For the journeys the zone
    // at the check decides: 16:00 UTC is 01:00 of the next day in Tokyo, while 01:00 UTC on the
    // 16th is still 17:00 on the 15th in Los Angeles.
    const Case cases[] = {
        {"last second of the day", "UTC", kJan15 + 86398, "UTC", kJan15 + 86399, false},
        {"midnight", "UTC", kJan15 + 86399, "UTC", kJan15 + 86400, true},
        {"a 23-hour day, its last second", "Europe/Berlin", berlinSpring, "Europe/Berlin", berlinSpring + 82799, false},
        {"a 23-hour day, the next midnight", "Europe/Berlin", berlinSpring, "Europe/Berlin", berlinSpring + 82800,
         true},
        {"a 25-hour day, 23:00", "Europe/Berlin", berlinAutumn, "Europe/Berlin", berlinAutumn + 86400, false},
        {"a 25-hour day, the next midnight", "Europe/Berlin", berlinAutumn, "Europe/Berlin", berlinAutumn + 90000,
         true},
        {"to Tokyo across midnight", "UTC", kJan15 + 14 * 3600, "Asia/Tokyo", kJan15 + 16 * 3600, true},
        {"to Los Angeles, the same local day", "UTC", kJan15 + 23 * 3600, "America/Los_Angeles", kJan15 + 25 * 3600,
         false},
        {"the clock set back a day", "UTC", kJan15 + 12 * 3600, "UTC", kJan15 - 12 * 3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, since its file could be loaded and its log line
        // could be found by this one.
        removeTaskFile();
        logs().clear();
        clock()->setTimeZone(c.builtZone);
        clock()->setWallTime(c.builtAt);
        DailyTaskManager* manager = restartTasks();
        ASSERT_EQ(rowsOf(manager), kFreshDay);
        // Together with the claim below this makes the list differ from a fresh one; otherwise a
        // kept list and a rebuilt one would look alike.
        manager->onGotScore(100);
        ASSERT_TRUE(manager->getTasks().at(1)->collectReward());
        const std::vector<Row> played = rowsOf(manager);

        clock()->setTimeZone(c.checkedZone);
        clock()->setWallTime(c.checkedAt);
        manager->checkDailyTaskRefresh();
        EXPECT_EQ(rowsOf(manager), c.rebuilt ? kFreshDay : played);
        // A clock before the saved day is logged as well as rebuilt. Of the cases above, only the
        // last one goes back in time.
        EXPECT_EQ(logs().contains("[DailyTask] the clock is before the tasks' day; rebuilding"),
                  c.checkedAt < c.builtAt);
        // What the next start reads is what the list holds now.
        EXPECT_EQ(rowsOf(restartTasks()), rowsOf(manager));
    }
}

TEST_F(DailyTaskManagerTest, TwoStartsOnOneLocalDateKeepProgressAndClaims) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onLoginGame();
    manager->onUsedRotate();
    ASSERT_TRUE(manager->getTasks().at(1)->collectReward());
    const std::vector<Row> played = rowsOf(manager);
    // The last second of the same date, the latest moment at which the list must still be kept.
    clock()->setWallTime(kJan15 + 86399);
    EXPECT_EQ(rowsOf(restartTasks()), played);
}

// --- The task file

TEST_F(DailyTaskManagerTest, TheTaskFileIsReadWithinTheTemplateRowsAndBounds) {
    const json now = static_cast<std::int64_t>(kStartWallTime);
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        std::vector<Row> loaded;
    };
    // Wraps entries in a file of today's date, so that only the entries decide what is loaded. In
    // an entry "i" is the row, "n" the progress and "c" the claim.
    const auto file = [&](json entries) {
        const auto bytes = json::to_msgpack(json{{"t", now}, {"dt", std::move(entries)}});
        return std::string(bytes.begin(), bytes.end());
    };
    const auto packed = [](const json& document) {
        const auto bytes = json::to_msgpack(document);
        return std::string(bytes.begin(), bytes.end());
    };
    // Bad entries are dealt with one by one and do not spoil the rest. Rows -1, 10 and "2" are
    // dropped, and row 4 beside them survives. Of a repeated row the first entry counts, so the
    // later claim with 9000 is ignored. Negative or fractional progress becomes 0, while 2^40 is
    // held at the largest int. A claim counts only as a real boolean, so the number 1 leaves the
    // task unclaimed.
    const Case cases[] = {
        {"no file", "", {}},
        {"random bytes", std::string("\xc1\xff\x00\x13garbage", 11), {}},
        {"an empty object", packed(json::object()), {}},
        {"a list that is no array", packed(json{{"t", now}, {"dt", 3}}), {}},
        {"rows outside the table",
         file({{{"i", -1}, {"n", 1}}, {{"i", 10}, {"n", 1}}, {{"i", "2"}, {"n", 1}}, {{"i", 4}, {"n", 2}}}),
         {{4, 2, false}}},
        {"a row given twice", file({{{"i", 3}, {"n", 5}}, {{"i", 3}, {"n", 9000}, {"c", true}}}), {{3, 5, false}}},
        {"bad progress",
         file({{{"i", 1}, {"n", -5}}, {{"i", 2}, {"n", 1.5}}, {{"i", 3}, {"n", std::int64_t{1} << 40}}}),
         {{1, 0, false}, {2, 0, false}, {3, std::numeric_limits<int>::max(), false}}},
        {"a claim that is no boolean", file({{{"i", 1}, {"n", 1}, {"c", 1}}}), {{1, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyTaskManager* manager = DailyTaskManager::shared();
        // The empty case stands for no file at all, so the file of the previous case has to go.
        removeTaskFile();
        if (!c.bytes.empty())
            writeTaskFile(c.bytes);
        manager->loadData();
        EXPECT_EQ(rowsOf(manager), c.loaded);
        if (c.loaded.empty()) {
            // A file with no readable tasks is of no day: the next check builds today's seven.
            EXPECT_EQ(manager->getRefreshTime(), 0);
            manager->checkDailyTaskRefresh();
            EXPECT_EQ(rowsOf(manager), kFreshDay);
        }
    }
}

TEST_F(DailyTaskManagerTest, ASavedListLoadsAgainAndAGiftBoxDrawsItsRotatorsAfresh) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onGotScore(1234);
    ASSERT_TRUE(manager->getTasks().at(1)->collectReward());
    Task* box = manager->getTasks().at(0);
    // Makes the old box draw, so that a draw wrongly carried over would have something to carry.
    box->getRewardGiftRotates();
    const std::vector<Row> saved = rowsOf(manager);
    EXPECT_EQ(readTaskFile().at("t"), static_cast<std::int64_t>(kStartWallTime));

    manager->loadData();
    EXPECT_EQ(rowsOf(manager), saved);
    // The draw is not stored: the reloaded box draws at its first use and takes its coins from that draw.
    Task* reloaded = manager->getTasks().at(0);
    EXPECT_NE(reloaded, box);
    const int rotates = reloaded->getRewardGiftRotates();
    EXPECT_EQ(rotates, 1);
    // A rotator takes the place of two coins: 8 - 2 x 1 = 6.
    EXPECT_EQ(reloaded->getRewardGiftCoins(), 8 - 2 * rotates);
}

TEST_F(DailyTaskManagerTest, AGiftBoxDrawsItsRotatorsOnceAndPaysTheRestInCoins) {
    // Twenty seeds let both choices come up without tying the test to one random sequence.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::shared()->seed(seed);
        auto task = giftBox(8, {1, 2});
        const int rotates = task->getRewardGiftRotates();
        ASSERT_TRUE(rotates == 1 || rotates == 2) << rotates;
        // Asking again must not draw again. Otherwise the box could show one number of rotators
        // and pay another, and the coins would no longer make up the rest.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(task->getRewardGiftRotates(), rotates);
        // One rotator leaves 6 coins and two leave 4.
        EXPECT_EQ(task->getRewardGiftCoins(), 8 - 2 * rotates);
    }
}

// --- Offer states of the optional tasks

TEST_F(DailyTaskManagerTest, TheSignInAndFollowTasksAreOfferedThreeDaysAndThenNever) {
    struct Case {
        const char* name;
        const char* stateKey;
        int row;
    };
    for (const Case& c :
         {Case{"sign-in", Settings::kDailySignInState, 8}, Case{"follow", Settings::kFollowUsFbState, 9}}) {
        SCOPED_TRACE(c.name);
        Settings::set(Settings::kFinishCount, 10);
        // Both states are reset for both cases, since each rebuild moves the two of them.
        Settings::set(Settings::kDailySignInState, 0);
        Settings::set(Settings::kFollowUsFbState, 0);
        for (int day = 1; day <= 5; ++day) {
            // A new date for each start, because only a rebuild counts a day of the offer.
            clock()->setWallTime(kStartWallTime + 86400.0 * day);
            DailyTaskManager* manager = restartTasks();
            bool offered = false;
            // Looks through the whole list, as the place of the row depends on which other offer
            // is present.
            for (const Task* task : manager->getTasks()) offered |= task->getIndex() == c.row;
            EXPECT_EQ(offered, day <= 3) << "day " << day;
            // The state counts 1, 2, 3 with the days offered and then stands still: 3 is the
            // closed value, so days 4 and 5 leave it alone.
            EXPECT_EQ(Settings::getInt(c.stateKey, 0), std::min(day, 3)) << "day " << day;
        }
        // Back to the start for the second case. Its first day then lies before the saved list's
        // day, which is a change of date as well and so rebuilds.
        clock()->setWallTime(kStartWallTime);
    }
}

TEST_F(DailyTaskManagerTest, ASignInBeforeTenGamesIsOfferedFinishedAndItsClaimClosesTheOffer) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onSignIn();
    // The sign-in is remembered in the state, as there is no listed task yet that could take it.
    EXPECT_EQ(Settings::getInt(Settings::kDailySignInState, 0), 996);
    // The account is still a guest, so the finished task below can only come from the remembered
    // state.
    ASSERT_TRUE(AccountStore::shared()->isGuest());

    Settings::set(Settings::kFinishCount, 10);
    clock()->setWallTime(kStartWallTime + 86400);
    manager = restartTasks();
    Task* signIn = taskOfType(TaskData::kTypeSignIn);
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->isFinished());
    EXPECT_FALSE(signIn->isClaimed());
    EXPECT_TRUE(signIn->collectReward());
    // The claim closes the offer for good, and the next day's list is built without the task.
    EXPECT_EQ(Settings::getInt(Settings::kDailySignInState, 0), -1);

    clock()->setWallTime(kStartWallTime + 2 * 86400);
    restartTasks();
    EXPECT_EQ(taskOfType(TaskData::kTypeSignIn), nullptr);
}

TEST_F(DailyTaskManagerTest, ClosedStatesAndTooFewGamesOfferNothingAndCompleteNothing) {
    Settings::set(Settings::kFinishCount, 9);
    clock()->setWallTime(kStartWallTime + 86400);
    EXPECT_EQ(rowsOf(restartTasks()), kFreshDay);
    // Nine games are one too few. The state stays at 0, so days before the offer opens do not use
    // up its three days.
    EXPECT_EQ(Settings::getInt(Settings::kDailySignInState, 0), 0);
    EXPECT_EQ(Settings::getInt(Settings::kFollowUsFbState, 0), 0);

    Settings::set(Settings::kFinishCount, 10);
    // The three closed kinds of state: below zero by the claim, at the upper end, and between the
    // days offered and the remembered sign-in.
    for (int state : {-1, 999, 500}) {
        SCOPED_TRACE(state);
        Settings::set(Settings::kDailySignInState, state);
        Settings::set(Settings::kFollowUsFbState, state);
        // Gives each state a date of its own, 9, 1009 and 510 days on, so that each restart
        // rebuilds the list and consults the state.
        clock()->setWallTime(kStartWallTime + 86400.0 * (state + 10));
        DailyTaskManager* manager = restartTasks();
        EXPECT_EQ(rowsOf(manager), kFreshDay);
        const int coins = CoinManager::shared()->getCount(VirtualItemType::Coins);
        // With the offer closed the hooks must change neither the state nor the coins; the wait
        // afterwards gives a delayed payment time to show.
        manager->onSignIn();
        manager->onFollowUs();
        advance(3.0f);
        EXPECT_EQ(Settings::getInt(Settings::kDailySignInState, 0), state);
        EXPECT_EQ(Settings::getInt(Settings::kFollowUsFbState, 0), state);
        EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), coins);
    }
}

TEST_F(DailyTaskManagerTest, TheOfferStateTableClosesWhatItSays) {
    // Fixes both edges of the open ranges. 0 to 2 are days still on offer and 996 to 998 are open
    // too, while -1, 3 to 995 and everything from 999 up are closed. Of the negative numbers
    // tried, only -1 closes; -2 does not.
    const std::vector<std::pair<int, bool>> table = {{-2, false},  {-1, true},  {0, false},    {1, false},
                                                     {2, false},   {3, true},   {995, true},   {996, false},
                                                     {998, false}, {999, true}, {100000, true}};
    for (const auto& [state, closed] : table) EXPECT_EQ(DailyTaskManager::checkLimitState(state), closed) << state;
}

// --- Hooks

TEST_F(DailyTaskManagerTest, TheScoreHookFinishesItsTaskOnceAndSavesEveryTime) {
    ClaimCounter counter;
    DailyTaskManager* manager = DailyTaskManager::shared();
    // The manager outlives the test and is handed the address of a local object, so the counter
    // has to be removed again before the test ends.
    manager->addListener(&counter);
    Task* score = taskOfType(TaskData::kTypeScore);
    // One point short of the target of 8000, to show that the notice comes from the crossing and
    // not from the size of the gain.
    manager->onGotScore(7999);
    EXPECT_EQ(counter.finished, 0);
    manager->onGotScore(1);
    EXPECT_EQ(counter.finished, 1);
    manager->onGotScore(500);
    // A negative gain is ignored: 7999 + 1 + 500 = 8500, with nothing taken off.
    manager->onGotScore(-50);
    EXPECT_EQ(counter.finished, 1);
    EXPECT_EQ(score->getProgress(), 8500);
    EXPECT_EQ(readTaskFile().at("dt").at(3).at("n"), 8500);

    // A gain that would wrap stops at the top, and the crossing is still reported once.
    score->setProgress(0);
    manager->onGotScore(std::numeric_limits<int>::max());
    // This gain alone would wrap round to a negative number, which would make the task unfinished
    // again and let it be reported once more.
    manager->onGotScore(std::numeric_limits<int>::max());
    EXPECT_EQ(score->getProgress(), std::numeric_limits<int>::max());
    EXPECT_EQ(counter.finished, 2);
    manager->removeListener(&counter);
}

TEST_F(DailyTaskManagerTest, RotatorAndLevelHooksFinishTheirTasksAndTheLoginHookTellsNobody) {
    ClaimCounter counter;
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->addListener(&counter);
    manager->onUsedRotate();
    EXPECT_TRUE(taskOfType(TaskData::kTypeRotate)->isFinished());
    EXPECT_EQ(counter.finished, 1);
    // Five level-ups reach the target of row 2 but not those of 15, 25 and 40, so exactly one more
    // task is reported.
    for (int i = 0; i < 5; ++i) manager->onLevelUp();
    EXPECT_TRUE(manager->getTasks().at(2)->isFinished());
    EXPECT_EQ(counter.finished, 2);

    Task* login = manager->getTasks().at(0);
    manager->onLoginGame();
    ASSERT_TRUE(login->collectReward());
    // Comes after the claim on purpose. The progress goes on counting, yet the listeners hear of
    // neither login.
    manager->onLoginGame();
    EXPECT_EQ(login->getProgress(), 2) << "a claimed login task counts too";
    EXPECT_EQ(counter.finished, 2);
    manager->removeListener(&counter);
}

TEST_F(DailyTaskManagerTest, AllClaimedIsSentFromACrossingHookOnlyWhenEveryTaskIsClaimed) {
    Settings::set(Settings::kFinishCount, 10);
    Settings::set(Settings::kDailySignInState, 3);  // closed: only the follow task is added
    clock()->setWallTime(kStartWallTime + 86400);
    DailyTaskManager* manager = restartTasks();
    ASSERT_NE(taskOfType(TaskData::kTypeFollowUs), nullptr);
    // Claims all but the follow task. These claims send no event themselves; the check for a
    // complete list belongs to the hooks.
    for (Task* task : manager->getTasks()) {
        if (task->getData().type != TaskData::kTypeFollowUs)
            task->collectReward();
    }
    manager->onUsedRotate();  // crosses nothing: the rotator task was claimed unfinished
    EXPECT_EQ(countEvent("Daily_task_clam_all"), 0);
    // As the last open task is claimed within this hook, the check that follows finds the list
    // complete and sends the event.
    manager->onFollowUs();  // claims the follow task as it crosses
    EXPECT_EQ(countEvent("Daily_task_clam_all"), 1);
}

TEST_F(DailyTaskManagerTest, FollowingPaysFiftyCoinsOnceAndClaimsTheListedTask) {
    Settings::set(Settings::kFinishCount, 10);
    clock()->setWallTime(kStartWallTime + 86400);
    DailyTaskManager* manager = restartTasks();
    Task* follow = taskOfType(TaskData::kTypeFollowUs);
    ASSERT_NE(follow, nullptr);
    const int coins = CoinManager::shared()->getCount(VirtualItemType::Coins);
    manager->onFollowUs();
    // The coins are paid with a delay, so the balance is read only after a wait.
    advance(3.0f);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), coins + 50);
    EXPECT_TRUE(follow->isClaimed());
    EXPECT_EQ(Settings::getInt(Settings::kFollowUsFbState, 0), -1);
    // The state is closed by now, so the repeated call must neither pay nor claim again.
    manager->onFollowUs();
    advance(3.0f);
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), coins + 50);
}

TEST_F(DailyTaskManagerTest, WithTheTasksSwitchedOffTheHooksStillCountAndSave) {
    remote().set("daily_task_open", 0);
    DailyTaskManager* manager = DailyTaskManager::shared();
    // The switch decides only whether the tasks are shown as ready. Progress is still saved, so a
    // player loses nothing if they are switched on later.
    EXPECT_FALSE(manager->isReady());
    manager->onGotScore(40);
    EXPECT_EQ(readTaskFile().at("dt").at(3).at("n"), 40);
}

TEST_F(DailyTaskManagerTest, AListenerRemovedDuringARoundIsNotToldAfterwards) {
    struct Remover : DailyTaskListener {
        DailyTaskListener* other = nullptr;
        int finished = 0;
        void onTaskFinished() override {
            ++finished;
            // Changes the list of listeners while the manager is going through it. The manager
            // must cope with the change and must also skip the listener that has just left, which
            // may already be destroyed in real use.
            DailyTaskManager::shared()->removeListener(other);
        }
        void onTaskClaimed() override {}
    };
    ClaimCounter second;
    Remover first;
    first.other = &second;
    // The order matters: the remover has to be told first, or the other one would hear of the
    // event before it is removed.
    DailyTaskManager::shared()->addListener(&first);
    DailyTaskManager::shared()->addListener(&second);
    DailyTaskManager::shared()->onUsedRotate();
    EXPECT_EQ(first.finished, 1);
    EXPECT_EQ(second.finished, 0);
    // Only the first listener is left to remove; the second was taken out during the round.
    DailyTaskManager::shared()->removeListener(&first);
}

// --- Gift boxes

TEST_F(DailyTaskManagerTest, AGiftBoxPaysRotatorsThenCoinsTripledWhenTheVideoDoubledIt) {
    struct Case {
        int value;
        bool doubled;
        int rotates;
        int coins;
    };
    // The coins are the value less two for the one rotator, so 8 gives 6 and 12 gives 10. With the
    // flag set both parts are multiplied by three and not by two: 3 rotators with 18 or 30 coins.
    const Case cases[] = {{8, false, 1, 6}, {8, true, 3, 18}, {12, false, 1, 10}, {12, true, 3, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.doubled ? " doubled" : ""));
        ClaimCounter counter;
        WalletRecorder wallet;
        DailyTaskManager::shared()->addListener(&counter);
        CoinManager::shared()->addListener(&wallet);
        const int coinsBefore = CoinManager::shared()->getCount(VirtualItemType::Coins);
        const int rotatesBefore = CoinManager::shared()->getCount(VirtualItemType::Rotate);
        auto task = giftBox(c.value);
        // Set before the claim, which is when the amounts are paid out.
        task->setDoubled(c.doubled);

        EXPECT_TRUE(task->collectReward());
        // The second claim is refused, and the balances below show that it paid nothing.
        EXPECT_FALSE(task->collectReward());
        EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Rotate), rotatesBefore + c.rotates);
        EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), coinsBefore + c.coins);
        // Rotators come before coins, each in one call. The 1.2 s is passed on to the listeners
        // only; the balances above have changed without any wait.
        EXPECT_EQ(wallet.calls, (std::vector<std::pair<VirtualItemType, float>>{{VirtualItemType::Rotate, 1.2f},
                                                                                {VirtualItemType::Coins, 1.2f}}));
        EXPECT_EQ(counter.claimed, 1);
        // Both listeners live for one round of the loop, so they are removed here and not after
        // it.
        CoinManager::shared()->removeListener(&wallet);
        DailyTaskManager::shared()->removeListener(&counter);
    }
}

TEST_F(DailyTaskManagerTest, ACoinTaskIsPaidByItsClaimAnimationNotByTheManager) {
    Task* rotate = DailyTaskManager::shared()->getTasks().at(1);
    const int coins = CoinManager::shared()->getCount(VirtualItemType::Coins);
    EXPECT_TRUE(rotate->collectReward());
    // Unlike a gift box, a coin task is only marked and saved by collectReward(). A caller that
    // claims one without playing the animation leaves the player unpaid.
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), coins);
    EXPECT_EQ(readTaskFile().at("dt").at(1).at("c"), true);
}

TEST_F(DailyTaskManagerTest, TheWipeLeavesAFileWithoutTasksAndTheDaysSevenInMemory) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onGotScore(500);
    clock()->setWallTime(kStartWallTime + 60);
    manager->clearData();
    // The file is stamped with the time of the wipe, 60 s after the start, and lists no tasks,
    // although the manager already holds a fresh seven in memory.
    EXPECT_EQ(readTaskFile(), (json{{"t", static_cast<std::int64_t>(kStartWallTime) + 60}, {"dt", json::array()}}));
    EXPECT_EQ(rowsOf(manager), kFreshDay);
}

TEST_F(DailyTaskManagerTest, TheLoginGiftWaitsForTheDayAfterTheFirstLaunch) {
    Settings::set(Settings::kFirstLaunchTime, static_cast<int>(kStartWallTime));
    // On the date of the first launch the gift is held back, even though the login task is listed
    // and unclaimed.
    EXPECT_FALSE(DailyTaskManager::shared()->isLoginGiftReady());
    clock()->setWallTime(kStartWallTime + 86400);
    // Restarted so that the list belongs to the new date before the gift is asked for.
    DailyTaskManager* manager = restartTasks();
    EXPECT_TRUE(manager->isLoginGiftReady());
    // The switch is read at the time of the question, so the gift goes and comes back without a
    // restart.
    remote().set("daily_task_open", 0);
    EXPECT_FALSE(manager->isLoginGiftReady());
    remote().set("daily_task_open", 1);
    ASSERT_TRUE(manager->getTasks().at(0)->collectReward());
    EXPECT_FALSE(manager->isLoginGiftReady());
}

TEST_F(DailyTaskManagerTest, TheTaskKeysAndDescriptionsFollowTheType) {
    struct Case {
        int row;
        const char* key;
        const char* desc;
    };
    // Level tasks put their target into the key, as in "lv5" and "lv40", because several of them
    // share one type and would otherwise have the same key. Their description key is shared, and
    // the number is filled in when the text is made.
    const Case cases[] = {{0, "login", "DAILY_TASK_LOGIN"},    {1, "rotate", "DAILY_TASK_USE_ROTATE"},
                          {2, "lv5", "DAILY_TASK_LEVEL_UP"},   {3, "score", "DAILY_TASK_GET_SCORE"},
                          {6, "lv40", "DAILY_TASK_LEVEL_UP"},  {7, "att", "DAILY_TASK_ATT_TRACK"},
                          {8, "signin", "DAILY_TASK_SIGN_IN"}, {9, "follow", "DAILY_TASK_FOLLOW_US"}};
    for (const Case& c : cases) {
        auto task = Task::create(c.row);
        EXPECT_EQ(task->getKey(), c.key) << c.row;
        EXPECT_STREQ(task->getDescKey(), c.desc) << c.row;
    }
    // The game-over box's type 7 reads nothing past the keys.
    auto box = giftBox();
    // Type 7 has no key of its own, since the table's types end at 6, and it takes the first entry
    // instead.
    EXPECT_EQ(box->getKey(), "login");
    EXPECT_STREQ(box->getDescKey(), "DAILY_TASK_LOGIN");
}

TEST_F(DailyTaskManagerTest, TheTemplateTableHoldsTheTenRows) {
    // The columns are the type, the target, the kind of reward, its amount and the possible
    // numbers of rotators.
    struct Expected {
        int type, target, kind, amount;
        std::vector<int> choices;
    };
    // A saved file refers to tasks by their row number alone, so moving or inserting a row would
    // give a player's stored progress to another task. Kind 2 marks the gift boxes and 0 the coin
    // tasks, whose single choice is 0 rotators.
    const std::vector<Expected> table = {
        {0, 1, 2, 8, {1}},   {3, 1, 0, 20, {0}},  {2, 5, 2, 8, {1}},   {1, 8000, 0, 30, {0}}, {2, 15, 2, 8, {1}},
        {2, 25, 2, 12, {1}}, {2, 40, 2, 12, {1}}, {4, 1, 0, 100, {0}}, {5, 1, 0, 100, {0}},   {6, 1, 0, 50, {0}}};
    // Stops the test here when the lengths differ, so the loop cannot read past the shorter table.
    ASSERT_EQ(DAILY_TASKS_DATA.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TaskData& row = DAILY_TASKS_DATA[i];
        EXPECT_EQ(row.type, table[i].type) << i;
        EXPECT_EQ(row.target, table[i].target) << i;
        EXPECT_EQ(row.rewardKind, table[i].kind) << i;
        EXPECT_EQ(row.rewardAmount, table[i].amount) << i;
        EXPECT_EQ(row.rotateChoices, table[i].choices) << i;
    }
}

}  // namespace
