#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The about page over the settings dialog: the app's version, the update button, the privacy and terms
/// links, the consent button for players to whom consent rules apply, the delete-data entry and the
/// cross-promotion row. It slides in from the right and back out; no outside touch and no back key close
/// it. No result. Shown with zorvan::show<AboutDialog>().
class AboutDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kName = "about_dialog";
    static constexpr const char* kLayout = "layout/setting/about_dialog.xml";
    static constexpr const char* kSheet = "res/moregame.plist";
    static constexpr const char* kSheetTexture = "res/moregame.png";
    static constexpr const char* kCampaign = "sparvel_setting";
    static constexpr float kSlide = 1000.0f;

    /// Frees the cross-promotion sheet when the page leaves the stage.
    void onExit() override;
    /// Removes the consent button and its separator when consent rules do not apply to the player.
    void removeGdprBtnIfNeed();

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
    using DialogBase::showEnterAnimation;
    using DialogBase::showExitAnimation;
};
