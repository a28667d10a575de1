/*
 * Builds the dialog's content from its XML layout, puts the stored question into the label and
 * wires two buttons, each reporting its own number before it dismisses the dialog.
 */
#include "app/YesNoConfirmDialog.h"

#include "engine/render/Label.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

bool YesNoConfirmDialog::init(const std::string& question) {
    // Stored before the base init, because makeContent reads it to fill the label.
    m_question = question;
    return DialogBase::init(0.0f);
}

void YesNoConfirmDialog::makeContent() {
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    setDismissOnBackKey(true);
    // Each lookup stands alone: an id the layout lacks is skipped and the others are still wired.
    if (auto* label = zorvan::findChildById<engine::Label>(m_content, "label_back"))
        label->setString(m_question);
    if (auto* yes = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_yes")) {
        yes->setCallBack([this] {
            notifyCallback(0);
            dismiss();
        });
    }
    if (auto* cancel = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_cancel")) {
        cancel->setCallBack([this] {
            notifyCallback(1);
            dismiss();
        });
    }
}
