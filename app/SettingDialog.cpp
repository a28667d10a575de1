/*
 * Builds the settings panel from its layout and connects each row to the shared functions of the
 * settings rows. Rows that pass this dialog to an open...Over function hide it while the child is
 * up, and it returns through showDialog's counterpart in those functions. The sign row is filled
 * last, once the content exists.
 */
#include "app/SettingDialog.h"

#include "app/AboutDialog.h"
#include "app/DialogHiding.h"
#include "app/SettingRows.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

void SettingDialog::makeContent() {
    setBgOpacity(205);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    onButtonClick(m_content, "btn_close", [this] { dismiss(); });
    wireSwitches(m_content, MusicSwitchClicks::kGuarded);
    onButtonClick(m_content, "btn_learn", [this] { openHowToPlayOver(this); });
    onButtonClick(m_content, "btn_lang", [this] { openLanguagesOver(this, false); });
    onButtonClick(m_content, "btn_email", [this] { openFeedbackOver(this); });
    onButtonClick(m_content, "btn_about", [] { zorvan::show<AboutDialog>(); });
    onButtonClick(m_content, "btn_sign", [this] {
        // This dialog closes first, so unlike the rows above it does not come back; the call that
        // follows uses none of its members.
        dismiss();
        openSignDialog("Setting_sign_in_click", "Setting_sign_out_click");
    });
    onButtonClick(m_content, "btn_delete_data", [] { openDeleteData(false); });
    updateSignBtn();
}

void SettingDialog::updateSignBtn() {
    fillSignRow(m_content);
}

void SettingDialog::showDialog() {
    showDialogAfterChild(this);
}

void SettingDialog::hideDialog() {
    hideDialogForChild(this);
}
