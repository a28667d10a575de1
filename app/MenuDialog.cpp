#include "app/MenuDialog.h"

#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

void MenuDialog::makeContent() {
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    if (auto* play = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_play"))
        play->setCallBack([this] { dismiss(); });
    if (auto* replay = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_replay")) {
        replay->setCallBack([this] {
            notifyCallback(0);
            dismiss();
            Stats::onEvent("Menu_restart");
        });
    }
    if (auto* home = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_home")) {
        home->setCallBack([this] {
            notifyCallback(1);
            dismiss();
            Stats::onEvent("Menu_home");
        });
    }
}
