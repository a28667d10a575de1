#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The tracking-permission prompt. Until its texts and its request are built it is the dialog panel with one
/// button that closes it. Shown with zorvan::show<AttTrackDialog>() at z 500.
class AttTrackDialog : public zorvan::DialogBase {
protected:
    void makeContent() override;
};
