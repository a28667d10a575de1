#pragma once

#include "framework/ui/scenes/DialogBase.h"

#include <string>

/// A question with a yes and a cancel button: "btn_yes" reports 0, "btn_cancel" 1, and the back key closes
/// it without a result. The opener localises the question. Shown with zorvan::show<YesNoConfirmDialog>(text).
class YesNoConfirmDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/common/yesno_confirm_dialog.xml";

    YesNoConfirmDialog() { setBgOpacity(205); }

    /// Keeps the question and builds the dialog with no entry delay.
    bool init(const std::string& question);
    using DialogBase::init;

    [[nodiscard]] const std::string& getQuestion() const { return m_question; }

protected:
    void makeContent() override;

private:
    std::string m_question;
};
