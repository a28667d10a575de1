#pragma once

#include "engine/base/RefContainers.h"
#include "engine/base/Singleton.h"

#include <cstdint>
#include <vector>

class Task;
struct TaskData;

/// Told when a daily task reaches its target and when a reward is claimed.
class DailyTaskListener {
public:
    virtual ~DailyTaskListener() = default;
    virtual void onTaskFinished() = 0;
    virtual void onTaskClaimed() = 0;
};

/// The day's tasks as the manager holds them: when they were built and the tasks in offer order.
struct TaskStateData {
    std::int64_t refreshTime = 0;  // seconds since 1970
    engine::RefVector<Task> tasks;
};

/// The day's tasks, kept in the file "dailyTask" of the writable directory: rebuilt when the local date
/// changes, counted by the hooks the game calls, paid when claimed. Main thread only.
class DailyTaskManager {
public:
    static constexpr const char* kFileName = "dailyTask";
    /// Games a player must have finished before the sign-in and follow tasks are offered.
    static constexpr int kOptionalTaskGames = 10;
    /// Offer states of the optional tasks: done, not yet claimed; and claimed.
    static constexpr int kStateDone = 996;
    static constexpr int kStateClaimed = -1;

    /// The manager, created on first use: it reads the file and rebuilds the tasks when their day is over.
    static DailyTaskManager* shared();

    /// Reads the file. A missing or bad file gives no tasks and refresh time 0; bad entries are dropped
    /// (each with a log line), so at most one task per template row is listed.
    void loadData();
    /// Rewrites the file whole through a temporary file: the refresh time and each task's index, progress
    /// and claim. A failure is logged and the tasks in memory stay.
    void saveData();

    /// Rebuilds the tasks (and saves) when the local calendar date of the refresh time is not today's, in
    /// either direction. Called at creation, when the task list opens and after it closes.
    void checkDailyTaskRefresh();
    /// The seven tasks of every day, built now.
    void loadDailyTask();
    /// Appends the sign-in task when it is due (guests, or a sign-in not yet claimed), counting the offer.
    void checkSignIn();
    /// Appends the follow task when it is due, counting the offer.
    void checkFollowUs();
    /// As checkSignIn for the tracking task; nothing calls it.
    void checkAttTrack();

    /// Once per start of the app: one more on every login task, claimed ones too; nobody is told.
    void onLoginGame();
    /// Points scored in the classic game (a negative amount is ignored).
    void onGotScore(int points);
    void onUsedRotate();
    /// `levels` level-ups at once (a chain applied without its dialogs); a count below 1 is ignored.
    void onLevelUp(int levels = 1);
    /// A social sign-in succeeded: the sign-in offer is done (996) and its tasks complete.
    void onSignIn();
    /// The page was followed: 50 coins by the coin reveal, once; the offer is then over (−1).
    void onFollowUs();
    /// Tracking was granted: the tracking offer is done (996) and its tasks complete.
    void onAttAuth();

    /// Pays a claimed task: a gift box credits its rotators and coins (× the multiple when tripled) with a
    /// display delay of 1.2 s; coin tasks are paid by their claim's coin animation. A claimed sign-in or
    /// tracking task closes its offer. Then every listener hears of the claim and the file is saved. True.
    bool collectReward(Task* task);

    /// The remote switch "daily_task_open" is 1; the game hides its task button otherwise.
    [[nodiscard]] bool isReady() const;
    /// Tasks are open, today is not the local date of the first launch and a login task is unclaimed.
    [[nodiscard]] bool isLoginGiftReady() const;
    /// Some task has reached its target and is not claimed.
    [[nodiscard]] bool isHaveUnclaimedReward() const;
    /// Every task is claimed (true for an empty list).
    [[nodiscard]] bool isAllTaskFinished() const;
    /// The template row of the first unclaimed task, 0 when all are claimed.
    [[nodiscard]] int getFrontUnclaimedIndex() const;
    /// The wipe of sign-out: a file without tasks, then the seven tasks of the day in memory.
    void clearData();
    /// A closed offer state: −1, above 998, or 3 to 995.
    [[nodiscard]] static bool checkLimitState(int state);

    /// The day's tasks in offer order; retained by the manager until the next rebuild or wipe.
    [[nodiscard]] const engine::RefVector<Task>& getTasks() const { return m_state.tasks; }
    /// Seconds since 1970 when the tasks were built.
    [[nodiscard]] std::int64_t getRefreshTime() const { return m_state.refreshTime; }

    /// Not owned. A listener added twice is told twice; removal takes the first occurrence. Listeners are
    /// told from a copy of the list, and one removed during a round is not told after its removal.
    void addListener(DailyTaskListener* listener);
    void removeListener(DailyTaskListener* listener);

private:
    friend class engine::Singleton<DailyTaskManager>;
    DailyTaskManager();

    /// Adds to every task of the type and tells the listeners of each that crossed its target; saves.
    void addProgress(int type, int amount);
    /// onSignIn and onAttAuth: the offer state becomes done and the tasks of the type complete.
    void completeOffer(const char* stateKey, int type);
    /// One task reached its target: every listener hears it, and when every task is claimed by now the
    /// analytics event "Daily_task_clam_all" goes out.
    void notifyChange();
    /// checkSignIn and checkAttTrack: the task of `row` when the offer is due.
    void offerOptionalTask(const char* stateKey, int row, bool offerAnyway, void (DailyTaskManager::*complete)());

    TaskStateData m_state;
    std::vector<DailyTaskListener*> m_listeners;  // borrowed: each listener removes itself before it dies
};
