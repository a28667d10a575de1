/*
 * Shows one won reward, then pays it while its icon flies to a coin counter. init prepares a
 * payment that works once, and makeContent builds the picture and starts the closing timer. The
 * timer and a tap both end in close(), which reports to the opener and dismisses. The exit
 * animation then finds or creates a counter, and the credit, the counter's release and the
 * dialog's removal follow in that order.
 */
#include "meta/RewardCollectDialog.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/ZorvanCache.h"
#include "meta/CoinHud.h"
#include "meta/CreditOnce.h"
#include "meta/RewardFlight.h"

#include <nlohmann/json.hpp>

namespace {

/// A particle of the pool that removes itself when it ends, added to `parent`; nullptr when it is missing.
engine::ParticleSystem* addParticle(engine::Node* parent, const std::string& plist, int z = 0) {
    // The cast also turns a missing particle into null, which callers test for.
    auto* particle = dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle(plist));
    if (!particle)
        return nullptr;
    particle->setAutoRemoveOnFinish(true);
    parent->addChild(particle, z);
    return particle;
}

}  // namespace

bool RewardCollectDialog::init(const RewardItem& reward) {
    // Stored before the base init, so it is ready when makeContent picks the icon and the amount.
    m_reward = reward;
    // The payment works on its own copy and does not read the dialog's fields.
    const RewardItem paid = reward;
    // Only coins and rotators go into the wallet; other kinds are shown and not credited.
    m_credit = creditOnce(this, [paid] {
        if (paid.type == VirtualItemType::Coins || paid.type == VirtualItemType::Rotate)
            CoinManager::shared()->add(paid.type, paid.count, 0.0f);
    });
    return DialogBase::init(0.0f);
}

void RewardCollectDialog::makeContent() {
    setBgOpacity(205);
    setDismissOnTouchOutside(true);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    m_content = engine::Node::create();
    // The content spans the whole visible area, so the hit test in onTouchEnded accepts a tap
    // practically anywhere on the screen.
    m_content->setContentSize(visible);
    m_content->setAnchorPoint({0.5f, 0.5f});
    m_content->setPosition(visible.width / 2, visible.height / 2);
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);

    m_icon = zorvan::makeSprite(m_content, CoinManager::getRewardRes(m_reward.type));
    if (m_icon)
        m_icon->setPosition(centre + engine::Vec2(0, 100));
    // Coins read as a plain number and other kinds with a plus: 20 coins give "20", 3 rotators
    // give "+3".
    const std::string amount =
        zorvan::to_string(m_reward.type == VirtualItemType::Coins ? "%d" : "+%d", m_reward.count);
    m_amountLabel = zorvan::makeBoldLabel(m_content, amount, 70.0f, {255, 255, 255, 255});
    if (m_amountLabel) {
        m_amountLabel->enableOutline({106, 36, 19, 255}, 4);
        m_amountLabel->setPosition(centre + engine::Vec2(0, -50));
    }
    // Made without a parent so that it can be added at z −1, behind the icon.
    m_light = zorvan::makeSprite(nullptr, "level/lvup_light.png");
    if (m_light) {
        m_content->addChild(m_light, -1);
        m_light->setPosition(centre + engine::Vec2(0, 100));
        zorvan::runActionWithXml(m_light, "anim/common_rotate", nlohmann::json());
    }
    if (m_icon) {
        // A child of the icon, so it moves along when the icon flies away.
        if (engine::ParticleSystem* sparkle = addParticle(m_icon, "particle/lv_coins_light.plist"))
            sparkle->setPosition(m_icon->getContentSize().width / 2, m_icon->getContentSize().height / 2);
    }
    engine::Node* content = m_content;
    // The flowers start with the first step, just outside the left and right edges. The timer runs
    // on the content, which lets a tap cancel it by stopping the content's actions.
    m_content->runAction(engine::Sequence::create({
        engine::CallFunc::create([content, visible] {
            if (engine::ParticleSystem* left = addParticle(content, "particle/done_flower_left.plist"))
                left->setPosition(-70.0f + left->getContentSize().width / 2, visible.height / 2);
            if (engine::ParticleSystem* right = addParticle(content, "particle/done_flower_right.plist"))
                right->setPosition(visible.width + 70.0f - right->getContentSize().width / 2, visible.height / 2);
        }),
        engine::DelayTime::create(kShowSeconds),
        engine::CallFunc::create([this] { close(); }),
    }));
    Sounds::playEffect(Sounds::kRewardGet);
}

void RewardCollectDialog::close() {
    // The timer and a tap share this method; the second to arrive does nothing.
    if (isDismissed())
        return;
    if (m_amountLabel)
        m_amountLabel->setOpacity(0);
    if (m_light)
        m_light->setOpacity(0);
    // The opener hears the result before the exit has credited the prize, so its callback cannot
    // count on the new balance.
    notifyCallback(0);
    dismiss();
}

void RewardCollectDialog::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!m_dismissOnTouchOutside || !m_content || isDismissed())
        return;
    // The content's box is in its parent's coordinates, so the touch is converted into the
    // dialog's space first.
    if (!m_content->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation())))
        return;
    // Cancels the closing timer, as the tap takes over from it.
    m_content->stopAllActions();
    close();
}

void RewardCollectDialog::bringOwnCounter() {
    engine::Scene* scene = zorvan::getDialogTargetScene();
    auto* counter = scene ? zorvan::create<CoinHud>() : nullptr;
    if (!counter)
        return;
    scene->addChild(counter);
    counter->setPosition(scene->convertToNodeSpace(coinFallbackTarget()));
    counter->setIcon(CoinManager::getRewardRes(m_reward.type), "");
    counter->setIconScale(0.2f);
    counter->setTouchEnabled(false);
    // Lets the counter's parts follow the fade in below and the fade out at its release.
    counter->setCascadeOpacityEnabled(true);
    counter->setOpacity(0);
    counter->runAction(engine::FadeIn::create(0.2f));
    m_counter = counter;
    // Tells releaseCounter to remove this counter rather than hand it back to the screen.
    m_ownCounter = true;
}

void RewardCollectDialog::showExitAnimation() {
    m_counter = CoinHud::findCurrent();
    if (!m_counter)
        bringOwnCounter();
    // With no counter at all, the icon flies to the world's origin.
    engine::Vec2 target = m_counter ? m_counter->getWorldPosition() : engine::Vec2::ZERO;
    if (m_icon) {
        engine::Node* parent = m_icon->getParent();
        // The target is in world coordinates while a move works in the parent's, hence the
        // conversion. The flight takes 0.4 s, so the icon is hidden before the credit at 0.54 s.
        m_icon->runAction(engine::Sequence::create({
            engine::Spawn::create(
                {engine::ScaleTo::create(0.4f, 0.2f),
                 engine::EaseOut::create(engine::MoveTo::create(0.4f, parent->convertToNodeSpace(target)), 0.5f),
                 engine::FadeTo::create(0.4f, 102)}),
            engine::Hide::create(),
        }));
    }
    if (m_counter) {
        // Disabled and raised for the length of the flight; releaseCounter undoes both on a
        // counter that belongs to the screen.
        m_counter->setEnabled(false);
        m_counter->setOnTop(true);
    }
    // Runs on the dialog: credit at 0.54 s, then release and removal 1.1 s later, at 1.64 s.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kCreditDelay),
        engine::CallFunc::create([this] {
            // If the dialog has left the stage before this step, its exit has made the payment
            // instead; a repeated call pays nothing.
            m_credit();
            Sounds::playEffect(Sounds::kCollectCoins);
            // The reference keeps the counter alive but not on stage, so the spark is shown only
            // on a running one.
            if (m_counter && m_counter->isRunning())
                m_counter->showSpark();
        }),
        engine::DelayTime::create(kReleaseDelay),
        engine::CallFunc::create([this] { releaseCounter(); }),
        engine::RemoveSelf::create(),
    }));
}

void RewardCollectDialog::releaseCounter() {
    if (!m_counter)
        return;
    if (m_ownCounter) {
        // The scene holds the temporary counter, so it can finish its 0.4 s fade after the dialog
        // is gone.
        m_counter->runAction(engine::Sequence::create({engine::FadeOut::create(0.4f), engine::RemoveSelf::create()}));
    } else if (m_counter->isRunning()) {
        m_counter->setOnTop(false);
        m_counter->setEnabled(true);
    }
    // Drops the reference, so a further call returns at once.
    m_counter = nullptr;
    m_ownCounter = false;
}
