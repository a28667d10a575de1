// What finishing actions costs as the scene grows: the action step in which N one-off actions all finish,
// and the scene replacement that stops N running actions, each beside the same work without the action
// machinery (the same position writes by hand; the same replacement of a scene whose nodes run nothing).
// The "per_action" counter is what each action costs; it should not grow with N.

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPerGroup = 100;  // nodes sit in groups of 100 under the scene, as cells sit in rows
const Vec2 kNudge{1.0f, 0.0f};

/// A fresh director running a scene of `count` nodes in groups.
class Stage {
public:
    explicit Stage(int count) {
        Clock::shared()->setStepped(0.0);
        Director::resetForTest();
        m_director = Director::shared();
        m_director->runWithScene(Scene::create());
        m_director->step(0.0f);
        fill(m_director->getRunningScene(), count);
        AutoreleasePool::shared()->clear();
    }
    ~Stage() { Director::resetForTest(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// Adds `count` nodes to `scene` in groups; they join `nodes()`.
    void fill(Scene* scene, int count) {
        m_nodes.clear();
        Node* group = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % kPerGroup == 0) {
                group = Node::create();
                scene->addChild(group);
            }
            Node* node = Node::create();
            node->setPosition(static_cast<float>(i % 700), static_cast<float>(i % 1300));
            group->addChild(node);
            m_nodes.push_back(node);
        }
    }

    [[nodiscard]] Director* director() const { return m_director; }
    [[nodiscard]] const std::vector<Node*>& nodes() const { return m_nodes; }

private:
    Director* m_director = nullptr;
    std::vector<Node*> m_nodes;  // weak: the scene holds them
};

void perAction(benchmark::State& state) {
    state.counters["per_action"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every node's move started in the previous step and ends in this one: N actions finish at once.
void BM_FinishOneOffActions(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    ActionManager* manager = stage.director()->getActionManager();
    for (auto _ : state) {
        state.PauseTiming();
        for (Node* node : stage.nodes()) node->runAction(MoveBy::create(1.5f * kFrame, kNudge));
        manager->update(kFrame);  // they start
        AutoreleasePool::shared()->clear();
        state.ResumeTiming();
        manager->update(kFrame);  // they finish
        state.PauseTiming();
        if (manager->getNumberOfRunningActions() != 0)
            state.SkipWithError("actions left running");
        state.ResumeTiming();
    }
    perAction(state);
}
BENCHMARK(BM_FinishOneOffActions)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The reference: the last step's position writes by hand, on the same nodes.
void BM_FinishOneOffBareWrites(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    const Vec2 share = kNudge * (1.0f / 3.0f);
    for (auto _ : state) {
        for (Node* node : stage.nodes()) node->applyPosition(node->getPosition() + share);
        benchmark::ClobberMemory();
    }
    perAction(state);
}
BENCHMARK(BM_FinishOneOffBareWrites)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// The step that replaces a running scene of N nodes, each running an endless turn when `withActions`.
void replaceScene(benchmark::State& state, bool withActions) {
    const int count = static_cast<int>(state.range(0));
    Stage stage(0);
    Director* director = stage.director();
    for (auto _ : state) {
        state.PauseTiming();
        Scene* scene = Scene::create();
        stage.fill(scene, count);
        if (withActions) {
            for (Node* node : stage.nodes()) node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
        }
        director->replaceScene(scene);
        director->step(kFrame);  // enters; the actions take their first step
        director->step(kFrame);  // the pool lets go of the new nodes
        director->replaceScene(Scene::create());
        state.ResumeTiming();
        director->step(kFrame);  // the old scene exits, is cleaned up and destroyed
        state.PauseTiming();
        if (director->getActionManager()->getNumberOfRunningActions() != 0)
            state.SkipWithError("actions left running");
        state.ResumeTiming();
    }
    perAction(state);
}

void BM_ReplaceSceneRunningActions(benchmark::State& state) {
    replaceScene(state, true);
}
BENCHMARK(BM_ReplaceSceneRunningActions)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The reference: the same replacement when the nodes run nothing.
void BM_ReplaceSceneWithoutActions(benchmark::State& state) {
    replaceScene(state, false);
}
BENCHMARK(BM_ReplaceSceneWithoutActions)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
