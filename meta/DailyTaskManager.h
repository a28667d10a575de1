#pragma once

#include "engine/base/Ref.h"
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

/// The day's tasks, kept in the file "dailyTask" of the writable directory, and the paying of claimed tasks.
/// Main thread only.
class DailyTaskManager {
public:
    static constexpr const char* kFileName = "dailyTask";

    /// The manager, created on first use; it reads the file then.
    static DailyTaskManager* shared();

    /// The template rows a task's index names.
    [[nodiscard]] static const std::vector<TaskData>& templates();

    /// Reads the file; a missing or undecodable one gives no tasks, entries outside the table are dropped.
    void loadData();
    /// Rewrites the file whole: the refresh time and each task's index, progress and claim.
    void saveData();

    /// Pays a claimed task: a gift box credits its rotators and coins (× the multiple when tripled) with a
    /// display delay of 1.2 s. Then every listener hears of the claim and the file is saved. Always true.
    bool collectReward(Task* task);
    /// A level was gained in the classic game.
    void onLevelUp();

    /// The remote switch "daily_task_open" is 1; the game hides its task button otherwise.
    [[nodiscard]] bool isReady() const;
    /// When the tasks are of another local day than today: today's tasks (the first seven rows), saved.
    void checkDailyTaskRefresh();
    /// Score of the classic game: added to every score task (type 1). A task that reaches its target now is
    /// announced to the listeners; the file is saved.
    void onGotScore(int points);
    /// A rotator spent: one more for every rotator task (type 3), announced and saved the same way.
    void onUsedRotate();
    /// Tasks are open, today is not the day of the first launch and a login task (type 0) is unclaimed.
    [[nodiscard]] bool isLoginGiftReady() const;
    /// Some task has reached its target and is not claimed.
    [[nodiscard]] bool isHaveUnclaimedReward() const;
    /// A start of the game: one more login for every daily task not yet claimed; the file is saved.
    void onLoginGame();

    /// The day's tasks in offer order; retained by the manager.
    [[nodiscard]] const std::vector<engine::RefPtr<Task>>& getTasks() const { return m_tasks; }

    /// Not owned. Removal takes the first occurrence.
    void addListener(DailyTaskListener* listener);
    void removeListener(DailyTaskListener* listener);

private:
    friend class engine::Singleton<DailyTaskManager>;
    DailyTaskManager();
    void addProgress(int type, int amount);

    std::int64_t m_refreshTime = 0;  // seconds since 1970 when the tasks were built
    std::vector<engine::RefPtr<Task>> m_tasks;
    std::vector<DailyTaskListener*> m_listeners;  // borrowed: each listener removes itself before it dies
};
