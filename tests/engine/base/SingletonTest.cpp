/*
 * Checks the life of a lazily made singleton: creation on first use, destruction on reset and a
 * single object under racing threads. Service counts its constructions and destructions in two
 * globals, which the tests read before and after a step. Tests that need an empty slot call
 * reset() first.
 */
#include "engine/base/Singleton.h"

#include "engine/scene/Director.h"
#include "tests/support/EngineTest.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

class SingletonTest : public testing_support::EngineTest {};

std::atomic<int> g_made{0};
std::atomic<int> g_destroyed{0};

// Stands for a service whose reset by hand could forget a field.
struct Service {
    Service() { ++g_made; }
    ~Service() { ++g_destroyed; }
    int counter = 0;
    std::vector<int> entries{1, 2};
};

TEST_F(SingletonTest, MadeOnFirstUseAndTheSameAfterwards) {
    engine::Singleton<Service>::reset();
    // The counters run on across tests, so each test compares with a value taken at its start.
    const int made = g_made;
    EXPECT_EQ(engine::Singleton<Service>::peek(), nullptr) << "peek never makes one";
    Service* first = engine::Singleton<Service>::get();
    EXPECT_EQ(engine::Singleton<Service>::get(), first);
    EXPECT_EQ(engine::Singleton<Service>::peek(), first);
    EXPECT_EQ(g_made, made + 1);
}

TEST_F(SingletonTest, TheResetDestroysItAndTheNextUseStartsFromScratch) {
    Service* service = engine::Singleton<Service>::get();
    service->counter = 7;
    service->entries.push_back(3);
    const int destroyed = g_destroyed;
    // The director's reset also destroys this singleton, though Service is unknown to the
    // director.
    engine::Director::resetForTest();
    EXPECT_EQ(g_destroyed, destroyed + 1);
    EXPECT_EQ(engine::Singleton<Service>::peek(), nullptr);
    Service* fresh = engine::Singleton<Service>::get();
    EXPECT_EQ(fresh->counter, 0);
    EXPECT_EQ(fresh->entries, (std::vector<int>{1, 2}));
}

TEST_F(SingletonTest, ThreadsRacingToTheFirstUseShareOneObject) {
    engine::Singleton<Service>::reset();
    const int made = g_made;
    std::vector<Service*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start and each thread writes its own slot,
    // so the writes need no lock.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = engine::Singleton<Service>::get(); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(g_made, made + 1);
    for (Service* s : seen) EXPECT_EQ(s, seen[0]);
}

}  // namespace
