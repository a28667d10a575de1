#pragma once

#include "online/FeedbackHelperBase.h"

/// The game's feedback configuration, handed to the feedback and rate-us dialogs.
class FeedbackHelper : public zorvan::FeedbackHelperBase {
public:
    /// The one instance, created on first use; never destroyed.
    static FeedbackHelper* shared();

private:
    FeedbackHelper() : FeedbackHelperBase(3) {}
};
