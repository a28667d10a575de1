// Opening the in-game menu from its layout (thirteen items with their looks, the sign row, the switches'
// states, the pop-in started) up to the first step at which its items take touches, against the same node
// tree built in code and added in the same step (at most 3x, and under 5 ms).
// Switching the language over a running classic game with a saved board, from the tap on the other row of
// the language list to the first step at which the rebuilt game takes touches (the string tables read again,
// the art-word sheet swapped, the scene rebuilt from its state), against the same rebuild from the same
// state without a change of language (at most 1.5x, and under 40 ms).
#include "app/LanguageList.h"
#include "app/MenuDialog.h"
#include "app/SkinManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/CellSprite.h"
#include "game/classic/GameScene.h"
#include "game/classic/StateManager.h"
#include "host/desktop/DesktopProgram.h"
#include "host/java/DesktopJavaSide.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace engine;

/// A running scene, the game's files where the program finds them (the labels' fonts among them: a missing
/// font would send every label through the fallback lookups), and the pictures the menu's layout names
/// (sizes only), made for each benchmark.
class Stage {
public:
    Stage() {
        Clock::shared()->setStepped(0.0);
        Director::resetForTest();
        // The account and preferences the menu reads live in a directory of the benchmark's own.
        m_dir = std::filesystem::temp_directory_path() / "tarnesk-app-shell-bench";
        std::filesystem::create_directories(m_dir);
        FileUtils::shared()->setWritablePath(m_dir.string());
        host::useDesktopGameFiles();
        Director* director = Director::shared();
        director->setHeadlessVisibleSize({750, 1334});
        m_scene = Scene::create();
        director->runWithScene(m_scene);
        director->step(0.0f);
        SpriteFrameCache* frames = SpriteFrameCache::shared();
        frames->addSpriteFrameOfSize("dialog/bg.png", {70, 70});
        for (const char* name : {"common/btn_blue_nor.png", "common/btn_green_nor.png"})
            frames->addSpriteFrameOfSize(name, {107, 116});
        frames->addSpriteFrameOfSize("menu/img_enter.png", {40, 40});
        frames->addSpriteFrameOfSize("menu/icon_sign_out.png", {48, 48});
        zorvan::loadStrings();
    }
    ~Stage() {
        Director::resetForTest();
        AutoreleasePool::shared()->clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    Scene* scene() const { return m_scene; }

private:
    std::filesystem::path m_dir;
    Scene* m_scene = nullptr;
};

struct Item {
    const char* id;
    const char* text;
    const char* background;
    Size size;
    Vec2 offset;
};

const std::vector<Item> kItems = {
    {"btn_music", "Music", "common/btn_blue_nor.png", {170, 100}, {-190, 410}},
    {"btn_sound", "Sound", "common/btn_blue_nor.png", {170, 100}, {0, 410}},
    {"btn_vibrate", "Vibrate", "common/btn_blue_nor.png", {170, 100}, {190, 410}},
    {"btn_play", "Resume", "common/btn_green_nor.png", {540, 100}, {0, 295}},
    {"btn_replay", "Replay", "common/btn_blue_nor.png", {265, 90}, {-137, 185}},
    {"btn_home", "Home", "common/btn_blue_nor.png", {265, 90}, {137, 185}},
    {"btn_drop", "Falling Blocks", "common/btn_green_nor.png", {540, 90}, {0, 85}},
    {"btn_learn", "How to Play", "common/btn_blue_nor.png", {265, 90}, {-137, -15}},
    {"btn_lang", "Language", "common/btn_blue_nor.png", {265, 90}, {137, -15}},
    {"btn_email", "Feedback", "common/btn_blue_nor.png", {265, 90}, {-137, -115}},
    {"btn_leaderboard", "Leaderboard", "common/btn_blue_nor.png", {265, 90}, {137, -115}},
    {"btn_sign", "", "common/btn_blue_nor.png", {540, 120}, {0, -250}},
    {"btn_delete_data", "Delete Data", "", {0, 0}, {0, -410}},
};

/// The menu's node tree made by direct calls: the dimming layer, the panel, the items with their looks and
/// the sign row.
Node* buildMenuInCode(Scene* scene) {
    auto* layer = LayerColor::create(Color4B(0, 0, 0, 205));
    auto* content = Node::create();
    content->setContentSize({750, 1334});
    layer->addChild(content);
    auto* panel = NineSliceSprite::createWithSpriteFrameName("dialog/bg.png", Rect(30, 30, 10, 10));
    panel->setContentSize({640, 1000});
    panel->setPosition(375, 667);
    content->addChild(panel);
    for (const Item& item : kItems) {
        auto* button = zorvan::make<zorvan::FlatButton>(content);
        button->setName(item.id);
        if (*item.background)
            button->setBackground(item.background, Rect(52, 60, 3, 2));
        if (*item.text)
            button->setText(zorvan::L_STR(item.text), 34.0f);
        if (item.size.width > 0)
            button->setContentSize(item.size);
        button->setPosition(Vec2(375, 667) + item.offset);
        if (std::string(item.id) == "btn_sign") {
            auto* icon = Sprite::createWithSpriteFrameName("menu/img_enter.png");
            icon->setPosition(70, 60);
            button->addChild(icon);
            zorvan::makeBoldLabel(button, zorvan::L_STR("Sign in"), 34.0f, Color4B(255, 255, 255, 255))
                ->setPosition(130, 78);
            zorvan::makeLabel(button, zorvan::L_STR("Save your records"), 24.0f, Color4B(195, 204, 214, 255))
                ->setPosition(130, 38);
        }
    }
    scene->addChild(layer, 500);
    return layer;
}

void BM_OpenTheMenuFromItsLayout(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        MenuDialog* menu = zorvan::show<MenuDialog>();
        Director::shared()->step(1.0f / 60);
        benchmark::DoNotOptimize(menu);
        state.PauseTiming();
        menu->removeFromParent();
        Director::shared()->step(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheMenuFromItsLayout)->Unit(benchmark::kMillisecond);

void BM_OpenTheSameTreeBuiltInCode(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        Node* menu = buildMenuInCode(stage.scene());
        Director::shared()->step(1.0f / 60);
        benchmark::DoNotOptimize(menu);
        state.PauseTiming();
        menu->removeFromParent();
        Director::shared()->step(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheSameTreeBuiltInCode)->Unit(benchmark::kMillisecond);

/// A classic game running over the stand-in art with every other row of the board filled and saved, English
/// and Russian (both with an art-word sheet) on offer.
class GameStage {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameStage() {
        TaskPool::shutdownIfRunning();
        Director::resetForTest();
        m_dir = std::filesystem::temp_directory_path() / ("tarnesk-bench-language-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        Clock::shared()->setStepped(1768478400.0);
        Clock::shared()->setTimeZone("UTC");
        Random::shared()->seed(5489u);
        FileUtils::shared()->setWritablePath(m_dir.string() + "/");
        host::useDesktopGameFiles();
        host::DesktopJavaSide::shared()->install();
        for (const char* sheet : {"res/main.plist", "res/dialog.plist"})
            (void)SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet);
        zorvan::setLang(0);
        zorvan::loadStrings();
        SkinManager::reloadArtWord();
        auto* game = zorvan::create<GameScene>();
        Director::shared()->runWithScene(game);
        step();
        step();
        for (int y = 1; y < 10; y += 2) {
            for (int x = 0; x < 9; ++x) {
                game->getBoard().fill(x + 10 * y, 1 + x % 4);
                game->getCell(x + 10 * y)->fill(1 + x % 4);
            }
        }
        game->saveStatus();
        TaskPool::shared()->drainIO();
    }
    ~GameStage() {
        TaskPool::shutdownIfRunning();
        Director::resetForTest();
        AutoreleasePool::shared()->clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    static void step() { Director::shared()->step(kFrame); }
    /// Steps until a classic scene other than `old` runs and takes touches; false when none does in a second.
    static bool stepUntilRebuilt(const Scene* old) {
        for (int i = 0; i < 60; ++i) {
            step();
            GameScene* current = GameScene::getCurrent();
            if (current && current != old && Director::shared()->getRunningScene() == current && current->isRunning())
                return true;
        }
        return false;
    }

private:
    std::filesystem::path m_dir;
};

void BM_SwitchTheLanguageOverAGame(benchmark::State& state) {
    GameStage stage;
    const std::vector<int>& langs = zorvan::getSupportedLangs();
    for (auto _ : state) {
        state.PauseTiming();
        auto* list = zorvan::show<LanguageList>();
        for (int i = 0; i < 40; ++i) GameStage::step();  // the list's pop-in is over
        const int next = zorvan::getLang() == 0 ? 7 : 0;
        const auto at = std::find(langs.begin(), langs.end(), next);
        Node* row = list->getListView()->getItem(static_cast<std::size_t>(at - langs.begin()));
        const Vec2 centre =
            row->convertToWorldSpace({row->getContentSize().width / 2, row->getContentSize().height / 2});
        const Scene* old = Director::shared()->getRunningScene();
        state.ResumeTiming();
        EventDispatcher* events = Director::shared()->getEventDispatcher();
        events->injectTouchBegan(1, centre);
        events->injectTouchEnded(1, centre);
        if (!GameStage::stepUntilRebuilt(old) || zorvan::getLang() != next) {
            state.SkipWithError("the language did not change or the game was not rebuilt");
            break;
        }
        state.PauseTiming();
        TaskPool::shared()->drainIO();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchTheLanguageOverAGame)->Unit(benchmark::kMillisecond);

void BM_RebuildTheGameInTheSameLanguage(benchmark::State& state) {
    GameStage stage;
    for (auto _ : state) {
        const Scene* old = Director::shared()->getRunningScene();
        zorvan::rebuildRunningScene();
        if (!GameStage::stepUntilRebuilt(old)) {
            state.SkipWithError("the game was not rebuilt");
            break;
        }
        state.PauseTiming();
        TaskPool::shared()->drainIO();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildTheGameInTheSameLanguage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
