#pragma once

#include "meta/TaskGiftDialog.h"

/// The game-over dialog's gift box: the task gift box with its own content, a row of four awards, and the
/// tripling video on placement 20 (not offered after the very first game). Its leaving ends the game-over
/// dialog through the gift bar's exit hook. Named "DoneTaskDialog".
class DoneTaskDialog : public TaskGiftDialog {
public:
    static constexpr const char* kName = "DoneTaskDialog";
    static constexpr int kVideoPlacement = 20;

    void showGiftAnimation() override;
    void onRewardReceived(int placement) override;

protected:
    void makeContent() override;
};
