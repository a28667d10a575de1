/*
 * Loads a layout with a message label and an OK button that dismisses it. init() runs the base
 * init before setMessage, because the label is looked up inside m_content.
 */
#include "app/ConfirmDialog.h"

#include "engine/render/Label.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

bool ConfirmDialog::init(const std::string& message) {
    if (!DialogBase::init(0.0f))
        return false;
    setMessage(message);
    return true;
}

void ConfirmDialog::setMessage(const std::string& message) {
    // Without such a label the message is dropped and the dialog still works.
    if (auto* label = zorvan::findChildById<engine::Label>(m_content, "desc_label"))
        label->setString(message);
}

void ConfirmDialog::makeContent() {
    setBgOpacity(205);
    setKeepDuringTransition();
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (auto* ok = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_ok"))
        ok->setCallBack([this] { dismiss(); });
}
