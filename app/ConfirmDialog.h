#pragma once

#include "framework/ui/scenes/DialogBase.h"

#include <string>

/// A message with one OK button that closes it. It stays on screen across a scene change made through a
/// custom transition. The opener localises the message. Shown with zorvan::show<ConfirmDialog>(message).
class ConfirmDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/common/confirm_dialog.xml";

    ConfirmDialog() { setBgOpacity(205); }

    /// Builds the dialog with no entry delay and shows the message.
    virtual bool init(const std::string& message);
    using DialogBase::init;
    /// Replaces the message; callable while the dialog is shown.
    virtual void setMessage(const std::string& message);

protected:
    void makeContent() override;
};
