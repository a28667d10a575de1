#pragma once

#include "engine/base/Singleton.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

/// The asynchronous task pool. Its IO queue has exactly one worker thread that runs tasks one at a
/// time in the order they were queued. A task's completion callback is posted to the main thread and
/// runs at a later step (MainLoop::postToMain), never inside the call that queued the task.
/// An exception escaping a task is caught and logged; the worker goes on with the next task.
class TaskPool {
public:
    using Task = std::function<void()>;

    /// The pool, created on first use; the worker starts with the first task.
    static TaskPool* shared();

    /// Queues `task` on the IO worker. `onMain`, when set, runs on the main thread after the task.
    /// Thread-safe.
    void enqueueIO(Task task, Task onMain = {});

    /// Blocks until every task queued so far has run (their completions are posted, not yet run).
    /// Call from the main thread; a task that queues further tasks is waited for as well.
    void drainIO();
    /// Drains the queue, then stops and joins the worker. Later tasks start a new worker.
    void shutdown();

    /// True on the IO worker thread.
    [[nodiscard]] bool isIOThread() const;
    /// Tasks queued and not yet finished.
    [[nodiscard]] std::size_t pendingIOCount() const;

    /// Stops the worker if the pool exists, without creating one (tests, before the director goes).
    static void shutdownIfRunning();

    ~TaskPool();

private:
    struct Entry {
        Task task;
        Task onMain;
    };

    friend class Singleton<TaskPool>;

    TaskPool() = default;
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Entry> m_queue;
    std::size_t m_unfinished = 0;
    bool m_stopping = false;
    std::thread m_worker;
    std::thread::id m_workerId;
};

}  // namespace engine
