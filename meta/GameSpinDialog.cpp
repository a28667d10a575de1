/*
 * Builds a prize wheel that turns twice at most: the coin button starts the first spin, and the
 * rewarded video's placement starts the second. A draw picks a segment through weights that share
 * their index with the reward list. When the wheel stops, stopLottery shows the drawn reward,
 * raises the spin count and lets updateStatus swap the coin button for the video button. The
 * reward dialog's closing callback then looks the wheel up by name and dismisses it once two spins
 * are counted.
 */
#include "meta/GameSpinDialog.h"

#include "engine/actions/Actions.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/RewardCollectDialog.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

const std::vector<int>& GameSpinDialog::weights() {
    // Entry i is the weight of segment i in initRewards, so both lists must keep the same length
    // and order. The sum is 150: coins hold 80 of it, three rotators 50 and six rotators 20.
    static const std::vector<int> table = {10, 20, 25, 20, 10, 20, 25, 20};
    return table;
}

void GameSpinDialog::initRewards() {
    setRewards({{VirtualItemType::Rotate, 6, 0},
                {VirtualItemType::Coins, 60, 0},
                {VirtualItemType::Rotate, 3, 0},
                {VirtualItemType::Coins, 60, 0},
                {VirtualItemType::Rotate, 6, 0},
                {VirtualItemType::Coins, 60, 0},
                {VirtualItemType::Rotate, 3, 0},
                {VirtualItemType::Coins, 60, 0}});
}

void GameSpinDialog::randomAnswer() {
    drawAnswer(weights());
}

GameSpinDialog* GameSpinDialog::getCurrent() {
    engine::Scene* scene = zorvan::getDialogTargetScene();
    return scene ? zorvan::findChildById<GameSpinDialog>(scene, kName) : nullptr;
}

void GameSpinDialog::makeContent() {
    setBgOpacity(205);
    // getCurrent finds the wheel by this name, so without it the reward dialog's callback could
    // not close the wheel.
    setName(kName);
    m_maxSpins = 2;
    // stopLottery raises m_spinCount itself, after the reward has been shown.
    m_countsSpins = false;
    initRewards();
    // Without a wheel no button is wired, and neither the lights nor the show event start.
    if (!buildWheel(kLayout, nullptr))
        return;
    if (zorvan::isRtlLang()) {
        if (engine::Node* number = zorvan::findChildById(m_content, "num_bg"))
            zorvan::Align(number).centerX(kRtlNumberOffset);
    }
    if (auto* video = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_ad")) {
        // Offered only after the first spin; the layout hides it, and no layout attribute takes its touch.
        video->setTouchEnabled(false);
        video->setCallBack([] {
            Stats::onEvent("Spin_Rv_click");
            AdManager::shared()->showRewarded(kVideoPlacement);
        });
    }
    if (auto* coin = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_coin")) {
        coin->setCallBack([this] {
            Stats::onEvent("Spin_coin_click");
            // The spin coins are cleared only when the spin really starts, so a refused tap costs
            // nothing.
            if (startLottery())
                CoinManager::shared()->clearSpinCoin();
        });
        coin->runBeatAnim(3.0f, -1);
        coin->runFlashAnim("common/flash_light.png", 3.0f, -1);
    }
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        close->setCallBack([this] {
            Stats::onEvent("Spin_close");
            dismiss();
        });
    }
    runLightAction(kRestStep);
    Stats::onEvent("Spin_show");
    Sounds::playEffect(Sounds::kSpinShow);
}

void GameSpinDialog::onRewardReceived(int placement) {
    // Rewards of other placements are ignored, so only this wheel's own video pays for a spin.
    if (placement == kVideoPlacement)
        startLottery();
}

void GameSpinDialog::stopLottery() {
    if (engine::Node* close = zorvan::findChildById(m_content, "btn_close"))
        close->setVisible(true);
    // The draw must have set m_answer to an index of m_rewards by now.
    const RewardItem& reward = m_rewards[static_cast<std::size_t>(m_answer)];
    RewardCollectDialog* dialog = showDrawnReward();
    Stats::onEvent("Spin_rewards", {{"pay", reward.type == VirtualItemType::Coins ? 1 : 2}, {"rewards", reward.count}});
    if (dialog) {
        // The count is read when the report closes, not here: after the first stop it is 1 and the
        // wheel stays, after the second it is 2 and the wheel closes. The wheel is looked up again
        // because it may be gone by then.
        dialog->setCallback([](int) {
            GameSpinDialog* wheel = getCurrent();
            if (wheel && wheel->getSpinCount() >= 2)
                wheel->dismiss();
        });
    }
    ++m_spinCount;
    updateStatus();
}

void GameSpinDialog::updateStatus() {
    if (m_spinCount == 0)
        return;
    if (engine::Node* coin = zorvan::findChildById(m_content, "btn_coin"))
        coin->setVisible(false);
    if (auto* video = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_ad")) {
        video->setTouchEnabled(true);
        // The instant fade-out makes the button transparent before it is shown, so it fades in
        // without a flash.
        video->runAction(engine::Sequence::create(
            {engine::FadeOut::create(0.0f), engine::Show::create(), engine::FadeIn::create(0.1f)}));
        video->runBeatAnim(3.0f, -1);
    }
}
