/*
 * Queues small lambdas on the shared TaskPool and checks their order, thread and completion. Work
 * runs on a worker thread, while a completion waits for the next engine step and runs on the
 * test's own thread. The lambdas hold references to locals of the test, so drainIO or shutdown has
 * to come before those locals are read or go out of scope.
 */
#include "engine/platform/TaskPool.h"

#include "tests/support/EngineTest.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using engine::TaskPool;
using testing_support::EngineTest;

class TaskPoolTest : public EngineTest {
protected:
    TaskPool* pool() { return TaskPool::shared(); }
};

TEST_F(TaskPoolTest, RunsInFifoOrderOneAtATimeOffTheMainThread) {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    for (int i = 0; i < 40; ++i) {
        pool()->enqueueIO([&, i] {
            // fetch_add returns the count before this task, so anything but 0 means another task
            // was between here and the fetch_sub. The yield gives such a task a chance to show
            // itself.
            if (running.fetch_add(1) != 0)
                overlaps++;
            std::this_thread::yield();
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            }
            running.fetch_sub(1);
        });
    }
    pool()->drainIO();
    ASSERT_EQ(order.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(overlaps.load(), 0);
    for (const auto& id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST_F(TaskPoolTest, CompletionsRunOnTheMainThreadAtTheNextStep) {
    std::vector<std::string> events;
    std::thread::id completionThread;
    pool()->enqueueIO([&] { events.push_back("work"); },
                      [&] {
                          events.push_back("done");
                          completionThread = std::this_thread::get_id();
                      });
    pool()->drainIO();
    EXPECT_EQ(events, std::vector<std::string>{"work"});  // posted, not yet run
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"work", "done"}));
    EXPECT_EQ(completionThread, std::this_thread::get_id());
}

TEST_F(TaskPoolTest, AThrowingTaskIsLoggedAndTheWorkerGoesOn) {
    bool later = false;
    bool completed = false;
    // The exception ends the work alone: the completion is still posted and runs at the step
    // below.
    pool()->enqueueIO([] { throw std::runtime_error("disk on fire"); }, [&] { completed = true; });
    pool()->enqueueIO([&] { later = true; });
    pool()->drainIO();
    EXPECT_TRUE(later);
    EXPECT_TRUE(logs().contains("disk on fire"));
    step();
    EXPECT_TRUE(completed);
}

TEST_F(TaskPoolTest, ShutdownDrainsIncludingTasksQueuedByTasksAndTheQueueRestarts) {
    std::vector<int> order;
    pool()->enqueueIO([&] {
        order.push_back(1);
        // The inner task joins the queue from the worker, perhaps while shutdown is already
        // waiting, and shutdown must still run it: the order ends as 1, 2 with nothing pending.
        TaskPool::shared()->enqueueIO([&] { order.push_back(2); });
    });
    pool()->shutdown();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(pool()->pendingIOCount(), 0u);
    // No restart call is needed: enqueueing after shutdown is enough to get task 3 run.
    pool()->enqueueIO([&] { order.push_back(3); });
    pool()->drainIO();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskPoolTest, IsIOThreadOnlyOnTheWorker) {
    std::atomic<bool> onWorker{false};
    pool()->enqueueIO([&] { onWorker = TaskPool::shared()->isIOThread(); });
    pool()->drainIO();
    EXPECT_TRUE(onWorker.load());
    EXPECT_FALSE(pool()->isIOThread());
}

}  // namespace
