#pragma once

#include "framework/ui/scenes/DialogBase.h"

#include "framework/core/AppSettings.h"

/// The game's page on Facebook, a deployment setting.
inline constexpr zorvan::SettingText kFacebookPageUrl{"facebook_page_url"};

/// Asks the player to follow the game's page, at the finished-game thresholds of remote configuration
/// "follow_us". Reports 0 when the player pressed the follow button. Shown with zorvan::show<FollowUsDialog>().
class FollowUsDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/common/follow_us_dialog.xml";

    /// Never once the follow task has been offered or the player followed; otherwise true when the next
    /// threshold of "follow_us" is reached, which it consumes.
    [[nodiscard]] static bool isReady();

protected:
    void makeContent() override;
};
