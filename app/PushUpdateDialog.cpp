/*
 * Builds the update prompt, whose two buttons each send their own event and close it, so the show,
 * cancel and click counts can be compared.
 */
#include "app/PushUpdateDialog.h"

#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

void PushUpdateDialog::makeContent() {
    setBgOpacity(205);
    setKeepDuringTransition();
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        close->setCallBack([this] {
            Stats::onEvent("Update_page_cancel");
            dismiss();
        });
    }
    if (auto* update = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_update")) {
        update->setCallBack([this] {
            fenwa::openMarket();
            Stats::onEvent("Update_page_click");
            dismiss();
        });
    }
    // Sent after the layout has been built, so a prompt that failed to load is not counted.
    Stats::onEvent("Update_page_show");
}
