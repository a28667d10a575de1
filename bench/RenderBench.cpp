// The per-frame visit of a large sprite scene, the measurement of a label after its font is loaded,
// and the software renderer drawing a full game-sized frame.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

void BM_VisitFiveThousandSprites(benchmark::State& state) {
    engine::Director::shared();
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("bench/cell.png", engine::Size(72, 72));
    engine::Scene* scene = engine::Scene::create();
    // The pool is cleared before the timed loop, so the scene needs a reference of its own until
    // the release at the end.
    scene->retain();
    // A board-like tree: 50 rows of 100 cells, so the visit sorts and transforms at two levels.
    for (int row = 0; row < 50; ++row) {
        engine::Node* line = engine::Node::create();
        line->setPosition(0.0f, static_cast<float>(row) * 26.0f);
        for (int col = 0; col < 100; ++col) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("bench/cell.png");
            // The last cell sits at 99 * 7.5 = 742.5 and the last row at 49 * 26 = 1274, so the
            // positions stay within 750 x 1334.
            sprite->setPosition(static_cast<float>(col) * 7.5f, 0.0f);
            sprite->setOpacity(static_cast<std::uint8_t>(128 + col));
            // Orders 0, 1, 2 repeat along the row, so the children are not added in drawing order
            // and sorting them has something to do.
            line->addChild(sprite, col % 3);
        }
        scene->addChild(line);
    }
    engine::AutoreleasePool::shared()->clear();
    engine::Renderer renderer;
    for (auto _ : state) {
        // Without this the command list would grow with each pass. It also makes the counter below
        // the number of commands from a single visit.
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
    // Both texts are 40 characters long and differ in one digit, so the two layouts cost about the
    // same.
    const std::string texts[2] = {"Your best score this week: 128,450 pts!!",
                                  "Your best score this week: 128,451 pts!!"};
    label->setString(texts[1]);
    benchmark::DoNotOptimize(label->getContentSize());  // loads the font and its glyph advances
    int i = 0;
    for (auto _ : state) {
        // The index flips between 1 and 0, so consecutive passes set different texts and a result
        // kept for an unchanged string cannot be reused.
        label->setString(texts[i ^= 1]);
        benchmark::DoNotOptimize(label->getContentSize().width);
    }
    label->release();
    engine::AutoreleasePool::shared()->clear();
}
BENCHMARK(BM_MeasureFortyCharacterLabel)->Unit(benchmark::kMicrosecond);

/// A picture of the given size and pattern, decoded from a real PNG like the game's art.
engine::Texture2D* makeTexture(const std::string& key, int width, int height, std::uint32_t rgba) {
    engine::Framebuffer pattern;
    pattern.reset(width, height, engine::Color4B(0, 0, 0, 0));
    // Three pixels on each side stay transparent, the next five are dark, and the rest takes the
    // fill colour. At a width of 72, columns 3 to 7 and 64 to 68 are dark and 8 to 63 are filled.
    // The transparent rim gives the renderer alpha to deal with, and gives the clipping stencil a
    // part that should not show.
    for (int y = 3; y < height - 3; ++y)
        for (int x = 3; x < width - 3; ++x)
            pattern.data()[y * width + x] = (x < 8 || y < 8 || x >= width - 8 || y >= height - 8) ? 0xff202020u : rgba;
    const std::vector<unsigned char> png = pattern.encodePng();
    auto* image = engine::Image::create();
    if (!image->initWithImageData(png.data(), png.size()))
        return nullptr;
    return engine::TextureCache::shared()->addImage(image, key);
}

/// The benchmark's screen: a background, 200 block sprites (some turned, some translucent), 20 labels
/// and two clipping nodes holding 20 of the sprites each, at the game's 750 x 1334.
engine::Scene* makeGameSizedScene() {
    // The scene is returned with a reference that belongs to the caller, who must release it.
    engine::Director::shared();
    engine::Texture2D* blocks[4] = {
        makeTexture("bench/b1", 72, 72, 0xff3a50e8u), makeTexture("bench/b2", 72, 72, 0xff2eb8f5u),
        makeTexture("bench/b3", 72, 72, 0xff4fbf4cu), makeTexture("bench/b4", 72, 72, 0xffe88e3fu)};
    engine::Texture2D* plate = makeTexture("bench/plate", 300, 300, 0xffffffffu);
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    scene->addChild(engine::LayerColor::create(engine::Color4B(30, 36, 60, 255), 750, 1334));
    engine::ClippingNode* clips[2] = {engine::ClippingNode::create(engine::Sprite::createWithTexture(plate)),
                                      engine::ClippingNode::create(engine::Sprite::createWithTexture(plate))};
    clips[0]->getStencil()->setPosition(200, 1000);
    clips[1]->getStencil()->setPosition(550, 1000);
    // Just the first clip gets a threshold; the second keeps its default, so the frame draws with
    // both settings.
    clips[0]->setAlphaThreshold(0.5f);
    for (auto* clip : clips) scene->addChild(clip);
    for (int i = 0; i < 200; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(blocks[i % 4]);
        // The first 40 sprites go into the clips, 20 to each, in five columns and four rows.
        // Sprite 27 belongs to the second clip, at x = 430 + 2 * 60 = 550 and y = 880 + 1 * 60 =
        // 940.
        if (i < 40) {
            sprite->setPosition((i < 20 ? 80.0f : 430.0f) + static_cast<float>(i % 5) * 60.0f,
                                880.0f + static_cast<float>((i % 20) / 5) * 60.0f);
            clips[i < 20 ? 0 : 1]->addChild(sprite);
            continue;
        }
        // The other 160 fill ten columns from x = 40 to 706, in rows from y = 244 (i = 40) up to
        // 934 (i = 199).
        sprite->setPosition(40.0f + static_cast<float>(i % 10) * 74.0f, 60.0f + static_cast<float>(i / 10) * 46.0f);
        // The turned and translucent sets overlap: 63 and 133 end in 3 and divide by 7, so those
        // two sprites are both at once.
        if (i % 10 == 3)
            sprite->setRotation(15.0f);
        if (i % 7 == 0)
            sprite->setOpacity(160);
        scene->addChild(sprite);
    }
    for (int i = 0; i < 20; ++i) {
        // The numbers run from 1200 to 1903 and no two labels share a text. Five of them, at i =
        // 0, 4, 8, 12 and 16, also get an outline.
        engine::Label* label =
            engine::Label::createWithTTF("Score " + std::to_string(1200 + i * 37), "fonts/Roboto-Bold.ttf", 34);
        if (i % 4 == 0)
            label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        label->setPosition(375.0f, 1300.0f - static_cast<float>(i) * 62.0f);
        scene->addChild(label);
    }
    // Done after everything is attached, so what the scene does not hold can go before a benchmark
    // starts timing.
    engine::AutoreleasePool::shared()->clear();
    return scene;
}

// The same size as the scene's background layer and the frame in BM_ClearGameSizedFrame; the three
// must agree for the timings to be comparable.
engine::FrameViewport gameViewport() {
    engine::FrameViewport viewport;
    viewport.width = 750;
    viewport.height = 1334;
    return viewport;
}

// The floor any frame pays: clearing 750 x 1334 pixels.
void BM_ClearGameSizedFrame(benchmark::State& state) {
    // One framebuffer serves all passes, so building it is not part of the measured loop.
    engine::Framebuffer frame;
    for (auto _ : state) {
        frame.reset(750, 1334, engine::Color4B(0, 0, 0, 255));
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_ClearGameSizedFrame)->Unit(benchmark::kMillisecond);

// A first frame: a fresh renderer, so every glyph is rasterised and every texture premultiplied.
void BM_RenderGameSizedFrameCold(benchmark::State& state) {
    engine::Scene* scene = makeGameSizedScene();
    engine::Renderer list;
    scene->visit(list, engine::AffineTransform::IDENTITY, 0);
    // The scene is visited and its commands sorted once, ahead of the loop, so just the drawing is
    // timed. The scene is released after the loop, which keeps alive what the commands may refer
    // to in it.
    const std::vector<engine::DrawCommand> commands = list.sortedCommands();
    for (auto _ : state) {
        // Building the renderer is left out of the time. It is destroyed at the end of the loop
        // body, when the clock is running again, so freeing its caches does count.
        state.PauseTiming();
        auto renderer = std::make_unique<engine::SoftwareRenderer>();
        state.ResumeTiming();
        renderer->renderFrame(commands, gameViewport());
        benchmark::DoNotOptimize(renderer->getFramebuffer().pixels().data());
    }
    state.counters["commands"] = static_cast<double>(commands.size());
    scene->release();
    engine::AutoreleasePool::shared()->clear();
}
BENCHMARK(BM_RenderGameSizedFrameCold)->Unit(benchmark::kMillisecond);

// The same frame again and again: glyphs and textures already cached, as in a running game.
void BM_RenderGameSizedFrameWarm(benchmark::State& state) {
    engine::Scene* scene = makeGameSizedScene();
    engine::Renderer list;
    scene->visit(list, engine::AffineTransform::IDENTITY, 0);
    const std::vector<engine::DrawCommand> commands = list.sortedCommands();
    engine::SoftwareRenderer renderer;
    // An untimed first frame fills the caches. Without it the first pass would pay the cold cost
    // that BM_RenderGameSizedFrameCold measures.
    renderer.renderFrame(commands, gameViewport());
    for (auto _ : state) {
        renderer.renderFrame(commands, gameViewport());
        benchmark::DoNotOptimize(renderer.getFramebuffer().pixels().data());
    }
    state.counters["glyphs"] = static_cast<double>(renderer.getCachedGlyphCount());
    scene->release();
    engine::AutoreleasePool::shared()->clear();
}
BENCHMARK(BM_RenderGameSizedFrameWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
