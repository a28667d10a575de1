#include "engine/platform/TaskPool.h"

#include "engine/base/Log.h"
#include "engine/base/MainLoop.h"
#include "engine/base/ResetHooks.h"

#include <atomic>
#include <exception>

namespace engine {
namespace {

std::atomic<TaskPool*> g_instance{nullptr};
std::once_flag g_once;

}  // namespace

TaskPool* TaskPool::shared() {
    std::call_once(g_once, [] {
        g_instance = new TaskPool();
        // Reset hooks run after the director is gone; the test fixture stops the worker before that.
        registerResetHook([] { shutdownIfRunning(); });
    });
    return g_instance.load();
}

void TaskPool::shutdownIfRunning() {
    if (TaskPool* pool = g_instance.load())
        pool->shutdown();
}

TaskPool::~TaskPool() {
    shutdown();
}

void TaskPool::enqueueIO(Task task, Task onMain) {
    ENGINE_CHECK(static_cast<bool>(task), "TaskPool", "IO task is empty");
    std::lock_guard lock(m_mutex);
    m_queue.push_back({std::move(task), std::move(onMain)});
    ++m_unfinished;
    if (!m_worker.joinable() && !m_stopping) {
        m_worker = std::thread([this] { run(); });
        m_workerId = m_worker.get_id();
    }
    m_wake.notify_one();
}

void TaskPool::run() {
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;  // stopping, and everything queued has run
            entry = std::move(m_queue.front());
            m_queue.pop_front();
        }
        try {
            entry.task();
        } catch (const std::exception& error) {
            log("[TaskPool] an IO task threw: %s", error.what());
        } catch (...) {
            log("[TaskPool] an IO task threw a non-standard exception");
        }
        if (entry.onMain)
            MainLoop::shared()->postToMain(std::move(entry.onMain));
        {
            std::lock_guard lock(m_mutex);
            --m_unfinished;
            if (m_unfinished == 0)
                m_idle.notify_all();
        }
    }
}

void TaskPool::drainIO() {
    ENGINE_CHECK(!isIOThread(), "TaskPool", "drainIO called on the IO worker");
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_unfinished == 0; });
}

void TaskPool::shutdown() {
    ENGINE_CHECK(!isIOThread(), "TaskPool", "shutdown called on the IO worker");
    std::thread worker;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
        worker = std::move(m_worker);
    }
    if (worker.joinable())
        worker.join();
    std::lock_guard lock(m_mutex);
    m_workerId = {};
    m_stopping = false;
    // A task queued while the old worker was leaving still gets a worker.
    if (!m_queue.empty()) {
        m_worker = std::thread([this] { run(); });
        m_workerId = m_worker.get_id();
    }
}

bool TaskPool::isIOThread() const {
    std::lock_guard lock(m_mutex);
    return m_workerId != std::thread::id() && std::this_thread::get_id() == m_workerId;
}

std::size_t TaskPool::pendingIOCount() const {
    std::lock_guard lock(m_mutex);
    return m_unfinished;
}

}  // namespace engine
