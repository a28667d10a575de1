#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The in-game menu of the classic game. What it holds so far: "btn_play" closes it, "btn_replay" reports 0
/// (start a new game) and "btn_home" reports 1 (go home), each closing the menu. Shown with
/// zorvan::show<MenuDialog>().
class MenuDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/setting/menu_dialog.xml";

    MenuDialog() { setBgOpacity(205); }

protected:
    void makeContent() override;
};
