/*
 * Asks the player twice before their data is deleted, and holds the server request that does the
 * deleting. Both questions are instances of one dialog class; the style picks the layout and what
 * yes does. A yes on the warning opens the final question and hides the warning, which stays alive
 * as a relay: the final answer goes through the warning's own callback, so the opener hears a
 * single result. The dialog itself deletes nothing. deleteAccount is a separate call whose restart
 * of the app depends on comparing the login token before and after the request.
 */
#include "app/DeleteDataDialog.h"

#include "app/DialogHiding.h"
#include "app/SplashScene.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/LoadingLayer.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "online/AccountStore.h"
#include "services/AdManager.h"
#include "services/UserTimeTracker.h"

#include <nlohmann/json.hpp>

namespace {

// A row missing from the layout counts as height 0, so the panel closes up around it.
float scaledHeight(const engine::Node* node) {
    return node ? node->getContentSize().height * node->getScaleY() : 0.0f;
}

/// Centred vertically first, as every row of the panel is, then `top` below the panel's top edge.
void placeFromTop(engine::Node* node, float top) {
    if (node)
        zorvan::Align(node).centerY(0.0f).topMargin(top);
}

}  // namespace

bool DeleteDataDialog::init(int style) {
    // Stored before the base init, because makeContent reads the style to pick the layout and must
    // not see the default.
    m_style = style;
    return DialogBase::init(0.0f);
}

void DeleteDataDialog::makeContent() {
    setBgOpacity(205);
    m_content =
        zorvan::makeNodeWithXml(nullptr, m_style == kWarning ? kWarningLayout : kFinalLayout, nlohmann::json::object());
    // Stops here because updateLayout dereferences m_content unchecked.
    if (!m_content)
        return;
    if (auto* yes = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_yes")) {
        yes->setCallBack([this] {
            if (m_style != kWarning) {
                // On the final question this reaches the hook set in openFinalStep, which passes
                // the result on to the warning's opener.
                notifyCallback(kConfirmed);
                dismiss();
            } else {
                openFinalStep();
            }
        });
    }
    if (auto* cancel = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_cancel")) {
        cancel->setCallBack([this] {
            notifyCallback(kCancelled);
            dismiss();
        });
    }
    updateLayout();
}

void DeleteDataDialog::openFinalStep() {
    // If the final question cannot be shown, the warning stays visible and usable, since it is
    // hidden only at the end.
    DeleteDataDialog* final = zorvan::show<DeleteDataDialog>(static_cast<int>(kFinal));
    if (!final)
        return;
    final->setKeepDuringTransition();
    // The warning stays retained until the final step has answered, whatever happens to its scene meanwhile.
    engine::RefPtr<DeleteDataDialog> warning(this);
    // The result is passed on unchanged, so a cancel here also closes the warning instead of
    // bringing it back.
    final->setCallback([warning](int result) {
        warning->notifyCallback(result);
        warning->dismiss();
    });
    hideDialog();
}

void DeleteDataDialog::hideDialog() {
    hideDialogForChild(this);
}

void DeleteDataDialog::updateLayout() {
    engine::Node* icon = zorvan::findChildById(m_content, "icon_warning");
    engine::Node* title = zorvan::findChildById(m_content, "label_title");
    engine::Node* text = zorvan::findChildById(m_content, "label_content");
    engine::Node* yes = zorvan::findChildById(m_content, "btn_yes");
    engine::Node* cancel = zorvan::findChildById(m_content, "btn_cancel");
    const float titleHeight = scaledHeight(title);
    const float textHeight = scaledHeight(text);
    // 316 is 140 + 48 + 48 + 80, the fixed gaps. With a title of 50, a text of 100 and a button of
    // 90 the panel is 556 high; the buttons start at 386 and end at 476, leaving 80 below. Only
    // the height of yes counts, as cancel shares its row.
    const float height = titleHeight + textHeight + scaledHeight(yes) + 316.0f;
    // Resized before the rows are placed, because their margins are measured from the panel's top
    // edge.
    m_content->setContentSize(engine::Size(m_content->getContentSize().width, height));

    placeFromTop(icon, -68.0f);
    placeFromTop(title, 140.0f);
    placeFromTop(text, 140.0f + titleHeight + 48.0f);
    const float buttonsTop = 140.0f + titleHeight + 48.0f + textHeight + 48.0f;
    placeFromTop(yes, buttonsTop);
    placeFromTop(cancel, buttonsTop);
    if (yes)
        zorvan::Align(yes).centerX(0.0f).leftMargin(48.0f);
    if (cancel)
        zorvan::Align(cancel).centerX(0.0f).rightMargin(48.0f);
}

void deleteAccount(bool hideBanner) {
    // Copied before sending, since the answer handler needs to know whether the request went out
    // with a token even after that token has been wiped.
    const std::string requestToken = AccountStore::shared()->getToken();
    zorvan::NetworkUtils::DELETE("user", [requestToken, hideBanner](bool ok, const std::string&) {
        AccountStore* account = AccountStore::shared();
        // A 403 to a request with a token has signed the player out and wiped the local data already: the
        // screens still show the old state, so the app starts again as after a confirmed deletion.
        const bool signedOutByServer = !ok && !requestToken.empty() && account->getToken().empty();
        if (ok || signedOutByServer) {
            // After a 403 the sign-out has already happened, so only a confirmed deletion does it
            // here.
            if (ok)
                account->signOut();
            UserTimeTracker::onAppLaunch();
            if (hideBanner)
                AdManager::shared()->hideBanner();
            zorvan::replaceSceneWithoutAnim<SplashScene>();
        }
        // Runs on every outcome, so a failed request also gives the screen back to the player.
        zorvan::exp::LoadingLayer::dismiss();
    });
    zorvan::exp::LoadingLayer::show("", 0.0f);
}
