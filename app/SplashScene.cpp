/*
 * Runs the start of the app as a chain that ends in a scene change. init builds the layout, begins
 * the sign-in, loads the shared resources and sets the timers; the load timer then starts the
 * permission steps, each of which receives the next step as a callback, down to startGame. The
 * sign-in chain runs beside this and is not waited for, so a slow or failed network does not hold
 * up the game.
 */
#include "app/SplashScene.h"

#include "app/Fonts.h"
#include "app/SkinManager.h"
#include "engine/base/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/core/ServiceAddresses.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/UpdateChecker.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "game/classic/GameScene.h"
#include "game/classic/TutorialScene.h"
#include "meta/DailyTaskManager.h"
#include "online/AccountStore.h"
#include "services/AttGuideDialog.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

struct LinkButton {
    const char* name;
    const char* text;
    float x;
    const zorvan::SettingText* url;
};

constexpr float kLinkY = -614.0f;
constexpr float kLinkFontSize = 24.0f;

// Each step starts in the reply to the one before. The upload follows only a successful sync, so a
// failed one sends nothing from here.
void startSignInChain() {
    // None of these callbacks may touch the scene: the replies can come after it is gone.
    AccountStore::shared()->signInAnonymously([](bool signedIn) {
        if (!signedIn)
            return;
        zorvan::UpdateChecker::startCheck();
        AccountStore::shared()->syncDataFromServer([](bool synced) {
            if (synced)
                AccountStore::shared()->uploadDataToServer({});
        });
    });
}

}  // namespace

bool SplashScene::init(zorvan::SceneState* state) {
    if (!StatefulScene::init(state))
        return false;
    (void)zorvan::makeNodeWithXml(this, kLayout, nlohmann::json::object());
    startSignInChain();
    // On the very first start the flag is unset and reads as true, so nothing is stored. startGame
    // clears it, and the next start records the acceptance here.
    if (!Settings::getBool(Settings::kFirstUse, true))
        Settings::set(Settings::kAcceptPrivacy, true);
    creatBtn();
    if (auto* title = zorvan::findChildById<zorvan::SpineAnimation>(this, "spine_title"))
        title->setAnimation(1, "loop_center", true);
    loadRes();
    scheduleOnce([](float) { fenwa::requestAndroidNotificationPermission(); }, kNotificationDelay, "notification");
    // loadRes has already finished by now, so the first tick at 1.2 s passes the test below. The
    // interval thus sets how long the title stays before the permission steps begin.
    schedule(
        [this](float) {
            if (!resLoaded)
                return;
            // Unscheduled first: the scene change below may end this scene's life within the call.
            unschedule("load_resources");
            showAuthorizationDialogs();
        },
        kLoadInterval, "load_resources");
    return true;
}

zorvan::SceneState* SplashScene::getState() {
    return zorvan::makeState<SplashScene>();
}

void SplashScene::creatBtn() {
    engine::Node* content = zorvan::findChildById<engine::Node>(this, "content");
    if (!content) {
        engine::log("[SplashScene] the layout has no content");
        return;
    }
    // The x values are offsets from the content's centre. In a content of 750 by 1334 the links
    // stand at x 174 and 576, both at y 53.
    const LinkButton links[] = {
        {"btn_privacy", "Privacy Policy", -201.0f, &zorvan::kPrivacyUrl},
        {"btn_term", "Terms of Service", 201.0f, &zorvan::kTermsUrl},
    };
    const engine::Size size = content->getContentSize();
    // Labels drawn with the system fonts sit higher in their box, so their line goes a little lower.
    const float k = shouldUseTTF() ? 0.0f : -0.3f;
    for (const LinkButton& link : links) {
        auto* button = zorvan::make<zorvan::FlatButton>(content);
        if (!button)
            continue;
        button->setName(link.name);
        button->setText(zorvan::L_STR(link.text), kLinkFontSize);
        button->enableBold();
        button->setTextColor({255, 255, 255, 255});
        button->setPosition(size.width / 2.0f + link.x, size.height / 2.0f + kLinkY);
        if (engine::Label* label = button->getLabel()) {
            // The layout must run before the label is measured, because the underline takes its
            // length from the text's width. A label 30 high gets its line at y 0 with TTF fonts
            // and at y -9 with system fonts.
            button->forceLayout();
            const engine::Size text = label->getContentSize();
            engine::DrawNode* line = engine::DrawNode::create(2.0f);
            line->setName("underline");
            line->drawLine({0.0f, k * text.height}, {text.width, k * text.height}, engine::Color4F(1, 1, 1, 1));
            button->addChild(line, 1);
        }
        // The pointer is copied out of the local array, which is gone when the button is tapped.
        // The address itself is read at the tap.
        const zorvan::SettingText* url = link.url;
        button->setCallBack([url] { fenwa::openLink(url->str()); });
    }
}

void SplashScene::loadRes() {
    ZorvanCache::preloadParticle("particle/gold_light.plist", 3);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : {"res/main.plist", "res/dialog.plist", "res/spin.plist"})
        (void)frames->addSpriteFramesWithFile(sheet);
    // The flag after this call is what the load timer waits for, so it must stay the last step.
    SkinManager::reloadArtWord();
    resLoaded = true;
}

void SplashScene::showAuthorizationDialogs() {
    // The nesting fixes the order: tracking, then notifications, then the consent permission and
    // the game. A step that did not call its callback would stop the start there.
    showAttAuthorization([this] {
        showNotificationAuthorization([this] {
            fenwa::enableShowGdpr();
            startGame();
        });
    });
}

void SplashScene::checkTermsAndStart() {
    showAuthorizationDialogs();
}

void SplashScene::showAttAuthorization(const std::function<void()>& next) {
    if (fenwa::shouldRequestAdTrackingAuthorization()) {
        if (auto* guide = zorvan::show<AttGuideDialog>()) {
            // The system request waits until the guide is closed. The return keeps the request at
            // the end from being made a second time.
            guide->setOnExitCallback([next] { fenwa::requestAttAuthorization(next); });
            return;
        }
        // Without a scene the guide cannot open; the request must still run or the start would stop here.
        engine::log("[SplashScene] the tracking guide could not be shown");
    }
    fenwa::requestAttAuthorization(next);
}

void SplashScene::showNotificationAuthorization(const std::function<void()>& next) {
    fenwa::requestNotificationAuthorization(next);
}

void SplashScene::startGame() {
    DailyTaskManager::shared()->onLoginGame();
    engine::TextureCache::shared()->removeTextureForKey(kTitleTexture);
    // The tutorial needs both the remote switch and first use. The flag is cleared only after this
    // test, since clearing it earlier would always lead to the classic game.
    if (fenwa::getIntConfig("enable_tutorial") != 0 && Settings::getBool(Settings::kFirstUse, true))
        (void)zorvan::replaceSceneWithoutAnim<TutorialScene>();
    else
        (void)zorvan::replaceSceneWithAnim<GameScene>(kTransition);
    Settings::set(Settings::kFirstUse, false);
}
