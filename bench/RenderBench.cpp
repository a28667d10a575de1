// The per-frame visit of a large sprite scene and the measurement of a label after its font is loaded.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

void BM_VisitFiveThousandSprites(benchmark::State& state) {
    engine::Director::shared();
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("bench/cell.png", engine::Size(72, 72));
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    // A board-like tree: 50 rows of 100 cells, so the visit sorts and transforms at two levels.
    for (int row = 0; row < 50; ++row) {
        engine::Node* line = engine::Node::create();
        line->setPosition(0.0f, static_cast<float>(row) * 26.0f);
        for (int col = 0; col < 100; ++col) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("bench/cell.png");
            sprite->setPosition(static_cast<float>(col) * 7.5f, 0.0f);
            sprite->setOpacity(static_cast<std::uint8_t>(128 + col));
            line->addChild(sprite, col % 3);
        }
        scene->addChild(line);
    }
    engine::AutoreleasePool::shared()->clear();
    engine::Renderer renderer;
    for (auto _ : state) {
        renderer.clear();
        scene->visit(renderer, engine::AffineTransform::IDENTITY, 0);
        benchmark::DoNotOptimize(renderer.commands().data());
    }
    state.counters["commands"] = static_cast<double>(renderer.size());
    scene->release();
}
BENCHMARK(BM_VisitFiveThousandSprites)->Unit(benchmark::kMicrosecond);

void BM_MeasureFortyCharacterLabel(benchmark::State& state) {
    engine::Director::shared();
    engine::Label* label = engine::Label::createWithTTF("", "fonts/Roboto-Regular.ttf", 44);
    label->retain();
    const std::string texts[2] = {"Your best score this week: 128,450 pts!!",
                                  "Your best score this week: 128,451 pts!!"};
    label->setString(texts[1]);
    benchmark::DoNotOptimize(label->getContentSize());  // loads the font and its glyph advances
    int i = 0;
    for (auto _ : state) {
        label->setString(texts[i ^= 1]);
        benchmark::DoNotOptimize(label->getContentSize().width);
    }
    label->release();
    engine::AutoreleasePool::shared()->clear();
}
BENCHMARK(BM_MeasureFortyCharacterLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
