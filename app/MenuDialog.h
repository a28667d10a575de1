#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The in-game menu of the classic game: the music, sound and vibration switches, how to play, the
/// languages, feedback, the leaderboard, replay, home, the falling-block mode, sign-in or sign-out and
/// deleting the player's data. Reports 0 (replay confirmed), 1 (home) or 2 (the falling-block mode) to the
/// game scene; the other items act by themselves. Shown with zorvan::show<MenuDialog>().
class MenuDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/setting/menu_dialog.xml";
    static constexpr int kResultReplay = 0;
    static constexpr int kResultHome = 1;
    static constexpr int kResultFallingBlocks = 2;

    MenuDialog() { setBgOpacity(205); }

    /// The sign row from the account as it is now.
    void updateSignBtn();
    /// Back from hiding, with its pop-in.
    void showDialog();
    /// Out of sight while a dialog it opened is up; it stays in the scene.
    void hideDialog();

protected:
    void makeContent() override;

private:
    void askReplay();
};
