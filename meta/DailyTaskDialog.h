#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "framework/ui/scenes/DialogBase.h"
#include "services/AdListener.h"

namespace engine {
class Label;
class ListView;
}  // namespace engine

namespace zorvan {
class SpineAnimation;
}

class Task;

/// One task of the list: its description, reward and progress, and the action its state offers: claim a
/// finished task, skip an unfinished one by a rewarded video, or go to the dialog that completes the
/// sign-in, tracking or follow task.
class TaskCell : public engine::Widget, public zorvan::exp::AdListener {
public:
    static constexpr const char* kLayout = "layout/task/daily_task_cell.xml";
    static constexpr int kSkipPlacement = 18;

    TaskCell() = default;

    /// Builds the cell of the task (retained). False when the widget or its layout cannot be built.
    bool init(Task* task);

    /// The task was completed by its dialog: the "go" button gives way to the claimed mark and a full bar.
    void updateState();
    /// The claim: a gift box opens its dialog, which claims and pays it; any other task is claimed now and
    /// its coins fly in (and are credited) by the coin reveal. Then the claimed mark pops in. A gift box
    /// whose dialog cannot be shown leaves the cell as it was.
    void playClaimAnimation();
    /// Once: the bar fills, the skip button fades away, then the claim.
    void playSkipAnimation();

    /// Placement 18 while this cell waits for its skip: the task is raised to its target and saved (the
    /// manager's listeners are not told) and the skip plays.
    void onRewardReceived(int placement) override;
    /// A skip video that failed or closed early completes nothing.
    void onRewardFailed(int placement) override;

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] Task* getTask() const { return m_task.get(); }
    [[nodiscard]] bool isSkipPending() const { return m_skipPending; }

private:
    /// The buttons and marks as the task's state says.
    void showState();
    /// "%d / %d" of min(progress, target) and the target on the progress label.
    void showProgressText();
    /// The bar to 100 % over 0.2 s.
    void fillBar();
    /// "btn_skip": one video completes one task, so every other cell of the list forgets its skip.
    void requestSkip();
    void popClaimedMark();

    engine::RefPtr<Task> m_task;
    engine::Node* m_content = nullptr;  // the cell's layout, our child
    bool m_skipPending = false;         // "btn_skip" asked for a video that has not answered yet
    bool m_skipPlayed = false;
};

/// The day's tasks, one cell each, with the countdown to the next local midnight. Opened with
/// zorvan::show<DailyTaskDialog>() by the task buttons of the game and the home screen.
class DailyTaskDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/task/daily_task_dialog.xml";
    static constexpr const char* kTimeUpdateKey = "time_update";

    DailyTaskDialog() = default;

    /// Rebuilds the day's tasks when their day is over, then the dialog base's init without delay.
    bool init();

    /// The list again: one cell per task of the manager, the list at the first unclaimed task.
    void reloadListView();
    /// Restarts the 1 s countdown and shows it at once.
    void updateTime();
    /// One tick of the countdown: the seconds to the next local midnight, the watch beside them.
    void update(float dt) override;

    [[nodiscard]] engine::ListView* getList() const { return m_list; }

protected:
    void makeContent() override;

private:
    engine::Label* m_timeLabel = nullptr;            // in the content
    zorvan::SpineAnimation* m_watchSpine = nullptr;  // in the content
    engine::ListView* m_list = nullptr;              // in the content
};
