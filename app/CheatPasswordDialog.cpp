/*
 * Builds a password panel in code and compares the typed text with the configured access code. The
 * panel comes first because the label, field and buttons are its children. A match in save()
 * stores the cheating flag, closes the dialog and shows a toast; a mismatch leaves the dialog open
 * and says nothing.
 */
#include "app/CheatPasswordDialog.h"

#include "app/CheatTool.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/TextField.h"
#include "framework/ui/widgets/Toast.h"

namespace zorvan {
namespace {

const engine::Size kPanelSize(662, 350);
const engine::Size kButtonSize(200, 88);
// On the 662 wide panel, two 200 wide buttons with 65 at each side leave a gap of 132 between
// them.
constexpr float kButtonSide = 65.0f;
constexpr float kButtonBottom = 64.0f;

// Creates a button in the look both buttons share; the caller places it, after testing for null.
FlatButton* makeButton(engine::Node* parent, const std::string& text, const std::function<void()>& click) {
    auto* button = zorvan::make<FlatButton>(parent);
    if (!button)
        return nullptr;
    button->setBackgroundColor(engine::Color4B(21, 101, 192, 255), engine::Color4B(30, 136, 229, 255));
    button->setText(text, 32.0f);
    button->setContentSize(kButtonSize);
    button->setCallBack(click);
    return button;
}

}  // namespace

bool CheatPasswordDialog::matchesAccessCode(const std::string& text) {
    const std::string& code = kDebugAccessCode.str();
    // The setting's own length is tested too, so a 5-byte code matches nothing, even typed
    // exactly. size() counts bytes, so a non-ASCII letter takes up more than one of the eight.
    return code.size() == kCodeLength && text.size() == kCodeLength && text == code;
}

void CheatPasswordDialog::makeContent() {
    engine::NineSliceSprite* panel = createBg(kPanelSize);
    if (!panel)
        return;
    panel->setPositionY(panel->getPositionY() + 200.0f);
    m_content = panel;

    engine::Label* label = makeLabel(panel, "Password:", 28.0f, engine::Color4B(51, 51, 51, 255));
    if (label) {
        // With the anchor at the middle of the left edge, x = 32 is where the text begins,
        // whatever its width.
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPositionX(32.0f);
        Align(label).topMargin(60.0f);
    }
    m_field = zorvan::make<TextField>(panel, engine::Size(600, 60), 28.0f);
    if (m_field) {
        m_field->setInputFlag(engine::EditBox::InputFlag::Password);
        Align(m_field).belowLeft(label, 0.0f, 0.0f);
    }
    if (FlatButton* cancel = makeButton(panel, "CANCEL", [this] { dismiss(); })) {
        Align(cancel).leftMargin(kButtonSide).bottomMargin(kButtonBottom);
    }
    // The "this->" is needed: inside its own initializer the local variable save hides the method
    // of that name.
    if (FlatButton* save = makeButton(panel, "SAVE", [this] { this->save(); })) {
        Align(save).rightMargin(kButtonSide).bottomMargin(kButtonBottom);
    }
}

void CheatPasswordDialog::save() {
    if (!m_field || !matchesAccessCode(m_field->getString()))
        return;
    Settings::set(CheatTool::kCheatingKey, true);
    dismiss();
    Toast::show("Restart to enjoy!", engine::Vec2::ZERO, 255);
}

}  // namespace zorvan
