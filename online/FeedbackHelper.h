#pragma once

#include "engine/base/Singleton.h"
#include "online/FeedbackHelperBase.h"

/// The game's feedback configuration, handed to the feedback and rate-us dialogs.
class FeedbackHelper : public zorvan::FeedbackHelperBase {
public:
    /// The one instance, created on first use.
    static FeedbackHelper* shared();

private:
    friend class engine::Singleton<FeedbackHelper>;
    FeedbackHelper() : FeedbackHelperBase(3) {}
};
