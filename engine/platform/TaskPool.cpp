/*
 * Runs queued tasks on one lazily started thread and hands their completions to the main loop.
 * enqueueIO, the worker loop and shutdown share the queue, the unfinished count and the stopping
 * flag under m_mutex; m_wake signals work or a stop, m_idle signals that the count reached zero.
 * Tasks run with the mutex released, so they may queue more.
 */
#include "engine/platform/TaskPool.h"

#include "engine/base/Log.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Singleton.h"

#include <atomic>
#include <exception>

namespace engine {

// A reset destroys the pool, which drains and joins its worker; the test fixture stops the worker
// before the director goes, so nothing it posts outlives the reset.
TaskPool* TaskPool::shared() {
    return Singleton<TaskPool>::get();
}

void TaskPool::shutdownIfRunning() {
    if (TaskPool* pool = Singleton<TaskPool>::peek())
        pool->shutdown();
}

TaskPool::~TaskPool() {
    shutdown();
}

void TaskPool::enqueueIO(Task task, Task onMain) {
    ENGINE_CHECK(static_cast<bool>(task), "TaskPool", "IO task is empty");
    std::lock_guard lock(m_mutex);
    m_queue.push_back({std::move(task), std::move(onMain)});
    // Counts the entry until its task has run and its completion is posted, not just until it
    // leaves the queue.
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
        // An exception leaving the thread function would end the process. After a caught one the
        // completion is still posted and the count still drops.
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
            // Lowered after the post, so drainIO returns with completions already posted. A task
            // that queues another raises the count from 1 to 2 before its own decrement, so zero
            // is not reached in between.
            std::lock_guard lock(m_mutex);
            --m_unfinished;
            if (m_unfinished == 0)
                m_idle.notify_all();
        }
    }
}

void TaskPool::drainIO() {
    // isIOThread takes m_mutex itself, so the check has to precede the lock. Waiting on the worker
    // would deadlock, as its own task counts as unfinished.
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
        // Moved out so that the join happens without the mutex, which the worker needs to finish
        // the queue.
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
