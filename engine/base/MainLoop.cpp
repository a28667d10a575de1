/*
 * Queues functions from other threads for the main thread and keeps the end hooks, guarding both
 * lists with one mutex that is released before any of them runs.
 */
#include "engine/base/MainLoop.h"

#include "engine/base/Singleton.h"

namespace engine {

MainLoop* MainLoop::shared() {
    return Singleton<MainLoop>::get();
}

void MainLoop::postToMain(std::function<void()> fn) {
    if (!fn)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(fn));
    }
    m_postedChanged.notify_one();
}

bool MainLoop::waitForPosted(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // The predicate absorbs spurious wakeups, and the queue is left untouched.
    return m_postedChanged.wait_for(lock, timeout, [this] { return !m_posted.empty(); });
}

void MainLoop::drainPosted() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties the queue under the lock, so functions can post again without deadlock.
        posted.swap(m_posted);
    }
    for (auto& fn : posted) fn();
}

void MainLoop::addEndHook(std::function<void()> hook) {
    if (!hook)
        return;
    std::lock_guard lock(m_mutex);
    m_endHooks.push_back(std::move(hook));
}

void MainLoop::runEndHooks() {
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(m_mutex);
        // Copied, not swapped: hooks stay registered after they run.
        hooks = m_endHooks;
    }
    for (auto& hook : hooks) hook();
}

}  // namespace engine
