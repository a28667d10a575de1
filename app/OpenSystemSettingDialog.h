#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// Tells the player that a permission is missing and offers the app's page of the system settings.
/// Shown with zorvan::show<OpenSystemSettingDialog>().
class OpenSystemSettingDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/common/permission_dialog.xml";

    OpenSystemSettingDialog() = default;

    /// Builds the dialog with no entry delay.
    bool init() override;

protected:
    void makeContent() override;
};
