#pragma once

#include "engine/base/Ref.h"
#include "framework/ui/scenes/DialogBase.h"
#include "services/AdListener.h"

#include <string>
#include <vector>

class Task;

/// The gift box of a task: the box opens, the rotators and coins inside pop out as icons, and the player
/// claims them (they fly to the coin counter) or watches a rewarded video to triple them. The task is claimed
/// once, in the exit animation. Shown with zorvan::show<TaskGiftDialog>(task); named "GiftDialog".
class TaskGiftDialog : public zorvan::DialogBase, public zorvan::exp::AdListener {
public:
    static constexpr const char* kLayout = "layout/task/daily_task_gift.xml";
    static constexpr int kVideoPlacement = 19;
    static constexpr float kShowCoinDelay = 0.75f;

    /// Retains the task, then the dialog base's init.
    virtual bool init(Task* task);
    /// Closes the dialog once; later calls do nothing.
    void dismiss();

    /// The award row; the base lays out "+1" rotator and "+2" coin icons in up to two rows.
    virtual void showGiftAnimation();
    void onRewardReceived(int placement) override;

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] Task* getTask() const { return m_task.get(); }
    [[nodiscard]] bool isDoubled() const { return m_doubled; }
    /// The award icons of the rows, until the exit sends them off.
    [[nodiscard]] const std::vector<engine::Node*>& getAwards() const { return m_awards; }

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

    /// One award icon of the picture with its text at the running x, which it advances; it pops in after
    /// order × 0.065 s.
    void createAward(float& x, const std::string& picture, engine::Node* parent, const std::string& text, int order);
    [[nodiscard]] bool isLoginTask() const;
    /// The video paid: the task is tripled, this box hides, and the rewards dialog shows the gift; when it
    /// reports 1 the box (found again by its name) closes, which claims the task.
    void showTripledRewards();

    engine::RefPtr<Task> m_task;
    std::vector<engine::Node*> m_awards;  // children of the award rows
    bool m_giftDismissed = false;
    bool m_rewardsShown = false;
    bool m_doubled = false;  // the reward came from a video: the box leaves with a plain fade
};
