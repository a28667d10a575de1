/*
 * Keeps one replaceable manager for the whole process; a reset hook puts the desktop manager back,
 * whose sessions are null.
 */
#include "engine/platform/PerformanceHintManager.h"

#include "engine/base/ResetHooks.h"

namespace engine {
namespace {

std::unique_ptr<PerformanceHintManager>& slot() {
    static std::unique_ptr<PerformanceHintManager> manager = [] {
        registerResetHook([] { PerformanceHintManager::setShared(nullptr); });
        return std::make_unique<PerformanceHintManager>();
    }();
    return manager;
}

}  // namespace

PerformanceHintManager* PerformanceHintManager::shared() {
    return slot().get();
}

void PerformanceHintManager::setShared(std::unique_ptr<PerformanceHintManager> manager) {
    // The previous manager is destroyed here, so a pointer taken earlier from shared() must not be
    // used afterwards.
    slot() = manager ? std::move(manager) : std::make_unique<PerformanceHintManager>();
}

std::unique_ptr<PerformanceHintSession> PerformanceHintManager::createSession(int, std::int64_t) {
    return nullptr;
}

}  // namespace engine
