// The app's start as a player meets it, headless at 60 steps a second on the stepped clock: the start hook and
// the launch, the splash to its switch, the classic scene's entry through "trans/splash_to_game", the way home
// (the back key and "yes"), and "trans/home_game" up to the first step at which the home scene takes touches.
// Stepped seconds cost nothing; the CPU time is the work. Side by side, a reference steps scenes of the same
// shape built in code (the same sheets, textures and transitions, no layout documents).
#include "app/GameApplication.h"
#include "app/HomeScene.h"
#include "app/SplashScene.h"
#include "app/YesNoConfirmDialog.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "framework/core/AppSettings.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/documents/TransitionCustom.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/classic/GameScene.h"
#include "host/desktop/DesktopProgram.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxSteps = 600;

fs::path benchDir() {
    static const fs::path dir = [] {
        const fs::path path = fs::temp_directory_path() / ("tarnesk-bench-start-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        std::ofstream(path / "settings.json") << R"({"base_url": ""})";
        return path;
    }();
    return dir;
}

/// A fresh engine on the stepped clock over a prepared writable directory: "first" false, no server.
void prepareEngine() {
    engine::TaskPool::shutdownIfRunning();
    engine::HttpClient::shutdownIfRunning();
    engine::Director::resetForTest();
    engine::setLogSink([](const std::string&) {});
    const fs::path data = benchDir() / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    engine::Clock::shared()->setStepped(1768478400.0);
    engine::Clock::shared()->setTimeZone("UTC");
    engine::Random::shared()->seed(5489u);
    engine::FileUtils::shared()->setWritablePath(data.string());
    host::useDesktopGameFiles();
    (void)zorvan::AppSettings::shared()->useOverrideFile((benchDir() / "settings.json").string());
    host::DesktopJavaSide::shared()->install();
    host::DesktopFenwa::shared()->remoteConfig().set("enable_tutorial", 0);
    Settings::set(Settings::kFirstUse, false);
}

/// Steps until `done` holds; false when it never does.
bool stepUntil(const std::function<bool()>& done) {
    engine::Director* director = engine::Director::shared();
    for (int i = 0; i < kMaxSteps; ++i) {
        if (done())
            return true;
        director->step(kFrame);
    }
    return done();
}

template <class T>
bool runs() {
    return dynamic_cast<T*>(engine::Director::shared()->getRunningScene()) != nullptr;
}

bool inTransition() {
    return engine::Director::shared()->isInTransition();
}

/// The way home a player takes from the classic game: the back key, then "yes" on "Back Home?". False when the
/// question did not open.
bool goHomeFromTheGame() {
    engine::Director* director = engine::Director::shared();
    director->getEventDispatcher()->injectKeyPressed(engine::KeyCode::Back);
    director->getEventDispatcher()->injectKeyReleased(engine::KeyCode::Back);
    for (int i = 0; i < 40; ++i) director->step(kFrame);
    for (engine::Node* child : director->getRunningScene()->getChildren()) {
        auto* question = dynamic_cast<YesNoConfirmDialog*>(child);
        auto* yes = question ? zorvan::findChildById<zorvan::FlatButton>(question, "btn_yes") : nullptr;
        if (!yes)
            continue;
        const engine::Vec2 point =
            yes->convertToWorldSpace({yes->getContentSize().width / 2, yes->getContentSize().height / 2});
        director->getEventDispatcher()->injectTouchBegan(1, point);
        director->getEventDispatcher()->injectTouchEnded(1, point);
        return true;
    }
    return false;
}

enum Stage { kLaunch, kSplash, kClassicEntry, kHome, kStages };

/// One start, the CPU time of each stage added to `seconds`. False when a stage never ends.
bool startOnce(double seconds[kStages]) {
    const auto cpu = [] { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
    double t = cpu();
    const auto lap = [&](Stage stage) {
        const double now = cpu();
        seconds[stage] += now - t;
        t = now;
    };
    startGameApplication();
    if (!engine::Application::getInstance()->launch())
        return false;
    engine::Director::shared()->step(0.0f);
    lap(kLaunch);
    if (!stepUntil([] { return !runs<zorvan::StatefulScene>() || runs<GameScene>(); }))
        return false;
    lap(kSplash);
    if (!stepUntil([] { return runs<GameScene>() && !inTransition(); }))
        return false;
    lap(kClassicEntry);
    if (!goHomeFromTheGame())
        return false;
    if (!stepUntil([] { return runs<HomeScene>() && !inTransition(); }))
        return false;
    lap(kHome);
    return true;
}

void BM_LaunchToInteractiveHome(benchmark::State& state) {
    double seconds[kStages] = {};
    int runsDone = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareEngine();
        state.ResumeTiming();
        if (!startOnce(seconds)) {
            state.SkipWithError("a stage did not end");
            break;
        }
        ++runsDone;
    }
    if (runsDone > 0) {
        state.counters["launch_ms"] = seconds[kLaunch] * 1000.0 / runsDone;
        state.counters["splash_ms"] = seconds[kSplash] * 1000.0 / runsDone;
        state.counters["to_classic_ms"] =
            (seconds[kLaunch] + seconds[kSplash] + seconds[kClassicEntry]) * 1000.0 / runsDone;
        state.counters["classic_to_home_ms"] = seconds[kHome] * 1000.0 / runsDone;
    }
}
BENCHMARK(BM_LaunchToInteractiveHome)->Unit(benchmark::kMillisecond);

// The splash's own `init` (its layout, the sign-in chain's start, the shared sheets, the art words, the pooled
// particles and its timers), which the launch handler runs as its ninth step: the split of the launch figure.
void BM_SplashInit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepareEngine();
        engine::GLView* view = engine::GLView::create(GameApplication::kViewName);
        engine::Director::shared()->setOpenGLView(view);
        const engine::Size design = engine::GLView::designSizeForFrame(view->getFrameSize());
        view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
        zorvan::setSupportedLangs(GameApplication::supportedLanguages());
        zorvan::loadStrings();
        state.ResumeTiming();
        engine::RefPtr<SplashScene> splash(zorvan::create<SplashScene>());
        if (!splash) {
            state.SkipWithError("the splash could not be built");
            break;
        }
        state.PauseTiming();
        splash = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplashInit)->Unit(benchmark::kMillisecond);

// The reference: scenes of the same shape built in code, with the same sheets, textures and transitions.

engine::Scene* referenceScene(int sprites, const char* sheet) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({28, 35, 64, 255}));
    if (sheet)
        (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet);
    for (int i = 0; i < sprites; ++i) {
        auto* sprite = engine::Sprite::createWithSpriteFrameName(i % 2 ? "dialog/bg.png" : "common/btn_green_nor.png");
        if (sprite) {
            sprite->setPosition(static_cast<float>(40 + (i * 53) % 680), static_cast<float>(80 + (i * 97) % 1200));
            scene->addChild(sprite);
        }
    }
    if (auto* label = engine::Label::createWithTTF("0", "fonts/Roboto-Bold.ttf", 56.0f))
        scene->addChild(label);
    return scene;
}

void replaceThrough(engine::Scene* next, const char* transition) {
    if (auto* change = zorvan::TransitionCustom::create(next, transition))
        engine::Director::shared()->replaceScene(change);
    else
        engine::Director::shared()->replaceScene(next);
}

void BM_ReferenceScenesBuiltInCode(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepareEngine();
        state.ResumeTiming();
        engine::Director* director = engine::Director::shared();
        for (const char* sheet : {"res/main.plist", "res/dialog.plist", "res/spin.plist", "res/artword_en.plist"})
            (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet);
        director->runWithScene(referenceScene(6, nullptr));
        for (int i = 0; i < 73; ++i) director->step(kFrame);
        engine::Scene* game = referenceScene(120, nullptr);
        replaceThrough(game, "trans/splash_to_game");
        stepUntil([director, game] { return director->getRunningScene() == game; });
        for (int i = 0; i < 40; ++i) director->step(kFrame);
        engine::Scene* home = referenceScene(14, "res/home.plist");
        replaceThrough(home, "trans/home_game");
        stepUntil([director, home] { return director->getRunningScene() == home; });
    }
}
BENCHMARK(BM_ReferenceScenesBuiltInCode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
