#include "meta/CollectItemAnimation.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/BoardPictures.h"
#include "game/classic/GameScene.h"

CollectItemAnimation* CollectItemAnimation::show(VirtualItemType type, int count) {
    GameScene* scene = GameScene::getCurrent();
    if (!scene)
        return nullptr;
    auto* animation = zorvan::create<CollectItemAnimation>(type, count);
    if (animation)
        scene->addChild(animation, 500);
    return animation;
}

bool CollectItemAnimation::init(VirtualItemType, int count) {
    if (!Node::init())
        return false;
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    setContentSize(visible);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(visible.width / 2.0f, visible.height / 2.0f);

    GameScene* scene = GameScene::getCurrent();
    const engine::Vec2 target = scene ? scene->getRotateBtnPosition() : engine::Vec2::ZERO;
    const engine::Vec2 start(visible.width / 2.0f, visible.height / 2.0f + 80.0f);
    if (engine::Sprite* icon = makeBoardPicture("more_rotate/icon_reroate.png")) {
        icon->setPosition(start);
        addChild(icon);
        icon->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.3f), engine::MoveBy::create(0.2f, (target - start) * -0.125f),
             engine::Spawn::create({engine::EaseCubicOut::create(engine::MoveTo::create(0.7f, target)),
                                    engine::ScaleTo::create(0.7f, 0.4f)}),
             engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
    }
    auto* arrive = engine::CallFunc::create([this, target, count] {
        engine::Label* plus = zorvan::makeBMFontLabel(this, zorvan::to_string("+ %d", count), "fonts/fx_number.fnt");
        if (plus) {
            plus->setPosition(target);
            plus->setOpacity(0);
            plus->runAction(engine::Sequence::create(
                {engine::Spawn::create({engine::FadeIn::create(0.1f), engine::MoveBy::create(0.4f, {0.0f, 80.0f})}),
                 engine::DelayTime::create(0.3f), engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
        }
        Sounds::playEffect(Sounds::kToolGet);
    });
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.2f), arrive, engine::DelayTime::create(1.0f), engine::RemoveSelf::create()}));
    Sounds::playEffect(Sounds::kToolShow);
    return true;
}
