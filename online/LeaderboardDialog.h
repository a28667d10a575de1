#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The leaderboards. Shown with zorvan::show<LeaderboardDialog>() over whatever is open.
class LeaderboardDialog : public zorvan::DialogBase {
protected:
    void makeContent() override;
};
