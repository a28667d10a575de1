#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The list of the studio's other apps: each of the seven product buttons opens its store page with the
/// campaign "sparvel_setting" and leaves the dialog open. The sheet "res/moregame.plist" is held only while
/// the dialog is on the stage. Shown with zorvan::show<MoreGameDialog>().
class MoreGameDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/common/more_game_dialog.xml";
    static constexpr const char* kSheet = "res/moregame.plist";
    static constexpr const char* kSheetTexture = "res/moregame.png";
    static constexpr const char* kCampaign = "sparvel_setting";
    static constexpr const char* kFirstIcon = "moregame/icon_wordnest.png";
    static constexpr int kProductButtons = 7;

    MoreGameDialog() { setBgOpacity(205); }

    /// The base's exit, then the sheet's frames and texture leave the caches.
    void onExit() override;

protected:
    void makeContent() override;
};
