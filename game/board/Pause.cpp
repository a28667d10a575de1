/*
 * Stops the classic scene's updates while the dialog is open and restarts them from the play
 * button. The ad banner is hidden on entering and shown again when the exit animation starts, but
 * only if this dialog hid it. The static show() creates no dialog.
 */
#include "game/board/Pause.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/classic/GameScene.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

Pause* Pause::show() {
    return nullptr;
}

bool Pause::init(float delay) {
    setBgOpacity(205);
    return DialogBase::init(delay);
}

void Pause::makeContent() {
    m_content = zorvan::makeNodeWithXml(nullptr, "layout/common/pause.xml", nlohmann::json());
    if (!m_content)
        return;
    GameScene* game = GameScene::getCurrent();
    // The dialog can open without a classic scene; there is then no clock to stop.
    if (game)
        game->unscheduleUpdate();
    if (auto* play = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_play")) {
        play->setCallBack([this] {
            dismiss();
            // The scene may have been replaced while paused.
            if (GameScene* current = GameScene::getCurrent())
                current->scheduleUpdate();
        });
    }
    Stats::onEvent("Ad_pause_show");
}

void Pause::showEnterAnimation(float) {
    // Appears at full background opacity at once; the delay is ignored and the base animation is
    // not called.
    setOpacity(getBgOpacity());
    if (m_content)
        m_content->setVisible(true);
}

void Pause::showExitAnimation() {
    if (m_bannerHidden)
        AdManager::shared()->showBanner();
    DialogBase::showExitAnimation();
}

void Pause::onEnter() {
    DialogBase::onEnter();
    // Remembered so that closing does not bring up a banner that was not showing before.
    if (AdManager::shared()->isBannerShowing()) {
        m_bannerHidden = true;
        AdManager::shared()->hideBanner();
    }
}

void Pause::onExit() {
    DialogBase::onExit();
}

bool isDialogOnScene() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!scene)
        return false;
    for (engine::Node* child : scene->getChildren()) {
        // Matches classes derived from DialogBase too, but does not look inside the children, so a
        // nested dialog is not found.
        if (dynamic_cast<zorvan::DialogBase*>(child))
            return true;
    }
    return false;
}
