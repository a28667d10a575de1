/*
 * Decides whether a finished game earns a sign-in invitation, and builds that invitation. Both
 * halves read the same remote rule through guideRule: isReady compares the player's counters with
 * it, makeContent quotes its score in the text. isReady also counts the showing, so ask it once
 * per finished game and show the dialog when it says true.
 */
#include "online/LoginGuideDialog.h"

#include "engine/render/Label.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/LocalizedFormat.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "online/AccountStore.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <iterator>
#include <vector>

namespace {

/// The three numbers of "login_guide", or nothing when it does not hold exactly three.
std::vector<int> guideRule() {
    // Parsed afresh on each call; a list of the wrong length comes back empty, so callers need
    // only test for empty before indexing 0 to 2.
    std::vector<int> rule;
    zorvan::parseInts(fenwa::getStringConfig("login_guide"), ',', std::back_inserter(rule));
    if (rule.size() != 3)
        rule.clear();
    return rule;
}

}  // namespace

bool LoginGuideDialog::isReady(int score) {
    if (!AccountStore::shared()->isGuest())
        return false;
    const std::vector<int> rule = guideRule();
    if (rule.empty())
        return false;
    const int shown = Settings::getInt(Settings::kLoginGuideShownCount, 0);
    // With a rule of "3,500,2", 3 finished games, a score of 501 and 1 earlier showing pass; a
    // score of exactly 500 or a second earlier showing does not.
    if (Settings::getInt(Settings::kFinishCount, 0) < rule[0] || score <= rule[1] || shown >= rule[2])
        return false;
    // Counted here, before anything is on screen, so a true answer costs one showing even if the
    // dialog is not opened.
    Settings::set(Settings::kLoginGuideShownCount, shown + 1);
    return true;
}

void LoginGuideDialog::makeContent() {
    setBgOpacity(205);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json{{"height", "656"}});
    if (!m_content)
        return;
    const std::vector<int> rule = guideRule();
    // Without a valid rule the label keeps the text from the layout.
    if (auto* text = zorvan::findChildById<engine::Label>(m_content, "text"); text && !rule.empty())
        text->setString(zorvan::formatLocalized("LOGIN_GUIDE_DESC", rule[1]));
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        close->setCallBack([this] {
            Stats::onEvent("login_guide_page_close");
            dismiss();
        });
    }
    if (auto* facebook = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_sign_fb")) {
        // Neither sign-in button dismisses the dialog; it stays open while the sign-in runs.
        facebook->setCallBack([] {
            Stats::onEvent("Facebook_login_click");
            AccountStore::shared()->signInFaceBook();
        });
    }
    if (auto* google = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_sign_google")) {
        google->setCallBack([] {
            AccountStore::shared()->signInGoogle();
            Stats::onEvent("google_login_click");
        });
    }
    // There is no Apple sign-in on this platform.
    if (engine::Node* apple = zorvan::findChildById(m_content, "btn_sign_apple"))
        apple->removeFromParent();
    Stats::onEvent("login_guide_page_show");
}
