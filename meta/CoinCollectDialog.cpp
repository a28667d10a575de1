/*
 * Offers a small coin reward, or a multiple of it for a rewarded video, and hands out spin coins
 * as it closes. makeContent() builds the controls and showEnterAnimation() reveals them in stages.
 * The close button and the ad callback both end in close(), which reports the coins, sends the
 * coin picture towards the wheel button and then dismisses. The picture is moved to the scene for
 * that flight, so the flight and the credit at its end do not depend on the dialog. Ad rewards are
 * listened for only between onEnter() and onExit().
 */
#include "meta/CoinCollectDialog.h"

#include "engine/actions/Actions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ScreenUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/CoinHud.h"
#include "meta/CoinManager.h"
#include "meta/CreditOnce.h"
#include "meta/LevelUpButton.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

engine::Vec2 centreInWorld(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

/// The spin coins land: credited up to the cap, and the wheel button answers even when nothing fits.
void creditSpinCoins(int spinCoins) {
    CoinManager* wallet = CoinManager::shared();
    const int current = wallet->getCount(VirtualItemType::SpinCoin);
    // With a balance of 8 and 5 spin coins, capped is 10 and 2 are added. At 10 or more the step
    // is skipped, since capped - current could turn negative there (12 held would give -2).
    if (current <= CoinCollectDialog::kMaxSpinCoins - 1) {
        // Added in 64 bits, so a huge spinCoins cannot overflow before the cap is applied.
        const int capped =
            std::min<long long>(static_cast<long long>(current) + spinCoins, CoinCollectDialog::kMaxSpinCoins);
        wallet->add(VirtualItemType::SpinCoin, capped - current, 0.0f);
    }
}

void answerOnWheelButton(engine::Node* wheel) {
    Sounds::playEffect(Sounds::kSpinCoinCollect);
    // A missing setting counts as switched on.
    if (Settings::getBool(Settings::kVibrateOn, true))
        fenwa::vibrate();
    wheel->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.3f), engine::ScaleTo::create(0.2f, 0.9f),
                                               engine::ScaleTo::create(0.2f, 1.0f)}));
    // The spark becomes a child of the wheel, so its position is half the wheel's size in the
    // wheel's own space, and it follows the pulse.
    if (engine::ParticleSystem* spark = engine::ParticleSystem::create(CoinHud::kSparkParticle)) {
        spark->setAutoRemoveOnFinish(true);
        const engine::Size& size = wheel->getContentSize();
        spark->setPosition(size.width / 2.0f, size.height / 2.0f);
        spark->setGlobalZOrder(10);
        wheel->addChild(spark);
    }
}

}  // namespace

// Both values are stored first, because building the content reads the reward for its text and for
// the bonus button.
bool CoinCollectDialog::init(int coinReward, int spinCoins) {
    m_coinReward = coinReward;
    m_spinCoins = spinCoins;
    return DialogBase::init(0.0f);
}

CoinCollectDialog* CoinCollectDialog::getCurrent() {
    return zorvan::findChildById<CoinCollectDialog>(zorvan::getDialogTargetScene(), kName);
}

void CoinCollectDialog::makeContent() {
    m_bgOpacity = 205;
    // Set before the layout is loaded: getCurrent() finds the dialog by this name, and
    // onRewardReceived() relies on that lookup.
    setName(kName);
    m_content = zorvan::makeNodeWithXml(nullptr, "layout/game/coincollect_dialog.xml",
                                        {{"coin", zorvan::to_string("+%d", m_coinReward)}});
    if (!m_content)
        return;
    m_bonusButton = zorvan::make<LevelUpButton>(m_content);
    if (m_bonusButton) {
        // With the default reward of 4 and multiplier of 20 the button gets 20 and 80; 80 is also
        // what collectCoins() reports.
        m_bonusButton->setAmount(m_multiplier, m_multiplier * m_coinReward);
        zorvan::Align(m_bonusButton).centerX(0).centerY(-248);
        // The tap only asks for the video. The reward comes back through onRewardReceived(), and
        // the callback captures nothing of the dialog.
        m_bonusButton->setCallBack([] {
            Stats::onEvent("coin_collect_RV_click");
            AdManager::shared()->showRewarded(kVideoPlacement);
        });
    }
    if (auto* closeButton = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        closeButton->setCallBack([this] {
            // close() makes the same test, but without this one a second tap during the exit fade
            // would still count the event.
            if (isDismissed())
                return;
            Stats::onEvent("coin_collect_clam");
            close(m_coinReward);
        });
    }
    Stats::onEvent("coin_collect_show");
}

// The picture has to be taken out of the content while the dialog is still up, so the flight
// starts before dismiss(). After a dismissal further calls do nothing, which keeps a late video
// reward from being reported on top of a normal close.
void CoinCollectDialog::close(int coins) {
    if (isDismissed())
        return;
    notifyCallback(coins);
    showCollectSpinCoinAnim();
    dismiss();
}

void CoinCollectDialog::collectCoins() {
    close(m_coinReward * m_multiplier);
}

// Listeners hear of other placements too, so the number is compared first.
void CoinCollectDialog::onRewardReceived(int placement) {
    if (placement != kVideoPlacement || !getCurrent() || isDismissed())
        return;
    collectCoins();
}

void CoinCollectDialog::showCollectSpinCoinAnim() {
    engine::Scene* scene = zorvan::getDialogTargetScene();
    engine::Node* wheel = zorvan::findChildById(scene, "btn_spin");
    engine::Node* coin = m_content ? zorvan::findChildById(m_content, "coin") : nullptr;
    if (!wheel || !coin)
        return;
    // The picture is about to become a child of the scene and MoveTo works in the parent's
    // coordinates, so the wheel's centre is converted to scene space.
    const engine::Vec2 target = scene->convertToNodeSpace(centreInWorld(wheel));
    zorvan::resetParent(coin, scene);
    zorvan::setGlobalZOrderRecursively(coin, 10);
    // Armed after the move, which itself takes the picture off the stage and back.
    const int spinCoins = m_spinCoins;
    // The count is captured by value rather than through the dialog, which may be gone when the
    // picture lands.
    std::function<void()> credit = creditOnce(coin, [spinCoins] { creditSpinCoins(spinCoins); });
    // Holds the wheel through the flight, so the landing callback has a live node even if the
    // wheel has left the scene.
    engine::RefPtr<engine::Node> wheelRef(wheel);
    // The three opening actions run together and last as long as the longest, 0.4 s; the shrink is
    // over after 0.1 s. The credit comes before RemoveSelf, so leaving the stage finds it already
    // paid.
    coin->runAction(engine::Sequence::create({
        engine::Spawn::create({
            engine::ScaleTo::create(0.1f, 0.3f),
            engine::EaseOut::create(engine::MoveTo::create(0.4f, target), 0.5f),
            engine::FadeTo::create(0.4f, 153),
        }),
        engine::CallFunc::create([credit, wheelRef] {
            credit();
            answerOnWheelButton(wheelRef.get());
        }),
        engine::RemoveSelf::create(),
    }));
}

// The delay passed in is ignored; the stages have fixed times. The background and content start to
// fade in at 1.2 s, the bonus button at 1.8 s and the close button at 2.8 s.
void CoinCollectDialog::showEnterAnimation(float) {
    setVisible(true);
    setOpacity(0);
    stopAllActions();
    runAction(engine::Sequence::create({engine::DelayTime::create(1.2f), engine::FadeTo::create(0.15f, m_bgOpacity)}));
    if (!m_content)
        return;
    engine::Node* coin = zorvan::findChildById(m_content, "coin");
    m_content->setOpacity(0);
    m_content->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.2f),
        engine::FadeIn::create(0.15f),
        engine::CallFunc::create([this] {
            // Looked up again when the callback runs: close() may have moved the picture to the
            // scene by then, in which case the glitter is left out and only the sound plays.
            if (engine::Node* picture = zorvan::findChildById(m_content, "coin")) {
                if (engine::ParticleSystem* glitter = engine::ParticleSystem::create("particle/lv_coins_light.plist")) {
                    glitter->setAutoRemoveOnFinish(true);
                    glitter->setGlobalZOrder(10);
                    glitter->setPosition(m_content->convertToNodeSpace(centreInWorld(picture)));
                    m_content->addChild(glitter);
                }
            }
            Sounds::playEffect(Sounds::kSpecialBlock);
        }),
    }));
    if (coin) {
        coin->runAction(engine::Sequence::create({engine::DelayTime::create(1.2f), engine::ScaleTo::create(0.15f, 1.2f),
                                                  engine::ScaleTo::create(0.07f, 1.0f)}));
    }
    if (engine::Node* closeButton = zorvan::findChildById(m_content, "btn_close")) {
        closeButton->stopAllActions();
        closeButton->runAction(
            engine::Sequence::create({engine::DelayTime::create(2.8f), engine::FadeIn::create(0.3f)}));
    }
    if (m_bonusButton) {
        LevelUpButton* bonus = m_bonusButton;
        // A fade of zero length hides the button at once, ahead of the wait. The beat and flash
        // start after it has faded in.
        bonus->runAction(engine::Sequence::create({
            engine::FadeOut::create(0.0f),
            engine::DelayTime::create(1.8f),
            engine::FadeIn::create(0.2f),
            engine::CallFunc::create([bonus] {
                bonus->runBeatAnim(3.0f, -1);
                bonus->runFlashAnim("common/flash_light.png", 3.0f, -1);
            }),
        }));
    }
    if (engine::Node* title = zorvan::findChildById(m_content, "title")) {
        title->setOpacity(0);
        title->runAction(engine::FadeIn::create(0.3f));
    }
}

// Both fades take 0.3 s, so the content is gone when the dialog removes itself. The flying picture
// is outside this tree and keeps its own timing.
void CoinCollectDialog::showExitAnimation() {
    if (m_content)
        m_content->runAction(engine::FadeOut::create(0.3f));
    runAction(engine::Sequence::create({engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
}

void CoinCollectDialog::onEnter() {
    AdManager::shared()->addAdListener(this);
    DialogBase::onEnter();
}

void CoinCollectDialog::onExit() {
    AdManager::shared()->removeAdListener(this);
    DialogBase::onExit();
}
