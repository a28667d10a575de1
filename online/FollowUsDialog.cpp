/*
 * Decides when to ask the player to follow the page, and builds the dialog from its layout. A true
 * answer from isReady uses up a threshold, so call it only when the dialog will really be shown.
 */
#include "online/FollowUsDialog.h"

#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "online/ThresholdPrompt.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

bool FollowUsDialog::isReady() {
    // Tested first so that a player who is already done does not consume a threshold.
    if (Settings::getInt(Settings::kFollowUsFbState, 0) != 0)
        return false;
    return consumeDueThreshold(fenwa::getStringConfig("follow_us"), Settings::kFollowUsFbCount);
}

void FollowUsDialog::makeContent() {
    setBgOpacity(205);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nullptr);
    if (!m_content)
        return;
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        close->setCallBack([this] {
            Stats::onEvent("Media_Notice_close");
            dismiss();
        });
    }
    // Once the stored state is non-zero the reward is no longer advertised.
    if (Settings::getInt(Settings::kFollowUsFbState, 0) != 0) {
        if (engine::Node* reward = zorvan::findChildById(m_content, "reward"))
            reward->setVisible(false);
    }
    if (auto* like = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_like")) {
        like->setCallBack([this] {
            Stats::onEvent("Media_Facebook_click");
            // The opener hears 0 before the link opens, whatever the player then does on the page.
            notifyCallback(0);
            fenwa::openLink(kFacebookPageUrl);
            dismiss();
        });
    }
    Stats::onEvent("Media_Notice_show");
}
