/*
 * Sends collected reward icons to the coin counter: a dialog asks once for the world target,
 * starts one flight per icon with it, and times the sound and spark itself.
 */
#include "meta/RewardFlight.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/util/ScreenUtils.h"
#include "meta/CoinHud.h"
#include "services/AdManager.h"

engine::Vec2 coinFallbackTarget() {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const engine::Rect safe = zorvan::getSafeAreaRect();
    float top = safe.origin.y + safe.size.height - 86.0f;
    if (isBannerOnTop())
        top -= getBannerAdHeight();
    return {visible.width - 120.0f, top};
}

engine::Vec2 rewardFlightTarget() {
    if (const CoinHud* hud = CoinHud::findCurrent())
        return hud->getWorldPosition();
    return coinFallbackTarget();
}

void flyRewardToCoinCounter(engine::Node* icon, const engine::Vec2& worldTarget, float endScale) {
    engine::Node* parent = icon->getParent();
    // MoveTo works in the parent's coordinates, so the world target is converted first; icons
    // under different parents can then share one target.
    const engine::Vec2 target = parent ? parent->convertToNodeSpace(worldTarget) : worldTarget;
    // The steps add up to 0.1 + 0.1 + 0.3 = 0.5 s, after which the icon removes itself. Callers
    // time their feedback and their own removal by this, and must not use the icon's pointer
    // afterwards.
    icon->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.1f, 1.2f),
        engine::ScaleTo::create(0.1f, 0.7f),
        engine::Spawn::create({engine::EaseOut::create(engine::MoveTo::create(0.3f, target), 0.5f),
                               engine::ScaleTo::create(0.3f, endScale)}),
        engine::RemoveSelf::create(),
    }));
}

void playRewardCollectFeedback() {
    Sounds::playEffect(Sounds::kCollectCoins);
    if (CoinHud* hud = CoinHud::findCurrent())
        hud->showSpark();
}
