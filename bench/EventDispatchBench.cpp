// What a touch costs as the scene and the number of listeners grow: a tap (press, move, release) and one drag
// move with 10 listeners in scenes of N nodes, one drag move with N listeners (one per node), and a tap
// right after the tree changed (the order of service must then be found again). The reference calls the
// same listeners' callbacks in a plain loop: the floor any dispatcher pays.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kPerGroup = 100;
const Vec2 kPoint{200.0f, 300.0f};

/// A running scene of `nodeCount` nodes in groups of 100 (local z varied, as in a board), with one
/// claiming, non-swallowing touch listener on every (nodeCount / listenerCount)-th node.
class TouchStage {
public:
    TouchStage(int nodeCount, int listenerCount) {
        Clock::shared()->setStepped(0.0);
        Director::resetForTest();
        m_director = Director::shared();
        Scene* scene = Scene::create();
        m_director->runWithScene(scene);
        m_director->step(0.0f);
        const int every = nodeCount / listenerCount;
        Node* group = nullptr;
        for (int i = 0; i < nodeCount; ++i) {
            if (i % kPerGroup == 0) {
                group = Node::create();
                scene->addChild(group, (i / kPerGroup) % 4);
            }
            Node* node = Node::create();
            group->addChild(node, i % 3);
            if (i % every != 0 || static_cast<int>(m_listeners.size()) == listenerCount)
                continue;
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [this](Touch*, Event*) {
                ++m_calls;
                return true;
            };
            listener->onTouchMoved = [this](Touch*, Event*) { ++m_calls; };
            listener->onTouchEnded = [this](Touch*, Event*) { ++m_calls; };
            m_director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
            m_listeners.push_back(listener);
            m_listenerNodes.push_back(node);
        }
        m_director->step(0.0f);
        AutoreleasePool::shared()->clear();
    }
    ~TouchStage() { Director::resetForTest(); }
    TouchStage(const TouchStage&) = delete;
    TouchStage& operator=(const TouchStage&) = delete;

    [[nodiscard]] EventDispatcher* dispatcher() const { return m_director->getEventDispatcher(); }
    [[nodiscard]] const std::vector<EventListenerTouchOneByOne*>& listeners() const { return m_listeners; }
    [[nodiscard]] const std::vector<Node*>& listenerNodes() const { return m_listenerNodes; }
    [[nodiscard]] long calls() const { return m_calls; }

private:
    Director* m_director = nullptr;
    std::vector<EventListenerTouchOneByOne*> m_listeners;  // weak: the dispatcher holds them
    std::vector<Node*> m_listenerNodes;                    // weak: the scene holds them
    long m_calls = 0;
};

void BM_TapTenListeners(benchmark::State& state) {
    TouchStage stage(static_cast<int>(state.range(0)), 10);
    EventDispatcher* dispatcher = stage.dispatcher();
    for (auto _ : state) {
        dispatcher->injectTouchBegan(1, kPoint);
        dispatcher->injectTouchMoved(1, kPoint + Vec2(1.0f, 0.0f));
        dispatcher->injectTouchEnded(1, kPoint);
    }
    if (stage.calls() != 30 * static_cast<long>(state.iterations()))
        state.SkipWithError("listeners were not all served");
}
BENCHMARK(BM_TapTenListeners)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// One move of a drag that every listener claimed.
void dragMove(benchmark::State& state, int nodeCount, int listenerCount) {
    TouchStage stage(nodeCount, listenerCount);
    EventDispatcher* dispatcher = stage.dispatcher();
    dispatcher->injectTouchBegan(1, kPoint);
    float x = 0.0f;
    for (auto _ : state) dispatcher->injectTouchMoved(1, kPoint + Vec2(x += 1.0f, 0.0f));
    dispatcher->injectTouchEnded(1, kPoint);
    if (stage.calls() != listenerCount * (static_cast<long>(state.iterations()) + 2))
        state.SkipWithError("listeners were not all served");
}

void BM_DragMoveTenListeners(benchmark::State& state) {
    dragMove(state, static_cast<int>(state.range(0)), 10);
}
BENCHMARK(BM_DragMoveTenListeners)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// N listeners, one on each of N nodes.
void BM_DragMoveListenerPerNode(benchmark::State& state) {
    dragMove(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_DragMoveListenerPerNode)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The reference for the drag: the same move callbacks called from a plain loop.
void BM_DragMoveBareCallbacks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TouchStage stage(count, count);
    for (auto _ : state) {
        for (EventListenerTouchOneByOne* listener : stage.listeners()) listener->onTouchMoved(nullptr, nullptr);
    }
    if (stage.calls() != count * static_cast<long>(state.iterations()))
        state.SkipWithError("listeners were not all served");
}
BENCHMARK(BM_DragMoveBareCallbacks)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A tap after the tree changed: a listener's node gets a new local z, so the order is found again.
void BM_TapTenListenersAfterZChange(benchmark::State& state) {
    TouchStage stage(static_cast<int>(state.range(0)), 10);
    EventDispatcher* dispatcher = stage.dispatcher();
    Node* moved = stage.listenerNodes()[5];
    int z = 0;
    for (auto _ : state) {
        moved->setLocalZOrder(++z % 5);
        dispatcher->injectTouchBegan(1, kPoint);
        dispatcher->injectTouchMoved(1, kPoint + Vec2(1.0f, 0.0f));
        dispatcher->injectTouchEnded(1, kPoint);
    }
}
BENCHMARK(BM_TapTenListenersAfterZChange)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
