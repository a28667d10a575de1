#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The in-game prize wheel. It has no content yet, so zorvan::show gives nullptr.
class GameSpinDialog : public zorvan::DialogBase {
public:
    GameSpinDialog() = default;

    /// False until the dialog has its content.
    bool init(float /*delay*/ = 0.0f) override { return false; }
};
