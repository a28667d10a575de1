#pragma once

#include "framework/ui/scenes/DialogBase.h"

namespace zorvan {

class FeedbackHelperBase;

/// The rating prompt. This is the part its openers rely on: it is made with
/// zorvan::create<zorvan::RateUsDialog>(provider), added by its opener, and reports 0 after the player
/// rated or commented, 1 when they chose to decide later.
class RateUsDialog : public DialogBase {
public:
    /// No entry delay.
    virtual bool init(FeedbackHelperBase* provider);

protected:
    void makeContent() override;

private:
    FeedbackHelperBase* m_provider = nullptr;  // the process-wide configuration; may be null
};

}  // namespace zorvan
