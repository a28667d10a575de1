#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// Invites a guest to sign in after a game that went well, as often as remote configuration "login_guide"
/// ("games,score,shows") allows. Shown with zorvan::show<LoginGuideDialog>().
class LoginGuideDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/account/login_guide_dialog.xml";

    /// True for a guest when "login_guide" holds exactly three integers, "finish_count" reached the first,
    /// the score is above the second and the guide was shown fewer times than the third; counts the showing.
    [[nodiscard]] static bool isReady(int score);

protected:
    void makeContent() override;
};
