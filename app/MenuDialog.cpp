/*
 * Wires the in-game menu's buttons and handles the replay question. Home and the falling-block
 * mode report a result and close the menu at once, while replay goes through askReplay, which
 * hides the menu and reports only after a yes. Opening the leaderboard leaves the menu as it is.
 */
#include "app/MenuDialog.h"

#include "app/DialogHiding.h"
#include "app/SettingRows.h"
#include "app/YesNoConfirmDialog.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/Localization.h"
#include "online/LeaderboardDialog.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

void MenuDialog::makeContent() {
    setBgOpacity(205);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    wireSwitches(m_content, MusicSwitchClicks::kPlain);
    onButtonClick(m_content, "btn_play", [this] { dismiss(); });
    onButtonClick(m_content, "btn_learn", [this] { openHowToPlayOver(this); });
    onButtonClick(m_content, "btn_lang", [this] { openLanguagesOver(this, true); });
    onButtonClick(m_content, "btn_email", [this] {
        Stats::onEvent("Email_click");
        openFeedbackOver(this);
    });
    onButtonClick(m_content, "btn_leaderboard", [] { zorvan::show<LeaderboardDialog>(); });
    onButtonClick(m_content, "btn_replay", [this] { askReplay(); });
    onButtonClick(m_content, "btn_home", [this] {
        notifyCallback(kResultHome);
        dismiss();
        Stats::onEvent("Menu_home");
    });
    onButtonClick(m_content, "btn_drop", [this] {
        notifyCallback(kResultFallingBlocks);
        dismiss();
    });
    // The menu is closed before the sign dialog opens, and nothing after dismiss() uses the menu.
    onButtonClick(m_content, "btn_sign", [this] {
        dismiss();
        openSignDialog("Menu_sign_in_click", "Menu_sign_out_click");
    });
    onButtonClick(m_content, "btn_delete_data", [] { openDeleteData(true); });
    updateSignBtn();
}

void MenuDialog::updateSignBtn() {
    fillSignRow(m_content);
}

void MenuDialog::showDialog() {
    showDialogAfterChild(this);
}

void MenuDialog::hideDialog() {
    hideDialogForChild(this);
}

void MenuDialog::askReplay() {
    hideDialog();
    auto* question = zorvan::show<YesNoConfirmDialog>(zorvan::L_STR("Replay This Game?"));
    // No question came up, so no callback would ever bring the menu back; it is shown again here.
    if (!question) {
        showDialog();
        return;
    }
    // Both callbacks hold this reference, so the menu outlives the question even if the scene lets
    // go of it first.
    engine::RefPtr<MenuDialog> keep(this);
    question->setCallback([keep](int answer) {
        if (answer == 0) {
            keep->notifyCallback(kResultReplay);
            keep->dismiss();
            Stats::onEvent("Menu_restart");
        } else {
            // Any answer other than 0 closes the menu as well, without a result, so the player
            // returns to the game.
            keep->dismiss();
        }
    });
    // The question's back key closes it without an answer: the hidden menu would then hold every touch,
    // so it closes as on cancel.
    question->setOnExitCallback([keep] {
        // This also runs after an answer, when the menu has already been dismissed; the test keeps
        // it from being dismissed twice.
        if (keep->isRunning() && !keep->isDismissed())
            keep->dismiss();
    });
}
