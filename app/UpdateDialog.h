#pragma once

#include "framework/platform/services/BaseUpdateDialog.h"

/// The game's look of the update prompt: a title, a message and up to three buttons (blue, green, then text
/// links) stacked under them. The update checker creates it through the classic scene's factory and binds
/// the server's message to it.
class UpdateDialog : public zorvan::BaseUpdateDialog {
public:
    static constexpr const char* kLayout = "layout/common/update_dialog.xml";

    UpdateDialog() { setBgOpacity(205); }

    engine::Label* getTitleLabel() override;
    engine::Label* getMessageLabel() override;
    /// A new button of the content, styled by its index and tagged with it.
    zorvan::FlatButton* getButton(int index) override;
    /// Sizes the panel to the message and the buttons and places them.
    void updateLayout() override;

protected:
    void makeContent() override;
};
