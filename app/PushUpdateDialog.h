#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The fixed update prompt the update link opens: "btn_update" opens the app's store page, "btn_close"
/// closes it. It stays on screen across a scene change and reports no result. Shown with
/// zorvan::show<PushUpdateDialog>().
class PushUpdateDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/common/push_update_dialog.xml";

    PushUpdateDialog() { setBgOpacity(205); }

protected:
    void makeContent() override;
};
