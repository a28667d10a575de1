/*
 * Queues work on the IO worker and, where performance hints are available, times it and reports
 * the duration to a hint session. With or without a session the work runs through runGuarded, so
 * an exception ends in the log.
 */
#include "framework/platform/services/RunInIOThread.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/PerformanceHintManager.h"
#include "engine/platform/TaskPool.h"

#include <exception>

namespace zorvan {
namespace {

constexpr int kRecurringWorkSession = 1;

// Work that throws must not take the IO worker, and with it every later save, down with it.
void runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        engine::log("[IO] queued work failed: %s", error.what());
    } catch (...) {
        engine::log("[IO] queued work failed with an unknown exception");
    }
}

}  // namespace

void runInIOThread(const std::function<void()>& work, long long targetNs) {
    ENGINE_CHECK(static_cast<bool>(work), "IO", "runInIOThread needs a work function");
    // Both values are captured by copy because the caller's function object may be gone when the
    // task runs.
    engine::TaskPool::shared()->enqueueIO([work, targetNs] {
        engine::PerformanceHintManager* hints = engine::PerformanceHintManager::shared();
        std::unique_ptr<engine::PerformanceHintSession> session;
        if (hints && hints->isAvailable())
            session = hints->createSession(kRecurringWorkSession, targetNs);
        if (!session) {
            runGuarded(work);
            return;
        }
        const auto start = engine::Clock::shared()->steadyNow();
        // Exceptions are swallowed inside runGuarded, so the lines below also run, and report a
        // duration, for work that failed.
        runGuarded(work);
        const auto elapsed = (engine::Clock::shared()->steadyNow() - start).count();
        session->reportActualWorkDuration(elapsed);
        session->updateTargetWorkDuration(elapsed);
    });
}

}  // namespace zorvan
