#include "online/FeedbackDialog.h"

#include "framework/ui/widgets/FlatButton.h"

namespace zorvan {

bool FeedbackDialog::init(FeedbackHelperBase* helper) {
    m_helper = helper;
    return DialogBase::init(0.0f);
}

void FeedbackDialog::makeContent() {
    StandInDialog::makeContent();
    if (!m_content)
        return;
    // Buttons are matched by type among direct children; deeper ones are not searched.
    for (engine::Node* child : m_content->getChildren()) {
        if (auto* close = dynamic_cast<FlatButton*>(child)) {
            close->setCallBack([this] {
                notifyCallback(kClosed);
                dismiss();
            });
        }
    }
}

}  // namespace zorvan
