#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The settings dialog the home scene's settings button opens: its layout, closed by "btn_close". The
/// switches and rows of the layout are wired by the settings' own work. Shown with
/// zorvan::show<SettingDialog>().
class SettingDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/setting/setting_dialog.xml";

    SettingDialog() { setBgOpacity(205); }

protected:
    void makeContent() override;
};
