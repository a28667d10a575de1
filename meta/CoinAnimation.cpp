/*
 * Plays coins flying to the coin counter and pays them to the player. show puts the node into the
 * dialog target scene, and init prepares the payment, builds either one large coin or a swarm of
 * small ones, and starts the timed sequence. That sequence calls arrive, which pays and marks the
 * arrival, and 1.2 s later finish, which releases the counter. m_credit, m_counter and
 * m_temporaryCounter carry the state between these steps.
 */
#include "meta/CoinAnimation.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/ActionUtils.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "meta/CoinHud.h"
#include "meta/CoinManager.h"
#include "meta/CreditOnce.h"
#include "meta/RewardFlight.h"

#include <string>
#include <vector>

namespace {

constexpr int kFlyingCoins = 6;
const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kRevealOutline(106, 36, 19, 255);

void payCoins(int amount) {
    CoinManager::shared()->add(VirtualItemType::Coins, amount, 0.0f);
}

}  // namespace

// The fade-in and the rise start together, and the wait begins when the longer of them ends. The
// label then fades and removes itself, so a caller must not keep the returned pointer past that
// time. An amount of 50 reads "+ 50"; the result is null when the label cannot be made.
engine::Label* addRisingAmount(engine::Node* parent, int amount, const engine::Vec2& position,
                               const RisingAmountStyle& style) {
    engine::Label* label = zorvan::makeBMFontLabel(parent, zorvan::to_string("+ %d", amount), "fonts/fx_number.fnt");
    if (!label)
        return nullptr;
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    label->setPosition(position);
    label->setScale(style.scale);
    label->setOpacity(0);
    label->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::FadeIn::create(style.fadeInSeconds),
                               engine::MoveBy::create(style.riseSeconds, {0.0f, style.rise})}),
        engine::DelayTime::create(style.waitSeconds),
        engine::FadeOut::create(style.fadeOutSeconds),
        engine::RemoveSelf::create(),
    }));
    return label;
}

CoinAnimation* CoinAnimation::show(int amount, bool bigReveal, bool showPlusLabel, float fromX, float fromY) {
    engine::Scene* scene = zorvan::getDialogTargetScene();
    if (!scene) {
        // Nothing can show the coins arriving, but the reward is still the player's.
        payCoins(amount);
        return nullptr;
    }
    auto* animation = zorvan::create<CoinAnimation>(amount, bigReveal, showPlusLabel, fromX, fromY);
    if (!animation)
        return nullptr;
    scene->addChild(animation, kLocalZOrder);
    // Done after init has built its children, so they are covered too. The label that arrive adds
    // later has to set its own order.
    zorvan::setGlobalZOrderRecursively(animation, kGlobalZOrder);
    return animation;
}

bool CoinAnimation::init(int amount, bool bigReveal, bool showPlusLabel, float fromX, float fromY) {
    if (!Node::init())
        return false;
    m_amount = amount;
    m_showPlusLabel = showPlusLabel;
    // The amount is captured by value and the payment is prepared before any picture is built;
    // arrive sets it off.
    m_credit = creditOnce(this, [amount] { payCoins(amount); });

    engine::Vec2 from(fromX, fromY);
    // Exactly (0, 0) means that no start point is given. The coins then start 80 units above the
    // centre: for a visible size of 720 by 1280, at (360, 720).
    if (fromX == 0.0f && fromY == 0.0f) {
        const engine::Size visible = engine::Director::shared()->getVisibleSize();
        from = engine::Vec2(visible.width / 2.0f, visible.height / 2.0f + 80.0f);
    }
    if (bigReveal)
        buildReveal(amount, from);
    else
        buildFlyIn(from);

    // RemoveSelf has to stay last, because arrive and finish work on this node's members.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kCreditDelay),
        engine::CallFunc::create([this] { arrive(); }),
        engine::DelayTime::create(1.2f),
        engine::CallFunc::create([this] { finish(); }),
        engine::RemoveSelf::create(),
    }));
    Sounds::playEffect(Sounds::kCoinShow);
    return true;
}

void CoinAnimation::buildReveal(int amount, const engine::Vec2& from) {
    const engine::Vec2 target = rewardFlightTarget();
    engine::Sprite* coin = zorvan::makeSprite(nullptr, CoinManager::getRewardRes(VirtualItemType::Coins));
    // Without the sprite there is no reveal, but the sequence in init still runs and pays.
    if (!coin)
        return;
    addChild(coin, 1);
    coin->setPosition(from);
    coin->setCascadeOpacityEnabled(true);

    engine::Label* number = zorvan::makeBoldLabel(coin, std::to_string(amount), 70, kWhite);
    if (number) {
        number->setName("coin_label");
        number->enableOutline(kRevealOutline, 4);
        number->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        zorvan::Align(number).centerX(0).centerY(-150);
        if (engine::ParticleSystem* glitter = engine::ParticleSystem::create("particle/lv_coins_light.plist")) {
            glitter->setAutoRemoveOnFinish(true);
            const engine::Size& size = number->getContentSize();
            glitter->setPosition(size.width / 2.0f, size.height / 2.0f + 150.0f);
            number->addChild(glitter);
        }
    }
    engine::Sprite* light = zorvan::makeSprite(nullptr, "level/lvup_light.png");
    if (light) {
        // The order -1 draws the light behind the coin it belongs to.
        coin->addChild(light, -1);
        const engine::Size& size = coin->getContentSize();
        light->setPosition(size.width / 2.0f, size.height / 2.0f);
        zorvan::runActionWithXml(light, "anim/common_rotate", zorvan::ActionCallbacks{});
    }
    // The reference keeps the light alive until the callback below has run. It is null when the
    // sprite could not be made, hence the test there.
    engine::RefPtr<engine::Node> lightRef(light);
    // The coin rests for 0.6 s and flies for 0.4 s, so it lands after 1.0 s, at a fifth of full
    // scale and 102 / 255 = 40% opacity.
    coin->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.6f),
        engine::CallFunc::create([coin, lightRef] {
            // The number and the light go before the flight, so the coin shrinks and flies alone.
            coin->removeChildByName("coin_label");
            if (lightRef)
                lightRef->removeFromParent();
        }),
        engine::Spawn::create({
            engine::ScaleTo::create(0.4f, 0.2f),
            engine::EaseOut::create(engine::MoveTo::create(0.4f, target), 0.5f),
            engine::FadeTo::create(0.4f, 102),
        }),
        engine::RemoveSelf::create(),
    }));
}

// Aims at the counter on screen or, when there is none, at a temporary one added to the scene.
// m_temporaryCounter records which it was, so that finish can undo the right thing.
void CoinAnimation::buildFlyIn(const engine::Vec2& from) {
    CoinHud* counter = CoinHud::findCurrent();
    if (!counter) {
        engine::Scene* scene = zorvan::getDialogTargetScene();
        counter = zorvan::create<CoinHud>();
        if (counter && scene) {
            counter->setIcon("game/coins.png");
            // The game counter's text size: the widget's own default would draw no number.
            counter->setFontSize(36);
            counter->setTouchEnabled(false);
            // Set on the whole subtree before the fade-in, so the counter's parts follow its
            // opacity.
            zorvan::enableCascadeOpacityRecursively(counter);
            counter->setPosition(coinFallbackTarget());
            counter->setOpacity(0);
            counter->runAction(engine::FadeIn::create(0.2f));
            scene->addChild(counter, kLocalZOrder);
            m_temporaryCounter = true;
        } else {
            // A new counter with no scene to hold it is not used; the coins then fly to the zero
            // point.
            counter = nullptr;
        }
    }
    m_counter = counter;
    // A world position, while the coins move in this node's space. The two agree as long as the
    // node stays at the origin without scaling, as show leaves it.
    const engine::Vec2 target = counter ? counter->getWorldPosition() : engine::Vec2::ZERO;
    if (counter) {
        // finish takes both settings back on a counter that was there before.
        counter->setEnabled(false);
        counter->setOnTop(true);
    }

    engine::RefPtr<engine::Animation> spin(zorvan::createAnimation("coins/coin_%d.png", 1, 13, 0.02f));
    engine::Random* random = engine::Random::shared();
    for (int i = 0; i < kFlyingCoins; ++i) {
        // The draws keep this order, so one seed always lays the swarm out the same way.
        const float size = 0.6f + 0.4f * random->random01();
        const auto x = static_cast<float>(random->uniformInt(-200, 200));
        const auto y = static_cast<float>(random->uniformInt(-100, 100));
        // The three draws come before the sprite is made, so a coin that cannot be made still uses
        // up its numbers and the others keep their places.
        engine::Sprite* coin = zorvan::makeSprite(this, "coins/coin_1.png");
        if (!coin)
            continue;
        coin->setPosition(from + engine::Vec2(x, y));
        coin->setScale(0.0f);
        // The shrink waits 0.4 s and takes 0.1 s, so it ends together with the 0.5 s move.
        std::vector<engine::FiniteTimeAction*> flight = {
            engine::EaseQuadraticIn::create(engine::MoveTo::create(0.5f, target)),
            engine::Sequence::create({engine::DelayTime::create(0.4f), engine::ScaleTo::create(0.1f, 0.3f)}),
        };
        // Each coin gets its own Animate over the shared animation, since a running action belongs
        // to one node.
        if (engine::Animate* frames = spin ? engine::Animate::create(spin.get()) : nullptr)
            flight.push_back(engine::Repeat::create(frames, 2));
        // Coin i starts i * 0.05 s late, grows past its size and settles in 0.4 s, then flies for
        // 0.5 s. Coin 0 reaches the target after 0.9 s and coin 5 after 1.15 s. A size of 0.8
        // peaks at 0.96.
        coin->runAction(engine::Sequence::create({
            engine::DelayTime::create(static_cast<float>(i) * 0.05f),
            engine::ScaleTo::create(0.2f, 1.2f * size),
            engine::ScaleTo::create(0.2f, size),
            engine::Spawn::create(flight),
            engine::Hide::create(),
            engine::RemoveSelf::create(),
        }));
    }
}

// The payment comes first and needs neither counter nor label. The counter is looked up again
// because buildReveal does not set m_counter, and there may be none on screen.
void CoinAnimation::arrive() {
    m_credit();
    CoinHud* counter = CoinHud::findCurrent();
    if (counter)
        counter->showSpark();
    Sounds::playEffect(Sounds::kCollectCoins);
    if (m_showPlusLabel) {
        // The label is a child of this node, so the counter's world position is converted first.
        // Without a counter the label rises from the node's origin.
        const engine::Vec2 at = counter ? convertToNodeSpace(counter->getWorldPosition()) : engine::Vec2::ZERO;
        if (engine::Label* plus = addRisingAmount(this, m_amount, at, RisingAmountStyle{}))
            plus->setGlobalZOrder(kGlobalZOrder);
    }
}

// Releases the counter that buildFlyIn took or made; with none there is nothing to undo.
void CoinAnimation::finish() {
    if (!m_counter)
        return;
    if (m_temporaryCounter) {
        // The temporary counter is a child of the scene and not of this node, so its fade goes on
        // after this node has removed itself.
        m_counter->runAction(engine::Sequence::create({engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
        m_temporaryCounter = false;
    } else {
        m_counter->setOnTop(false);
        m_counter->setEnabled(true);
    }
}
