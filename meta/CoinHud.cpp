/*
 * Keeps the number on a button in step with the wallet's coins. On stage it listens to
 * CoinManager, and a change starts a per-frame count from the number shown to the new balance.
 * That number is read back from the label rather than held in a field, so the text is the state of
 * the count. The three derived kinds run the shared init() first and then lay one of two style
 * tables over it. localCentre() serves both as the aim point for flying rewards and as the place
 * of the spark.
 */
#include "meta/CoinHud.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/fallingblock/DropScene.h"
#include "meta/ShopDialog.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kCountFrames = 24;  // a change of 48 or more takes about this many frames

// What differs between the looks; text alignment and margin are the same for both and are set in
// applyStyle().
struct CounterStyle {
    engine::Size size;
    const char* background;  // nullptr: none
    const char* icon;
    float fontSize;
    engine::Color4B textColor;
    const engine::Color4B* clickTextColor;  // nullptr: the button's own
    engine::Vec2 labelOffset;
    float autoScaleWidth;
    bool touch;
};

const engine::Rect kBackgroundInsets(22, 22, 10, 26);
const engine::Color4B kGameClickText(213, 189, 225, 255);

const CounterStyle kGameStyle = {
    {178, 82}, nullptr, "coin_hud/icon_coins_game", 36, {250, 240, 255, 255}, &kGameClickText, {0, -2}, 160, true};
const CounterStyle kPanelStyle = {
    {194, 70}, "coin_hud/bg_coins.png", "coin_hud/icon_coins", 32, {255, 255, 255, 255}, nullptr, {0, -1}, 164, false};

// Null entries are skipped, which leaves the button's own background or pressed text colour in
// place.
void applyStyle(CoinHud* hud, const CounterStyle& style) {
    hud->setContentSize(style.size);
    if (style.background)
        hud->setBackground(style.background, kBackgroundInsets);
    hud->setIcon(style.icon);
    hud->setFontSize(style.fontSize);
    hud->setTextColor(style.textColor);
    if (style.clickTextColor)
        hud->setClickTextColor(*style.clickTextColor);
    hud->setLabelOffset(style.labelOffset);
    hud->enableAutoScale(style.autoScaleWidth);
    hud->setTextAlign(zorvan::FlatButton::kTextAlign::Horizontal);
    hud->setTextMargin(6);
    hud->setTouchEnabled(style.touch);
}

// The text must stay plain digits: atoi stops at the first other character, so "1,250" would read
// as 1. A missing label or a text with no leading number reads as 0.
int shownNumber(const CoinHud* hud) {
    const engine::Label* label = hud->getLabel();
    return label ? std::atoi(label->getString().c_str()) : 0;
}

}  // namespace

CoinHud* CoinHud::findCurrent() {
    return zorvan::findChildById<CoinHud>(zorvan::getDialogTargetScene(), kName);
}

bool CoinHud::init() {
    if (!FlatButton::init())
        return false;
    setName(kName);
    setText(std::to_string(CoinManager::shared()->getCount(VirtualItemType::Coins)));
    enableBold();
    setCallBack([this] { openShop(); });
    return true;
}

void CoinHud::openShop() {
    // The game is paused only when the counter sits in a DropScene; in other scenes the shop
    // simply opens.
    if (auto* dropScene = dynamic_cast<DropScene*>(getScene()))
        dropScene->pauseGame();
    zorvan::show<ShopDialog>();
}

void CoinHud::setOnTop(bool onTop) {
    zorvan::setGlobalZOrderRecursively(this, onTop ? 10 : 0);
}

engine::Vec2 CoinHud::localCentre() const {
    engine::Size size = getContentSize();
    if (size.width == 0.0f || size.height == 0.0f)
        size = engine::Director::shared()->getVisibleSize();
    return {size.width / 2, size.height / 2};
}

engine::Vec2 CoinHud::getWorldPosition() const {
    return convertToWorldSpace(localCentre());
}

void CoinHud::showSpark() {
    if (engine::ParticleSystem* spark = engine::ParticleSystem::create(kSparkParticle)) {
        spark->setAutoRemoveOnFinish(true);
        spark->setPosition(localCentre());
        spark->setGlobalZOrder(10);
        addChild(spark);
    }
    // The scales are absolute, so the counter ends at 1.0 whatever scale it had before.
    runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.1f),
                                        engine::ScaleTo::create(0.1f, 1.0f)}));
}

void CoinHud::onEnter() {
    FlatButton::onEnter();
    // Changes made while it was off the stage were not heard: it starts again from the balance.
    unschedule(kIncrementsKey);
    setText(std::to_string(CoinManager::shared()->getCount(VirtualItemType::Coins)));
    // Paired with onExit(), so changes are heard only while the counter is on stage.
    CoinManager::shared()->addListener(this);
}

void CoinHud::onExit() {
    CoinManager::shared()->removeListener(this);
    FlatButton::onExit();
}

// The delay is ignored: counting starts without waiting for it.
void CoinHud::onVirtualItemChanged(VirtualItemType type, float) {
    if (type != VirtualItemType::Coins)
        return;
    const int target = CoinManager::shared()->getCount(VirtualItemType::Coins);
    // Taken in 64 bits, because the difference of two ints can exceed an int.
    const long long difference = static_cast<long long>(target) - shownNumber(this);
    if (difference == 0)
        return;
    const long long magnitude = std::llabs(difference);
    // From 50 to 170 the change is 120, so the step is 5 and the count takes 24 frames. A change
    // of 47 goes by 1 in 47 frames. Rounding down can add frames: 95 gives a step of 3 and 32
    // frames.
    const long long size = magnitude >= 2 * kCountFrames ? magnitude / kCountFrames : 1;
    const int step = static_cast<int>(difference > 0 ? size : -size);
    // A change that arrives during a count replaces it: the new count starts from the number on
    // screen at that moment and heads for the newest balance.
    unschedule(kIncrementsKey);
    schedule(
        [this, target, step](float) {
            long long value = static_cast<long long>(shownNumber(this)) + step;
            // The last step may pass the target: counting 0 to 95 by 3 goes from 93 to 96 and is
            // pulled back to 95. Without this the equality test below could miss and the count
            // would not end.
            if ((step > 0 && value > target) || (step < 0 && value < target))
                value = target;
            setText(std::to_string(value));
            if (value == target)
                unschedule(kIncrementsKey);
        },
        0.0f, kIncrementsKey);
}

bool GameCoinHud::init() {
    if (!CoinHud::init())
        return false;
    applyStyle(this, kGameStyle);
    return true;
}

// The style turns touch off, so the shop callback set by the shared init() is not reached by taps
// here.
bool ShopCoinHud::init() {
    if (!CoinHud::init())
        return false;
    applyStyle(this, kPanelStyle);
    return true;
}

// Shares its table with the shop's counter, so a change to kPanelStyle alters both.
bool DialogCoinHud::init() {
    if (!CoinHud::init())
        return false;
    applyStyle(this, kPanelStyle);
    return true;
}
