#include "online/FeedbackHelper.h"

FeedbackHelper* FeedbackHelper::shared() {
    // Stateless after construction, so one instance serves every test as well.
    static FeedbackHelper* helper = new FeedbackHelper();
    return helper;
}
