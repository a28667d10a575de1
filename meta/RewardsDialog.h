#pragma once

#include "engine/base/Ref.h"
#include "framework/ui/scenes/DialogBase.h"

#include <string>
#include <vector>

class Task;

/// Shows the contents of a gift box opened with the tripling video: the rotators and the coins pop in, and
/// after 1.5 s the dialog closes by itself, flying them to the coin counter. It reports 1 as it starts to
/// close and credits nothing itself. Shown with zorvan::show<RewardsDialog>(task).
class RewardsDialog : public zorvan::DialogBase {
public:
    /// Keeps the task, then the dialog base's init without a delay.
    virtual bool init(Task* task);

    /// The reward sprites, rotators first.
    [[nodiscard]] const std::vector<engine::Node*>& getRewardNodes() const { return m_rewardNodes; }

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

private:
    void showRewards();
    void createReward(int amount, const std::string& icon, const std::string& ribbon);

    engine::RefPtr<Task> m_task;
    std::vector<engine::Node*> m_rewardNodes;  // children of the dialog
};
