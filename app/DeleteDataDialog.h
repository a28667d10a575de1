#pragma once

#include "framework/ui/scenes/DialogBase.h"

#include <cstdint>

/// Deleting the player's data takes two confirmations: the warning (style 0) opens the final question
/// (style 1), and only a yes there reports 0 to the opener; a cancel at either step reports 1. Every opener
/// shows style 0: zorvan::show<DeleteDataDialog>(0).
class DeleteDataDialog : public zorvan::DialogBase {
public:
    enum kStyle : std::int32_t { kWarning = 0, kFinal = 1 };

    static constexpr const char* kWarningLayout = "layout/setting/delete_data_dialog.xml";
    static constexpr const char* kFinalLayout = "layout/setting/delete_data_confirm_dialog.xml";
    static constexpr int kConfirmed = 0;
    static constexpr int kCancelled = 1;

    /// Keeps the style (any style but 0 is the final question) and builds the dialog with no entry delay.
    bool init(int style);
    using DialogBase::init;

    [[nodiscard]] int getStyle() const { return m_style; }
    /// The panel grows with its texts: 140 above the title, 48 between title and text and between text and
    /// buttons, 80 below the buttons; the warning icon sticks out 68 above the top edge.
    void updateLayout();
    /// Stops the content, shrinks it to nothing over 0.2 s and fades the layer out over 0.3 s; the dialog
    /// stays in the scene.
    void hideDialog();

protected:
    void makeContent() override;

private:
    void openFinalStep();

    int m_style = kWarning;
};

/// Deletes the player's account on the server (DELETE "user") behind the loading layer. When the server
/// confirms, or signed the player out with its 403, the local data is wiped, a fresh launch is recorded and
/// the app starts again from the splash without a transition; `hideBanner` (the in-game menu's form) hides the
/// ad banner first. Any other outcome changes nothing. Main thread.
void deleteAccount(bool hideBanner = false);
