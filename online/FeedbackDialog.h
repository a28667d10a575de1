#pragma once

#include "framework/ui/scenes/StandInDialog.h"

namespace zorvan {

class FeedbackHelperBase;

/// The feedback form. Its fields and picture upload come with the feedback screens; until then it opens, and
/// reports 0 when its close button closes it. Made with zorvan::create<zorvan::FeedbackDialog>(helper) and
/// added by its opener.
class FeedbackDialog : public StandInDialog {
public:
    static constexpr int kClosed = 0;

    /// Keeps the game's feedback configuration (it lives for the process) and builds the form.
    bool init(FeedbackHelperBase* helper);
    using DialogBase::init;

    [[nodiscard]] FeedbackHelperBase* getHelper() const { return m_helper; }

protected:
    void makeContent() override;

private:
    FeedbackHelperBase* m_helper = nullptr;  // process-wide, not owned
};

}  // namespace zorvan
