#pragma once

#include "framework/ui/scenes/DialogBase.h"

namespace zorvan {

/// The hidden credits: the studio's logo text, "PRODUCT", the motto and a "BACK" link that closes it. Built in
/// code. Shown with zorvan::show<EasterEggDialog>().
class EasterEggDialog : public DialogBase {
public:
    static constexpr float kPanelWidth = 550.0f;
    static constexpr float kPanelHeight = 480.0f;

    EasterEggDialog() = default;

protected:
    void makeContent() override;
};

}  // namespace zorvan
