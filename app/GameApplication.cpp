/*
 * Starts the game and relays its lifecycle. Launch prepares languages, strings, tracking and the
 * view before it builds the first scene, since that scene relies on them. Trips to the background
 * and back reach the director, ads, sounds, analytics and usage tracking in the same order, so a
 * service added to one handler needs its counterpart in the other. The application object belongs
 * to a process-wide owner that the start hook fills.
 */
#include "app/GameApplication.h"

#include "app/SplashScene.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/text/Localization.h"
#include "services/AdManager.h"
#include "services/Stats.h"
#include "services/UserTimeTracker.h"

#include <memory>

namespace {

/// The process-wide owner of the application object; a reset (tests) destroys it.
struct ApplicationOwner {
    // Empty until startGameApplication fills it.
    std::unique_ptr<GameApplication> application;
};

}  // namespace

// Built on the first call and kept for the process, so the returned reference stays valid. The
// order is visible to the player, so sorting the ids would reshuffle the language list.
const std::vector<int>& GameApplication::supportedLanguages() {
    static const std::vector<int> languages = {0,  7,  9,  8,  4,  2,  11, 5,  3, 20, 1,  14, 22,
                                               23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25};
    return languages;
}

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool GameApplication::onLaunch() {
    engine::FileUtils::shared()->setPopupNotify(false);
    zorvan::setSupportedLangs(supportedLanguages());
    zorvan::loadStrings();
    Stats::onAppLaunch();
    UserTimeTracker::onAppLaunch();

    engine::Director* director = engine::Director::shared();
    engine::GLView* view = director->getOpenGLView();
    // A view that is already set is kept; one is created only when the director has none.
    if (!view) {
        view = engine::GLView::create(kViewName);
        director->setOpenGLView(view);
    }
    const engine::Size design = engine::GLView::designSizeForFrame(view->getFrameSize());
    // Set before the splash scene is built, so its layout is measured in the final design size.
    // ShowAll keeps the proportions and fits the whole design area into the frame.
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);

    Sounds::preloadEffects();

    auto* splash = new SplashScene();
    // The scene runs only if its init succeeded; a failure is logged and the launch goes on to the
    // music.
    if (engine::finishCreate(splash, splash->init(nullptr)))
        director->runWithScene(splash);
    else
        engine::log("[GameApplication] the splash scene could not be built");

    Sounds::playBackgroundMusic(false);
    return true;
}

void GameApplication::onEnterBackground() {
    // The director stops first, so no frames are drawn while the services are being paused.
    engine::Director::shared()->stopAnimation();
    AdManager::shared()->onBackground();
    Sounds::onEnterBackground();
    Stats::onAppEnterBackground();
    UserTimeTracker::onAppEnterBackground();
}

void GameApplication::onEnterForeground() {
    engine::Director::shared()->startAnimation();
    AdManager::shared()->onForeground();
    Sounds::onEnterForeground();
    Stats::onAppEnterForeground();
    UserTimeTracker::onAppEnterForeground();
}

void startGameApplication() {
    engine::platformLog(3, "main", "starting the game application");
    auto next = std::make_unique<GameApplication>();
    // The old instance goes only now, so the engine's instance pointer moves straight to the new one.
    engine::Singleton<ApplicationOwner>::get()->application = std::move(next);
}
