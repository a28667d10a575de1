/*
 * Gives access to the single feedback configuration held by the singleton template.
 */
#include "online/FeedbackHelper.h"

FeedbackHelper* FeedbackHelper::shared() {
    return engine::Singleton<FeedbackHelper>::get();
}
