/*
 * Runs a gift box from opening to payment. The box opens, its contents pop out in rows, and the
 * player either claims the gift or watches a video to triple it. A plain claim collects the task
 * and flies the awards to the coin counter. After a video the box hides, a rewards dialog shows
 * the tripled gift, and its closing report dismisses the box, which then collects the task. The
 * dismissed flag ties these paths together, so the gift is collected once; the login gift uses a
 * simpler variant without the video.
 */
#include "meta/TaskGiftDialog.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "meta/CoinManager.h"
#include "meta/RewardFlight.h"
#include "meta/RewardsDialog.h"
#include "meta/Task.h"
#include "meta/TaskGiftButton.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

bool TaskGiftDialog::init(Task* task) {
    m_task = task;
    // The task is stored before the base init because the content and the animations read it
    // without a null check.
    return m_task && DialogBase::init(0.0f);
}

bool TaskGiftDialog::isLoginTask() const {
    return m_task->getData().type == TaskData::kTypeLogin;
}

void TaskGiftDialog::makeContent() {
    if (isLoginTask())
        setDismissOnTouchOutside(true);
    // showTripledRewards() uses this name to find the box again when the rewards dialog reports.
    setName("GiftDialog");
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nullptr);
    if (!m_content)
        return;
    // The callbacks capture this by value, since they run long after this function has returned.
    const nlohmann::json state = {{"state", m_task->getKey()}};
    if (auto* claim = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_claim")) {
        claim->setCallBack([this, state] {
            Stats::onEvent("Daily_task_box_claim", state);
            dismiss();
        });
    }
    if (auto* video = zorvan::findChildById<TaskGiftButton>(m_content, "btn_ad")) {
        video->setCallBack([state] {
            Stats::onEvent("Daily_task_box_RV_click", state);
            AdManager::shared()->showRewarded(kVideoPlacement);
        });
        // Asking for the coins also draws the rotators, and the task keeps both, so the button,
        // the pop-out and the rewards dialog agree. A box of 8 with one rotator reads +18 coins
        // and +3 rotators.
        video->setCoinAmount(Task::kMultiple * m_task->getRewardGiftCoins());
        if (m_task->getRewardGiftRotates() > 0)
            video->setRotateAmount(Task::kMultiple * m_task->getRewardGiftRotates());
    }
    Stats::onEvent("Daily_task_box_open", state);
}

void TaskGiftDialog::showEnterAnimation(float delay) {
    // After the given delay the opening sound plays at 0.06 + 0.3 = 0.36 s and the second sound at
    // 0.86 s.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::FadeTo::create(0.06f, 226),
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([] { Sounds::playEffect(Sounds::kGiftBoxOpen); }),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([] { Sounds::playEffect(Sounds::kEnterGame); }),
    }));
    auto* gift = zorvan::findChildById<zorvan::SpineAnimation>(m_content, "gift");
    auto* claim = zorvan::findChildById(m_content, "btn_claim");
    auto* video = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_ad");
    const bool login = isLoginTask();
    if (gift) {
        gift->setAnimation(1, "box_open", false);
        if (!login)
            gift->setPositionY(gift->getPositionY() + 50.0f);
    }
    if (login) {
        if (auto* title = zorvan::findChildById(m_content, "title"))
            title->setVisible(true);
        if (video)
            video->setVisible(false);
    }
    if (gift) {
        gift->setOnCompleteCallback([gift, claim, video, login](const std::string& name) {
            // The callback also hears of other animations; without this test, a finished round of
            // the light loop would restart the button animations.
            if (name != "box_open")
                return;
            gift->setAnimation(2, "light_loop", true);
            // The login gift has no video to wait for, so its claim button appears at once, 50
            // higher.
            if (login) {
                if (claim) {
                    claim->setOpacity(255);
                    claim->setPositionY(claim->getPositionY() + 50.0f);
                }
                return;
            }
            // The video button is offered first, fully visible after 1.0 s, while the claim button
            // starts to fade in at 1.4 s and is complete at 2.0 s.
            if (claim) {
                claim->setOpacity(0);
                claim->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(1.4f), engine::Show::create(), engine::FadeIn::create(0.6f)}));
            }
            if (video) {
                // The beat and flash start from the end of the sequence, once the button has faded
                // in.
                video->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(0.8f), engine::FadeIn::create(0.2f), engine::CallFunc::create([video] {
                         video->runBeatAnim(3.0f, -1);
                         video->runFlashAnim("common/flash_light.png", 3.0f, -1);
                     })}));
            }
        });
    }
    scheduleOnce([this](float) { showGiftAnimation(); }, kShowCoinDelay, "showCoin");
}

void TaskGiftDialog::showGiftAnimation() {
    const engine::Size size = getContentSize();
    const int rotates = m_task->getRewardGiftRotates();
    const int coins = m_task->getRewardGiftCoins();
    auto* first = engine::Node::create();
    first->setAnchorPoint({0.5f, 0.5f});
    addChild(first);
    float x = 0.0f;
    for (int i = 0; i < rotates; ++i)
        createAward(x, CoinManager::getRewardRes(VirtualItemType::Rotate), first, "+1", i);
    int placedCoins = 0;
    // The first row has four places, rotators first, and a coin picture stands for 2 coins. With
    // one rotator, three coin pictures follow, which covers the 6 coins of a box of 8. Four or
    // more rotators leave all the coins to the second row.
    if (rotates <= 3) {
        for (int i = 0; i < 4 - rotates; ++i, ++placedCoins)
            createAward(x, CoinManager::getRewardRes(VirtualItemType::Coins), first, zorvan::to_string("+%d", 2),
                        2 * rotates + 2 * i);
    }
    // The width is known once the pictures are placed. It has to be set before the second row, a
    // child of this one, is centred on it below.
    first->setContentSize({x, 120.0f});
    first->setPosition(size.width / 2 - 60.0f, size.height / 2 + (isLoginTask() ? 230.0f : 350.0f));
    auto* second = engine::Node::create();
    second->setAnchorPoint({0.5f, 0.5f});
    first->addChild(second);
    x = 0.0f;
    // The count carries on from the first row: 10 coins make five pictures, three above and two
    // here. Their turns, 5 and 6, overlap the end of the first row.
    for (; placedCoins < coins / 2; ++placedCoins)
        createAward(x, CoinManager::getRewardRes(VirtualItemType::Coins), second, zorvan::to_string("+%d", 2),
                    placedCoins + 2);
    second->setContentSize({x, 120.0f});
    second->setPosition(first->getContentSize().width / 2, first->getContentSize().height / 2 - 140.0f);
}

void TaskGiftDialog::createAward(float& x, const std::string& picture, engine::Node* parent, const std::string& text,
                                 int order) {
    engine::Sprite* award = zorvan::makeSprite(parent, picture);
    // A missing picture returns before x moves on, so the row closes up without a gap.
    if (!award)
        return;
    const float width = award->getContentSize().width;
    award->setAnchorPoint({0.5f, 0.5f});
    award->setPosition(x + width / 2, 60.0f);
    if (engine::Label* label = zorvan::makeBoldLabel(award, text, 60.0f, {255, 255, 255, 255})) {
        label->setName("text");
        label->enableOutline({0, 0, 0, 102}, -4);
        label->setPosition(award->getContentSize().width / 2, award->getContentSize().height / 2 - 120.0f);
    }
    award->setScale(0.0f);
    award->runAction(
        engine::Sequence::create({engine::DelayTime::create(order * 0.065f), engine::ScaleTo::create(0.065f, 0.85f),
                                  engine::ScaleTo::create(0.065f, 0.5f)}));
    if (auto* stars = dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle("particle/reward_stars.plist"))) {
        stars->setAutoRemoveOnFinish(true);
        stars->setPosition(award->getContentSize().width / 2, award->getContentSize().height / 2);
        award->addChild(stars);
    }
    m_awards.push_back(award);
    // The pictures settle at half scale, so the step is half the full width plus 20. Pictures 200
    // wide get centres at 100 and 220, each appears 100 wide, and 20 stays free between them.
    x += width / 2 + 20.0f;
}

void TaskGiftDialog::dismiss() {
    // The claim button, the rewards report and the fallback in showTripledRewards() can all get
    // here; the flag lets the first through and also turns away a video reward that arrives later.
    if (m_giftDismissed)
        return;
    m_giftDismissed = true;
    DialogBase::dismiss();
}

void TaskGiftDialog::showExitAnimation() {
    // The task is collected here whichever way the box was closed, so a tripled gift must be
    // marked on the task before dismiss() is called.
    m_task->collectReward();
    if (m_content)
        m_content->runAction(engine::FadeOut::create(0.1f));
    // The rewards dialog has already flown the tripled gift, so the box leaves without a flight or
    // sound of its own.
    if (m_doubled) {
        runAction(engine::Sequence::create({engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
        return;
    }
    const engine::Vec2 target = rewardFlightTarget();
    for (engine::Node* award : m_awards) {
        if (engine::Node* text = award->getChildByName("text"))
            text->setOpacity(0);
        flyRewardToCoinCounter(award, target, 0.3f);
    }
    m_awards.clear();
    // The 0.5 s fade matches the length of the flights: the sound and spark come as the icons
    // arrive, and the box, which holds them, is removed after that.
    runAction(
        engine::Sequence::create({engine::FadeOut::create(0.5f), engine::CallFunc::create(playRewardCollectFeedback),
                                  engine::RemoveSelf::create()}));
}

void TaskGiftDialog::onRewardReceived(int placement) {
    // Rewards for other placements are ignored, so a video watched for something else does not
    // triple the gift.
    if (placement == kVideoPlacement)
        showTripledRewards();
}

void TaskGiftDialog::showTripledRewards() {
    // A video that ends after the claim was pressed would triple a gift that is already paid.
    if (m_giftDismissed)
        return;
    m_doubled = true;
    // The mark must be set before the rewards dialog is shown, because that dialog reads it to
    // choose its amounts.
    m_task->setDoubled(true);
    setVisible(false);
    // A repeated reward report stops here, so a second rewards dialog is not opened.
    if (m_rewardsShown)
        return;
    m_rewardsShown = true;
    auto* rewards = zorvan::show<RewardsDialog>(m_task.get());
    if (!rewards) {
        // A hidden box waiting for a report that never comes would hold every touch: it closes now and
        // pays the tripled gift.
        dismiss();
        return;
    }
    // Found again by name: the box may have gone while the rewards showed.
    rewards->setCallback([name = getName()](int result) {
        if (result != 1)
            return;
        if (auto* box = zorvan::findChildById<TaskGiftDialog>(zorvan::getDialogTargetScene(), name))
            box->dismiss();
    });
}

void TaskGiftDialog::onEnter() {
    DialogBase::onEnter();
    // The box listens for rewards while it is in the scene; onExit() takes it off again so that
    // the ad manager does not keep a pointer to a removed dialog.
    AdManager::shared()->addAdListener(this);
}

void TaskGiftDialog::onExit() {
    AdManager::shared()->removeAdListener(this);
    DialogBase::onExit();
}
