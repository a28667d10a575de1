// The per-frame visit of a board-like sprite scene (rows of 100 sprites at three local z) at N sprites, still
// and with every sprite moving each frame, beside a bare loop that writes the same draw commands into the
// same draw list: the floor any visit pays. "per_node" is the cost per sprite; it should not grow with N.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kPerRow = 100;

class SpriteStage {
public:
    explicit SpriteStage(int count) {
        Director::resetForTest();
        SpriteFrameCache::shared()->addSpriteFrameOfSize("bench/cell.png", Size(72, 72));
        m_scene = Scene::create();
        m_scene->retain();
        Node* row = nullptr;
        for (int i = 0; i < count; ++i) {
            const int col = i % kPerRow;
            if (col == 0) {
                row = Node::create();
                row->setPosition(0.0f, static_cast<float>(i / kPerRow) * 26.0f);
                m_scene->addChild(row);
            }
            Sprite* sprite = Sprite::createWithSpriteFrameName("bench/cell.png");
            sprite->setPosition(static_cast<float>(col) * 7.5f, 0.0f);
            sprite->setOpacity(static_cast<std::uint8_t>(128 + col));
            if (col % 10 == 3)
                sprite->setRotation(15.0f);
            row->addChild(sprite, col % 3);
            m_sprites.push_back(sprite);
        }
        AutoreleasePool::shared()->clear();
    }
    ~SpriteStage() {
        m_scene->release();
        Director::resetForTest();
    }
    SpriteStage(const SpriteStage&) = delete;
    SpriteStage& operator=(const SpriteStage&) = delete;

    void visit(Renderer& renderer) const {
        renderer.clear();
        m_scene->visit(renderer, AffineTransform::IDENTITY, 0);
    }
    [[nodiscard]] const std::vector<Sprite*>& sprites() const { return m_sprites; }

private:
    Scene* m_scene = nullptr;        // retained
    std::vector<Sprite*> m_sprites;  // weak: the scene holds them
};

void perNode(benchmark::State& state, const Renderer& renderer) {
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (renderer.size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("not one command per sprite");
}

void BM_VisitStillSprites(benchmark::State& state) {
    SpriteStage stage(static_cast<int>(state.range(0)));
    Renderer renderer;
    for (auto _ : state) {
        stage.visit(renderer);
        benchmark::DoNotOptimize(renderer.commands().data());
    }
    perNode(state, renderer);
}
BENCHMARK(BM_VisitStillSprites)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Every sprite moves every frame, as under an action, so no transform can be reused.
void BM_VisitMovingSprites(benchmark::State& state) {
    SpriteStage stage(static_cast<int>(state.range(0)));
    Renderer renderer;
    float dx = 0.25f;
    for (auto _ : state) {
        for (Sprite* sprite : stage.sprites()) sprite->applyPosition(sprite->getPosition() + Vec2(dx, 0.0f));
        dx = -dx;
        stage.visit(renderer);
        benchmark::DoNotOptimize(renderer.commands().data());
    }
    perNode(state, renderer);
}
BENCHMARK(BM_VisitMovingSprites)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The reference: the visit's own commands, written again one by one into the same draw list.
void BM_WriteSameCommandsBare(benchmark::State& state) {
    SpriteStage stage(static_cast<int>(state.range(0)));
    Renderer renderer;
    stage.visit(renderer);
    const std::vector<DrawCommand> commands = renderer.commands();
    for (auto _ : state) {
        renderer.clear();
        for (const DrawCommand& command : commands) renderer.addCommand(command);
        benchmark::DoNotOptimize(renderer.commands().data());
    }
    perNode(state, renderer);
}
BENCHMARK(BM_WriteSameCommandsBare)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
