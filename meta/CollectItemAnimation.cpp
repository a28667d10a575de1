/*
 * Plays a rotator's flight to the rotate button as two timed chains started together in `init`.
 * One moves the picture; the other, on the node itself, waits for the landing, then shows the
 * spark and the rising amount and finally removes the node. Their delays are matched by hand, so a
 * change to one needs a change to the other.
 */
#include "meta/CollectItemAnimation.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/classic/GameScene.h"
#include "meta/CoinAnimation.h"

CollectItemAnimation* CollectItemAnimation::show(VirtualItemType type, int count) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene)
        return nullptr;
    auto* animation = zorvan::create<CollectItemAnimation>(type, count);
    if (animation)
        scene->addChild(animation, kLocalZOrder);
    return animation;
}

bool CollectItemAnimation::init(VirtualItemType, int count) {
    if (!Node::init())
        return false;
    GameScene* scene = GameScene::getCurrent();
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    setContentSize(visible);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setPosition(visible.width / 2.0f, visible.height / 2.0f);

    // Converted only after size, anchor and position are set, because the conversion depends on
    // them.
    const engine::Vec2 target = scene ? convertToNodeSpace(scene->getRotateBtnPosition()) : engine::Vec2::ZERO;
    const engine::Vec2 start(visible.width / 2.0f, visible.height / 2.0f + 80.0f);
    if (engine::Sprite* rotator = zorvan::makeSprite(this, "more_rotate/icon_reroate.png")) {
        rotator->setPosition(start);
        if (engine::Node* glow = ZorvanCache::getParticle("particle/coins_light.plist")) {
            const engine::Size& size = rotator->getContentSize();
            glow->setPosition(size.width / 2.0f, size.height / 2.0f);
            rotator->addChild(glow);
        }
        // The picture first backs off by an eighth of the path, for example (-30, 75) for a path
        // of (240, -600). `MoveTo` then takes an absolute target, so the back-off does not shift
        // the landing point.
        rotator->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.3f),
            engine::MoveBy::create(0.2f, (target - start) * -0.125f),
            engine::Spawn::create({engine::EaseCubicOut::create(engine::MoveTo::create(0.7f, target)),
                                   engine::ScaleTo::create(0.7f, 0.4f)}),
            engine::FadeOut::create(0.1f),
            engine::RemoveSelf::create(),
        }));
    }
    // 1.2 s is the moment of landing: 0.3 + 0.2 + 0.7 s in the rotator's chain.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(1.2f),
        engine::CallFunc::create([this, target, count] {
            // Looked up again, since the current scene may have changed or gone during the wait.
            if (GameScene* current = GameScene::getCurrent())
                current->showRotateBtnSpark();
            // The style's times add up to 0.9 s, which fits into the 1.0 s left before the node is
            // removed.
            RisingAmountStyle style;
            style.rise = 80.0f;
            style.riseSeconds = 0.4f;
            style.waitSeconds = 0.3f;
            style.fadeOutSeconds = 0.2f;
            (void)addRisingAmount(this, count, target, style);
            Sounds::playEffect(Sounds::kToolGet);
        }),
        engine::DelayTime::create(1.0f),
        engine::RemoveSelf::create(),
    }));
    Sounds::playEffect(Sounds::kToolShow);
    return true;
}
