#pragma once

#include "framework/ui/scenes/DialogBase.h"

#include <string>

namespace engine {
class RichText;
}

/// The consent text's own mark-up in the rich-text mark-up: "<B>" spans in the link colour, "<A1>" a link to
/// the terms of service and "<A2>" one to the privacy policy, both underlined. Tags are case-sensitive; any
/// other text passes unchanged.
[[nodiscard]] std::string formatRichText(std::string text);

/// The terms consent page: the consent text with its two links and an accept button that stores
/// "terms_confirm". Nothing in the game opens it (the splash records the consent itself). No result.
class TermsConfirmDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/common/terms_confirm_dialog.xml";
    static constexpr float kTextWidth = 514.0f;
    static constexpr float kTextTop = 57.0f;
    /// The panel's height beyond the text's: the gap above it and the button area below.
    static constexpr float kExtraHeight = 228.0f;

    [[nodiscard]] engine::RichText* getRichText() const { return m_richText; }

protected:
    void makeContent() override;

private:
    engine::RichText* m_richText = nullptr;  // a child of the content
};
