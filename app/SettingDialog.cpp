#include "app/SettingDialog.h"

#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

void SettingDialog::makeContent() {
    setBgOpacity(205);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close"))
        close->setCallBack([this] { dismiss(); });
}
