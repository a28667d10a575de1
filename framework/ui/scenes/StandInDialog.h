#pragma once

#include "framework/ui/scenes/DialogBase.h"

namespace zorvan {

/// A dialog whose content is only the base's panel with a close button: the look of the game's dialogs
/// whose own content is not built yet, so their openers can open and close them. Shown with zorvan::show.
class StandInDialog : public DialogBase {
public:
    static constexpr float kPanelWidth = 640.0f;
    static constexpr float kPanelHeight = 720.0f;

protected:
    /// A panel of kPanelWidth x kPanelHeight centred on the visible area, closed by its corner button.
    void makeContent() override;
};

}  // namespace zorvan
