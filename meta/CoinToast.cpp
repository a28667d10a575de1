/*
 * Sizes a plate around a number and a coin icon, then lets it rise while it fades. `show` makes
 * the toast and hands it to the scene; `init` builds the parts and starts two parallel action
 * chains, movement on the plate and opacity with removal on the node itself.
 */
#include "meta/CoinToast.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"

#include <string>

namespace {

constexpr float kMaxLabelWidth = 400.0f;

}  // namespace

CoinToast* CoinToast::show(int amount, float x, float y) {
    engine::Scene* scene = zorvan::getDialogTargetScene();
    if (!scene)
        return nullptr;
    auto* toast = zorvan::create<CoinToast>(amount, x, y);
    if (toast)
        scene->addChild(toast, kLocalZOrder);
    return toast;
}

bool CoinToast::init(int amount, float x, float y) {
    if (!Node::init())
        return false;
    // The plate is made first because it is the parent of the label and the icon; its final size
    // has to wait for theirs.
    engine::NineSliceSprite* plate =
        zorvan::makeScale9Sprite(this, "game/bg_costcoins.png", engine::Rect(31, 28, 2, 2));
    if (!plate)
        return false;
    engine::Label* label = zorvan::makeLabel(plate, std::to_string(amount), 32, engine::Color4B(255, 255, 255, 255));
    if (label && label->getContentSize().width * label->getScaleX() > kMaxLabelWidth)
        label->setWidth(kMaxLabelWidth);
    engine::Sprite* icon = zorvan::makeSprite(plate, "common/icon_coin.png");
    const engine::Size labelSize = label ? label->getContentSize() : engine::Size::ZERO;
    const float iconWidth = icon ? icon->getContentSize().width : 0.0f;
    // With an unscaled label 60 wide and an icon 50 wide the plate is 170 wide: the label is
    // centred at 55 and covers 25 to 85, the icon shrinks to 30 and covers 120 to 150.
    const engine::Size plateSize(labelSize.width + 40.0f + iconWidth + 20.0f, labelSize.height + 20.0f);
    plate->setContentSize(plateSize);
    plate->setPosition(x, y);
    if (label) {
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        label->setPosition(plateSize.width / 2.0f - 30.0f, plateSize.height / 2.0f);
    }
    if (icon) {
        icon->setScale(0.6f);
        icon->setAnchorPoint({1.0f, 0.5f});
        icon->setPosition(plateSize.width - 20.0f, plateSize.height / 2.0f);
    }
    zorvan::enableCascadeOpacityRecursively(this);
    plate->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::MoveBy::create(0.6f, engine::Vec2(0.0f, 60.0f))}));
    setOpacity(0);
    // 0.2 + 0.4 + 0.2 s equals the plate's 0.2 + 0.6 s, so the node goes just as the rise ends.
    runAction(engine::Sequence::create({engine::FadeIn::create(0.2f), engine::DelayTime::create(0.4f),
                                        engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
    return true;
}
