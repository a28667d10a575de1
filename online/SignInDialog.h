#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The social sign-in choice. Until its platform buttons are built it is the dialog panel with one button
/// that closes it. Shown with zorvan::show<SignInDialog>() at z 500.
class SignInDialog : public zorvan::DialogBase {
protected:
    void makeContent() override;
};
