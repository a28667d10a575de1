#include "framework/platform/services/RunInIOThread.h"

#include "engine/base/Clock.h"
#include "engine/base/MainLoop.h"
#include "engine/platform/PerformanceHintManager.h"
#include "engine/platform/TaskPool.h"
#include "tests/support/EngineTest.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

struct HintLog {
    std::mutex mutex;
    std::vector<std::string> entries;
    void add(std::string entry) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
    }
};

class FakeSession : public engine::PerformanceHintSession {
public:
    explicit FakeSession(HintLog& log) : m_log(log) {}
    void reportActualWorkDuration(std::int64_t ns) override { m_log.add("actual " + std::to_string(ns)); }
    void updateTargetWorkDuration(std::int64_t ns) override { m_log.add("target " + std::to_string(ns)); }

private:
    HintLog& m_log;
};

class FakeHints : public engine::PerformanceHintManager {
public:
    FakeHints(HintLog& log, bool available) : m_log(log), m_available(available) {}
    [[nodiscard]] bool isAvailable() const override { return m_available; }
    std::unique_ptr<engine::PerformanceHintSession> createSession(int type, std::int64_t target) override {
        m_log.add("session " + std::to_string(type) + " " + std::to_string(target));
        return std::make_unique<FakeSession>(m_log);
    }

private:
    HintLog& m_log;
    bool m_available;
};

class RunInIOThreadTest : public testing_support::EngineTest {
protected:
    static void drain() { engine::TaskPool::shared()->drainIO(); }
};

TEST_F(RunInIOThreadTest, WorkRunsInOrderOneAtATimeOffTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> onMain{0};
    for (int i = 0; i < 20; ++i) {
        zorvan::runInIOThread(
            [&, i] {
                if (running.fetch_add(1) != 0)
                    ++overlaps;
                if (std::this_thread::get_id() == mainThread)
                    ++onMain;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                {
                    std::lock_guard lock(mutex);
                    order.push_back(i);
                }
                running.fetch_sub(1);
            },
            300000);
    }
    drain();
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(onMain.load(), 0);
}

TEST_F(RunInIOThreadTest, ResultsPostedBackRunOnTheMainThreadAtTheNextStep) {
    const auto mainThread = std::this_thread::get_id();
    bool delivered = false;
    bool deliveredOnMain = false;
    zorvan::runInIOThread(
        [&] {
            engine::MainLoop::shared()->postToMain([&] {
                delivered = true;
                deliveredOnMain = std::this_thread::get_id() == mainThread;
            });
        },
        300000);
    drain();
    EXPECT_FALSE(delivered);
    step();
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(deliveredOnMain);
}

TEST_F(RunInIOThreadTest, AThrowingTaskIsLoggedAndLaterWorkStillRuns) {
    bool later = false;
    zorvan::runInIOThread([] { throw std::runtime_error("disk full"); }, 300000);
    zorvan::runInIOThread([] { throw 7; }, 300000);
    zorvan::runInIOThread([&] { later = true; }, 300000);
    drain();
    EXPECT_TRUE(later);
    EXPECT_TRUE(logs().contains("disk full"));
    EXPECT_EQ(logs().count("queued work failed"), 2u);
}

TEST_F(RunInIOThreadTest, WorkReportsItsDurationToAHintSession) {
    HintLog hints;
    engine::PerformanceHintManager::setShared(std::make_unique<FakeHints>(hints, true));
    bool ran = false;
    zorvan::runInIOThread(
        [&] {
            ran = true;
            // The stepped clock stands still unless moved: the work takes a quarter of a second.
            engine::Clock::shared()->advance(0.25);
        },
        300000);
    drain();
    EXPECT_TRUE(ran);
    EXPECT_EQ(hints.entries, (std::vector<std::string>{"session 1 300000", "actual 250000000", "target 250000000"}));
}

TEST_F(RunInIOThreadTest, WithoutHintsTheWorkRunsUntimed) {
    HintLog hints;
    engine::PerformanceHintManager::setShared(std::make_unique<FakeHints>(hints, false));
    bool ran = false;
    zorvan::runInIOThread([&] { ran = true; }, 300000);
    drain();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(hints.entries.empty());

    engine::PerformanceHintManager::setShared(nullptr);  // the desktop's: unavailable
    ran = false;
    zorvan::runInIOThread([&] { ran = true; }, 300000);
    drain();
    EXPECT_TRUE(ran);
}

TEST_F(RunInIOThreadTest, AnEmptyWorkFunctionIsRefused) {
    expectCheckFailure("IO: runInIOThread needs a work function");
    zorvan::runInIOThread(std::function<void()>(), 300000);
    drain();
}

}  // namespace
