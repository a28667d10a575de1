/*
 * Shows a gift's rotators and coins as one or two popping pictures, then closes on a timer and
 * sends them flying to the coin counter. The amounts come from the task, which keeps its drawn
 * gift, so they agree with what the gift box showed. The pictures are children of the dialog, not
 * of the content node, which carries the closing timer. On closing, the callback is told first,
 * then the flights start, and the dialog stays until they have ended.
 */
#include "meta/RewardsDialog.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"
#include "meta/RewardFlight.h"
#include "meta/Task.h"

namespace {

constexpr float kShowSeconds = 1.5f;

}  // namespace

bool RewardsDialog::init(Task* task) {
    m_task = task;
    // A null task fails here, before the base runs; showRewards() reads the task without a check.
    return m_task && DialogBase::init(0.0f);
}

void RewardsDialog::makeContent() {
    setBgOpacity(205);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    m_content = engine::Node::create();
    m_content->setContentSize(visible);
    m_content->setAnchorPoint({0.5f, 0.5f});
    m_content->setPosition(visible.width / 2, visible.height / 2);
    showRewards();
    // A gift with nothing to show (or whose pictures are missing) is not opened: its opener goes on.
    if (m_rewardNodes.empty()) {
        engine::log("[DailyTask] the rewards dialog has no reward to show");
        m_content = nullptr;
    }
}

void RewardsDialog::showRewards() {
    // The multiple applies to both parts of the gift: one rotator and 6 coins become 3 rotators
    // and 18 coins once the task is marked doubled.
    const int factor = m_task->isDoubled() ? m_task->getMultiple() : 1;
    const int rotates = m_task->getRewardGiftRotates() * factor;
    const int coins = m_task->getRewardGiftCoins() * factor;
    if (rotates > 0)
        createReward(rotates, "reward/icon_refrsh_l.png", "daily_task/img_reward_bow2.png");
    if (coins > 0)
        createReward(coins, "reward/icon_coins_l.png", "daily_task/img_reward_bow1.png");

    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const std::size_t count = m_rewardNodes.size();
    const float scale = count == 2 ? 0.7f : 1.0f;
    // Even entries go 120 to the left and odd ones 120 to the right, but an even entry that is
    // last is centred. Two rewards stand at −120 and +120, scaled to 0.7; a single one stands at 0
    // in full size.
    for (std::size_t i = 0; i < count; ++i) {
        const bool lastEven = i % 2 == 0 && i + 1 == count;
        const float dx = i % 2 == 1 ? 120.0f : lastEven ? 0.0f : -120.0f;
        engine::Node* reward = m_rewardNodes[i];
        reward->setPosition(visible.width / 2 + dx, visible.height / 2 + 100.0f);
        reward->setScale(0.0f);
        reward->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f * static_cast<float>(i)),
                                                    engine::ScaleTo::create(0.1f, 1.2f * scale),
                                                    engine::ScaleTo::create(0.1f, scale)}));
    }
    // The timer runs on the content node, so showExitAnimation() cancels it by stopping the
    // content's actions when the dialog closes earlier.
    m_content->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShowSeconds), engine::CallFunc::create([this] { dismiss(); })}));
    zorvan::enableCascadeOpacityRecursively(m_content);
}

void RewardsDialog::createReward(int amount, const std::string& icon, const std::string& ribbon) {
    engine::Sprite* reward = zorvan::makeSprite(this, icon);
    // A missing picture leaves no entry in m_rewardNodes; if that empties the list, makeContent()
    // drops the content.
    if (!reward)
        return;
    reward->setAnchorPoint({0.5f, 0.5f});
    m_rewardNodes.push_back(reward);
    const engine::Size size = reward->getContentSize();
    if (engine::Sprite* light = zorvan::makeSprite(nullptr, "level/lvup_light.png")) {
        light->setPosition(size.width / 2, size.height / 2);
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(12.0f, 360.0f)));
        reward->addChild(light, -1);
    }
    if (engine::Sprite* bow = zorvan::makeSprite(reward, ribbon)) {
        // showExitAnimation() finds the ribbon by this name and removes it with its label, so that
        // the bare icon flies.
        bow->setName("number");
        bow->setPosition(size.width / 2, size.height / 2 - 70.0f);
        if (engine::Label* label =
                zorvan::makeBoldLabel(bow, std::to_string(amount), 48.0f, engine::Color4B{255, 255, 255, 255})) {
            label->enableOutline({0, 0, 0, 102}, 2);
            label->setPosition(bow->getContentSize().width / 2, bow->getContentSize().height / 2 + 10.0f);
        }
    }
}

void RewardsDialog::showEnterAnimation(float delay) {
    runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(0.1f, getBgOpacity())}));
}

void RewardsDialog::showExitAnimation() {
    // The report goes out before the flights: the gift box answers it by dismissing itself, which
    // is when the task is collected.
    notifyCallback(1);
    const engine::Vec2 target = rewardFlightTarget();
    for (engine::Node* reward : m_rewardNodes) {
        if (engine::Node* number = reward->getChildByName("number"))
            number->removeFromParent();
        flyRewardToCoinCounter(reward, target, 0.0f);
    }
    // The flights remove the sprites from the dialog, so the borrowed pointers must not be kept.
    m_rewardNodes.clear();
    m_content->stopAllActions();
    m_content->runAction(engine::FadeOut::create(0.1f));
    stopAllActions();
    // The sound and spark come at 0.4 s, just before the icons vanish at 0.5 s. The dialog goes at
    // 0.6 s; as the icons' parent it has to outlast their flight.
    runAction(
        engine::Sequence::create({engine::DelayTime::create(0.4f), engine::CallFunc::create(playRewardCollectFeedback),
                                  engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
}
