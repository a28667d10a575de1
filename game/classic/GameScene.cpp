#include "game/classic/GameScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Singleton.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/board/BoardPictures.h"

namespace {

struct CurrentGameScene {
    GameScene* scene = nullptr;  // borrowed: cleared when it leaves the stage or goes
};

GameScene*& current() {
    return engine::Singleton<CurrentGameScene>::get()->scene;
}

}  // namespace

GameScene::~GameScene() {
    if (CurrentGameScene* known = engine::Singleton<CurrentGameScene>::peek(); known && known->scene == this)
        known->scene = nullptr;
}

GameScene* GameScene::getCurrent() {
    return current();
}

bool GameScene::init() {
    if (!Scene::init())
        return false;
    current() = this;
    scheduleUpdate();
    return true;
}

void GameScene::onExit() {
    if (current() == this)
        current() = nullptr;
    Scene::onExit();
}

void GameScene::update(float) {}

engine::Vec2 GameScene::getRotateBtnPosition() {
    if (engine::Node* button = zorvan::findChildById(this, "btn_rotate"))
        return worldCenterOf(button);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    return {visible.width / 2.0f, visible.height / 2.0f};
}

void GameScene::showRotateBtnSpark() {
    engine::Node* button = zorvan::findChildById(this, "btn_rotate");
    if (!button)
        return;
    if (auto* spark = dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle("particle/hud_spark.plist"))) {
        spark->setAutoRemoveOnFinish(true);
        spark->setPosition(convertToNodeSpace(worldCenterOf(button)));
        spark->setGlobalZOrder(getGlobalZOrder());
        addChild(spark);
    }
    button->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.1f),
                                  engine::ScaleTo::create(0.1f, 0.9f)}));
}
