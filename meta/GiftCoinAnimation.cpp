/*
 * Flies one coin sprite from a point to the coin counter and credits one coin on arrival. Two
 * action sequences run side by side for the same flight time: one on the sprite, one on the node,
 * which calls land and later removes the node. The credit is armed in init and shared with land,
 * so it is paid once however the animation ends.
 */
#include "meta/GiftCoinAnimation.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/util/NodeUtils.h"
#include "meta/CoinAnimation.h"
#include "meta/CoinHud.h"
#include "meta/CoinManager.h"
#include "meta/CreditOnce.h"

namespace {

void payOneCoin() {
    CoinManager::shared()->add(VirtualItemType::Coins, 1, 0.0f);
}

}  // namespace

GiftCoinAnimation* GiftCoinAnimation::show(float fromX, float fromY) {
    engine::Scene* scene = zorvan::getDialogTargetScene();
    if (!scene) {
        payOneCoin();
        return nullptr;
    }
    auto* animation = zorvan::create<GiftCoinAnimation>(fromX, fromY);
    if (animation)
        scene->addChild(animation, kLocalZOrder);
    return animation;
}

bool GiftCoinAnimation::init(float fromX, float fromY) {
    if (!Node::init())
        return false;
    // Armed before the flight starts, so that leaving the stage early still pays the coin.
    m_credit = creditOnce(this, payOneCoin);
    const engine::Vec2 from(fromX, fromY);
    const CoinHud* counter = CoinHud::findCurrent();
    // The target is fixed at the start. Without a counter the coin flies to the origin.
    const engine::Vec2 target = counter ? counter->getWorldPosition() : engine::Vec2::ZERO;
    // The speed is the same for every distance: 1000 points take 1.5 s.
    const float seconds = kSecondsPerPoint * from.distance(target);
    if (engine::Sprite* coin = zorvan::makeSprite(this, "common/icon_coin_nor.png")) {
        coin->setPosition(from);
        coin->setScale(0.5f);
        coin->runAction(engine::Sequence::create({
            engine::EaseCubicIn::create(engine::MoveTo::create(seconds, target)),
            engine::Spawn::create({engine::FadeOut::create(0.2f), engine::ScaleTo::create(0.2f, 0.0f)}),
            engine::RemoveSelf::create(),
        }));
    }
    // This waits as long as the sprite's move, so land runs as the coin starts to shrink. The
    // further 1.2 s keep the node alive for the rising amount, which is its child.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(seconds),
        engine::CallFunc::create([this, target] { land(target); }),
        engine::DelayTime::create(1.2f),
        engine::RemoveSelf::create(),
    }));
    return true;
}

void GiftCoinAnimation::land(const engine::Vec2& target) {
    // Looked up again, since the counter may have changed or gone during the flight.
    if (CoinHud* counter = CoinHud::findCurrent())
        counter->showSpark();
    m_credit();
    Sounds::playEffect(Sounds::kCollectCoins);
    RisingAmountStyle style;
    if (engine::Director::shared()->getVisibleSize().height <= 1500.0f) {
        style.scale = 0.7f;
        style.rise = 30.0f;
    }
    (void)addRisingAmount(this, 1, convertToNodeSpace(target), style);
}
