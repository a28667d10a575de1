// One director step of a 5,000-node scene in which 1,000 nodes run actions, beside a bare loop that
// makes the same property writes by hand, so the cost of the action machinery shows on its own.

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kGroups = 50;
constexpr int kNodesPerGroup = 100;  // 50 x 100 = 5,000 nodes under the scene's 50 group nodes
constexpr int kAnimatedEvery = 5;    // 1,000 animated nodes
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPhase = 1.0f;  // seconds of moving, then seconds of turning
const Vec2 kMove{12.0f, -6.0f};
constexpr float kTurn = 90.0f;

/// A running scene with its nodes; animated ones optionally run the action loop.
class BenchScene {
public:
    explicit BenchScene(bool withActions) {
        Clock::shared()->setStepped(0.0);
        Director::resetForTest();
        Director* director = Director::shared();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        director->step(0.0f);
        int index = 0;
        for (int g = 0; g < kGroups; ++g) {
            Node* group = Node::create();
            group->setPosition(Vec2(static_cast<float>(g * 10), 0.0f));
            scene->addChild(group);
            for (int i = 0; i < kNodesPerGroup; ++i, ++index) {
                Node* node = Node::create();
                node->setContentSize(Size(20.0f, 20.0f));
                node->setAnchorPoint(Vec2(0.5f, 0.5f));
                node->setPosition(Vec2(static_cast<float>(i * 7 % 700), static_cast<float>(index % 1300)));
                group->addChild(node, i % 3);
                if (index % kAnimatedEvery != 0)
                    continue;
                m_animated.push_back(node);
                if (withActions) {
                    node->runAction(RepeatForever::create(
                        Sequence::create({MoveBy::create(kPhase, kMove), RotateBy::create(kPhase, kTurn)})));
                }
            }
        }
        director->step(kFrame);  // actions start; the pool lets go of the new nodes
    }
    ~BenchScene() { Director::resetForTest(); }

    /// What the action loop writes in one frame, done by hand: the same property, the same amount.
    void writeByHand() {
        const bool moving = m_frame % 120 < 60;
        const float share = kFrame / kPhase;
        for (Node* node : m_animated) {
            if (moving) {
                node->applyPosition(node->getPosition() + kMove * share);
            } else {
                node->setRotation(node->getRotation() + kTurn * share);
            }
        }
        ++m_frame;
    }

private:
    std::vector<Node*> m_animated;  // weak: the scene holds them
    long m_frame = 0;
};

void BM_SceneStepWithActions(benchmark::State& state) {
    BenchScene scene(true);
    Director* director = Director::shared();
    for (auto _ : state) director->step(kFrame);
    state.counters["actions"] = static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
}
BENCHMARK(BM_SceneStepWithActions)->Unit(benchmark::kMicrosecond);

void BM_SceneStepBareLoop(benchmark::State& state) {
    BenchScene scene(false);
    Director* director = Director::shared();
    for (auto _ : state) {
        scene.writeByHand();
        director->step(kFrame);
    }
}
BENCHMARK(BM_SceneStepBareLoop)->Unit(benchmark::kMicrosecond);

// The two halves on their own: the action manager's update against the hand-written writes.
void BM_ActionUpdateOnly(benchmark::State& state) {
    BenchScene scene(true);
    ActionManager* manager = Director::shared()->getActionManager();
    for (auto _ : state) manager->update(kFrame);
}
BENCHMARK(BM_ActionUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_BareWritesOnly(benchmark::State& state) {
    BenchScene scene(false);
    for (auto _ : state) scene.writeByHand();
}
BENCHMARK(BM_BareWritesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
