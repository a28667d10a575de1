#pragma once

#include "framework/core/AppSettings.h"
#include "framework/ui/scenes/DialogBase.h"

namespace zorvan {

class TextField;

/// The access code of the debug mode: an 8-character deployment setting, empty in the shipped settings so
/// that no text opens the mode there. It is compared, never logged.
inline constexpr SettingText kDebugAccessCode{"debug_access_code"};

/// Asks for the debug mode's access code; "SAVE" with the right code sets "cheating", closes and says so in
/// a toast. Built in code. Shown with zorvan::show<CheatPasswordDialog>().
class CheatPasswordDialog : public DialogBase {
public:
    static constexpr int kCodeLength = 8;

    /// True for the exact 8-character code; never for any text while the setting is not 8 characters.
    [[nodiscard]] static bool matchesAccessCode(const std::string& text);

    [[nodiscard]] TextField* getField() const { return m_field; }

protected:
    void makeContent() override;

private:
    void save();

    TextField* m_field = nullptr;  // a child of the content
};

}  // namespace zorvan
