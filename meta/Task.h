#pragma once

#include "engine/base/Ref.h"

#include <array>
#include <string>
#include <vector>

/// One row of a task's template: what it counts, how far, and what it pays.
struct TaskData {
    static constexpr int kRewardCoins = 0;
    static constexpr int kRewardRotates = 1;  // no row pays it; the list shows a rotator icon for it
    static constexpr int kRewardGiftBox = 2;

    // What a task counts.
    static constexpr int kTypeLogin = 0;
    static constexpr int kTypeScore = 1;
    static constexpr int kTypeLevelUp = 2;
    static constexpr int kTypeRotate = 3;
    static constexpr int kTypeAttTrack = 4;
    static constexpr int kTypeSignIn = 5;
    static constexpr int kTypeFollowUs = 6;

    int type = 0;
    int target = 0;
    int rewardKind = kRewardCoins;
    int rewardAmount = 0;            // coins, or the value of a gift box
    std::vector<int> rotateChoices;  // the rotator counts a gift box may hold; one is drawn
};

/// The ten template rows a task's index names: rows 0 to 6 are every day's tasks, 8 (sign-in) and 9 (follow)
/// are offered on some days, and nothing offers 7 (tracking).
inline const std::vector<TaskData> DAILY_TASKS_DATA = {
    {TaskData::kTypeLogin, 1, TaskData::kRewardGiftBox, 8, {1}},
    {TaskData::kTypeRotate, 1, TaskData::kRewardCoins, 20, {0}},
    {TaskData::kTypeLevelUp, 5, TaskData::kRewardGiftBox, 8, {1}},
    {TaskData::kTypeScore, 8000, TaskData::kRewardCoins, 30, {0}},
    {TaskData::kTypeLevelUp, 15, TaskData::kRewardGiftBox, 8, {1}},
    {TaskData::kTypeLevelUp, 25, TaskData::kRewardGiftBox, 12, {1}},
    {TaskData::kTypeLevelUp, 40, TaskData::kRewardGiftBox, 12, {1}},
    {TaskData::kTypeAttTrack, 1, TaskData::kRewardCoins, 100, {0}},
    {TaskData::kTypeSignIn, 1, TaskData::kRewardCoins, 100, {0}},
    {TaskData::kTypeFollowUs, 1, TaskData::kRewardCoins, 50, {0}},
};

/// The analytics key of each task type; the level-up key is a format of the target ("lv5").
inline constexpr std::array<const char*, 7> kTaskKeys = {"login", "score", "lv%d", "rotate", "att", "signin", "follow"};

/// A daily task, or a gift box handed out as one, with its progress and its claim. Reference-counted: views
/// and flows retain the tasks they show. Main thread only.
class Task : public engine::Ref {
public:
    static constexpr int kMultiple = 3;

    /// Returns an autoreleased task of template row `index` that the caller does not own.
    static Task* create(int index);
    /// Returns an autoreleased task with its own template that the caller does not own.
    static Task* create(int index, const TaskData& data);

    /// A copy of template row `index`; an index outside the table gives an empty template.
    explicit Task(int index);
    Task(int index, TaskData data) : m_index(index), m_data(std::move(data)) {}
    ~Task() override = default;

    /// Adds to the progress, which stops at 2147483647; true exactly when this call reached the target.
    bool increase(int amount);
    /// Claims the task once and hands it to the daily-task manager to pay; false when it was claimed before.
    bool collectReward();

    /// What the list shows as the reward: 1 for a gift box (one box), else the coins.
    int getRewardAmount();
    /// The gift box's rotators, drawn once from the choices with the shared random engine and kept.
    int getRewardGiftRotates();
    /// The gift box's coins: its value less two per rotator, computed once and kept (again while it is 0).
    int getRewardGiftCoins();
    /// The localised description of the task's type, a format still to be filled with the target.
    [[nodiscard]] std::string getDesc() const;
    /// The string-table key of that description ("DAILY_TASK_LOGIN" for every unknown type).
    [[nodiscard]] const char* getDescKey() const;
    /// The analytics key: kTaskKeys at the type, the level-up one with the target; "login" for any type
    /// outside the table (the game-over box).
    [[nodiscard]] std::string getKey() const;

    [[nodiscard]] int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    [[nodiscard]] const TaskData& getData() const { return m_data; }
    void setData(TaskData data) { m_data = std::move(data); }
    [[nodiscard]] int getProgress() const { return m_progress; }
    void setProgress(int progress) { m_progress = progress; }
    [[nodiscard]] bool isFinished() const { return m_progress >= m_data.target; }
    [[nodiscard]] bool isClaimed() const { return m_claimed; }
    void setClaimed(bool claimed) { m_claimed = claimed; }
    /// A rewarded video tripled the gift box.
    [[nodiscard]] bool isDoubled() const { return m_doubled; }
    void setDoubled(bool doubled) { m_doubled = doubled; }
    [[nodiscard]] int getMultiple() const { return m_multiple; }
    /// The task was read from the task file with an index inside the table.
    [[nodiscard]] bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }

private:
    int m_index = 0;
    int m_progress = 0;
    int m_rotates = -1;   // not drawn yet
    int m_giftCoins = 0;  // not computed yet
    bool m_claimed = false;
    bool m_doubled = false;
    int m_multiple = kMultiple;
    TaskData m_data;
    bool m_valid = false;
};
