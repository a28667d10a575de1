#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The player's control panel over the home scene: the music, sound and vibration switches, how to play,
/// the languages, feedback, the about page, sign-in or sign-out and deleting the player's data. No outside
/// touch and no back key close it, and it reports no result. Shown with zorvan::show<SettingDialog>().
class SettingDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/setting/setting_dialog.xml";

    SettingDialog() { setBgOpacity(205); }

    /// The sign row from the account as it is now.
    void updateSignBtn();
    /// Back from hiding, with its pop-in.
    void showDialog();
    /// Out of sight while a dialog it opened is up; it stays in the scene.
    void hideDialog();

protected:
    void makeContent() override;
};
