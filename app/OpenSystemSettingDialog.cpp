/*
 * Offers two ways out of the permission notice: one button opens the system settings and then
 * closes the dialog, the other just closes it.
 */
#include "app/OpenSystemSettingDialog.h"

#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

bool OpenSystemSettingDialog::init() {
    // makeContent is left to the base class to call; this override only supplies the delay of 0.
    return DialogBase::init(0.0f);
}

void OpenSystemSettingDialog::makeContent() {
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (auto* setting = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_setting")) {
        setting->setCallBack([this] {
            fenwa::openSetting();
            dismiss();
        });
    }
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close"))
        close->setCallBack([this] { dismiss(); });
}
