/*
 * Keeps a mutex-guarded, process-wide list of callbacks, and runs them in the order they were
 * registered.
 */
#include "engine/base/ResetHooks.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& hooksMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void registerResetHook(std::function<void()> hook) {
    std::lock_guard lock(hooksMutex());
    hooks().push_back(std::move(hook));
}

void runResetHooks() {
    // Hooks run from a copy with the lock released, so a hook may register another without
    // deadlock; the new one waits for the next run.
    std::vector<std::function<void()>> copy;
    {
        std::lock_guard lock(hooksMutex());
        copy = hooks();
    }
    for (auto& hook : copy) hook();
}

}  // namespace engine
