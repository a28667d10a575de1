#pragma once

#include "engine/base/Ref.h"

#include <vector>

/// One row of a task's template: what it counts, how far, and what it pays.
struct TaskData {
    static constexpr int kRewardCoins = 0;
    static constexpr int kRewardRotates = 1;
    static constexpr int kRewardGiftBox = 2;

    int type = 0;
    int target = 0;
    int rewardKind = kRewardCoins;
    int rewardAmount = 0;            // coins, or the value of a gift box
    std::vector<int> rotateChoices;  // the rotator counts a gift box may hold; one is drawn
};

/// A daily task, or a gift box handed out as one, with its progress and its claim. Reference-counted: views
/// and flows retain the tasks they show. Main thread only.
class Task : public engine::Ref {
public:
    static constexpr int kMultiple = 3;

    /// Returns an autoreleased task that the caller does not own.
    static Task* create(int index, const TaskData& data);

    Task(int index, TaskData data) : m_index(index), m_data(std::move(data)) {}

    /// Adds to the progress; true exactly when this call reached the target.
    bool increase(int amount);
    /// Claims the task once and hands it to the daily-task manager to pay; false when it was claimed before.
    bool collectReward();

    /// The gift box's rotators, drawn once from the choices with the shared random engine and kept.
    int getRewardGiftRotates();
    /// The gift box's coins: its value less two per rotator, computed once and kept.
    int getRewardGiftCoins();

    [[nodiscard]] int getIndex() const { return m_index; }
    [[nodiscard]] const TaskData& getData() const { return m_data; }
    [[nodiscard]] int getProgress() const { return m_progress; }
    void setProgress(int progress) { m_progress = progress; }
    [[nodiscard]] bool isFinished() const { return m_progress >= m_data.target; }
    [[nodiscard]] bool isClaimed() const { return m_claimed; }
    void setClaimed(bool claimed) { m_claimed = claimed; }
    /// A rewarded video tripled the gift box.
    [[nodiscard]] bool isDoubled() const { return m_doubled; }
    void setDoubled(bool doubled) { m_doubled = doubled; }
    [[nodiscard]] int getMultiple() const { return m_multiple; }

private:
    int m_index = 0;
    int m_progress = 0;
    int m_rotates = -1;   // not drawn yet
    int m_giftCoins = 0;  // not computed yet
    bool m_claimed = false;
    bool m_doubled = false;
    int m_multiple = kMultiple;
    TaskData m_data;
};
