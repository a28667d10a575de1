#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The daily task list. It has no content yet, so zorvan::show gives nullptr.
class DailyTaskDialog : public zorvan::DialogBase {
public:
    DailyTaskDialog() = default;

    /// False until the dialog has its content.
    bool init(float /*delay*/ = 0.0f) override { return false; }
};
