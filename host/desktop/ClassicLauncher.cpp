/*
 * Brings up what the classic game needs before its first scene, then runs that scene. The order
 * matters: strings, view, sounds, sprite sheets and the state store are set up before the scene is
 * built, and the music starts only once the director has the scene. Later, the background and
 * foreground calls stop and restart the frame loop together with the sounds.
 */
#include "host/desktop/ClassicLauncher.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/classic/StateManager.h"
#include "host/desktop/ClassicSceneEntry.h"

namespace host {
namespace {

constexpr const char* kSharedSheets[] = {"res/main.plist", "res/dialog.plist", "res/spin.plist"};
// The art words (titles drawn as pictures) of the language the desktop starts in.
constexpr const char* kArtWordSheet = "res/artword_en.plist";

}  // namespace

const std::vector<int>& ClassicLauncher::supportedLanguages() {
    static const std::vector<int> kLanguages = {0,  7,  9,  8,  4,  2,  11, 5,  3, 20, 1,  14, 22,
                                                23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25};
    return kLanguages;
}

bool ClassicLauncher::onLaunch() {
    zorvan::setSupportedLangs(supportedLanguages());
    zorvan::loadStrings();

    engine::Director* director = engine::Director::shared();
    // A caller may set a view before the launch to choose its own frame; the design size below is
    // computed from whichever view is in place.
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::create(kViewName);
        director->setOpenGLView(view);
    }
    const engine::Size design = engine::GLView::designSizeForFrame(view->getFrameSize());
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);

    Sounds::preloadEffects();

    // What the splash scene loads for every later scene.
    ZorvanCache::preloadParticle("particle/gold_light.plist", 3);
    // The results are dropped, so a sheet that fails to load doesn't stop the launch.
    for (const char* sheet : kSharedSheets) (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet);
    (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kArtWordSheet);

    StateManager::init();

    engine::Scene* scene = openClassicScene(m_tutorial);
    // Returning here leaves the director without a scene and the music unstarted.
    if (!scene)
        return false;
    director->runWithScene(scene);
    Sounds::playBackgroundMusic(false);
    return true;
}

void ClassicLauncher::onEnterBackground() {
    engine::Director::shared()->stopAnimation();
    Sounds::onEnterBackground();
}

void ClassicLauncher::onEnterForeground() {
    engine::Director::shared()->startAnimation();
    Sounds::onEnterForeground();
}

}  // namespace host
