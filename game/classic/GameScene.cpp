#include "game/classic/GameScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Singleton.h"
#include "engine/render/ParticleSystem.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"

namespace {

struct Current {
    GameScene* scene = nullptr;  // borrowed: cleared when it leaves the stage or dies
};

GameScene*& current() {
    return engine::Singleton<Current>::get()->scene;
}

engine::Vec2 centreInWorld(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

}  // namespace

GameScene::~GameScene() {
    if (engine::Singleton<Current>::peek() && current() == this)
        current() = nullptr;
}

GameScene* GameScene::getCurrent() {
    return current();
}

bool GameScene::init() {
    if (!Scene::init())
        return false;
    current() = this;
    return true;
}

void GameScene::onExit() {
    if (current() == this)
        current() = nullptr;
    Scene::onExit();
}

engine::Vec2 GameScene::getRotateBtnPosition() {
    engine::Node* button = zorvan::findChildById(this, "btn_rotate");
    return button ? centreInWorld(button) : engine::Vec2::ZERO;
}

void GameScene::showRotateBtnSpark() {
    engine::Node* button = zorvan::findChildById(this, "btn_rotate");
    if (!button)
        return;
    if (auto* spark = dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle("particle/hud_spark.plist"))) {
        spark->setAutoRemoveOnFinish(true);
        spark->setPosition(convertToNodeSpace(centreInWorld(button)));
        spark->setGlobalZOrder(getGlobalZOrder());
        addChild(spark);
    }
    button->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.1f),
                                  engine::ScaleTo::create(0.1f, 0.9f)}));
}
