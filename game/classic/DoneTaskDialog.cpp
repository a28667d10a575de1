/*
 * Fills the task gift box with its own layout, two buttons and a row of awards. Both buttons work
 * through others: the claim button dismisses the box, and the video button asks for an ad whose
 * reward comes back through onRewardReceived. The amounts are read from m_task, so the task must
 * be set before the content is built.
 */
#include "game/classic/DoneTaskDialog.h"

#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/CoinManager.h"
#include "meta/Task.h"
#include "meta/TaskGiftButton.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

void DoneTaskDialog::makeContent() {
    setName(kName);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nullptr);
    if (!m_content)
        return;
    auto* claim = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_claim");
    if (claim) {
        claim->setCallBack([this] {
            Stats::onEvent("Done_box_clam");
            TaskGiftDialog::dismiss();
        });
    }
    if (auto* video = zorvan::findChildById<TaskGiftButton>(m_content, "btn_ad")) {
        video->setCallBack([] {
            Stats::onEvent("Done_box_RV_click");
            AdManager::shared()->showRewarded(kVideoPlacement);
        });
        // The video triples the box whatever the task's own multiple.
        video->setCoinAmount(3 * m_task->getRewardGiftCoins());
        if (m_task->getRewardGiftRotates() >= 1)
            video->setRotateAmount(3 * m_task->getRewardGiftRotates());
        // The count already includes the game just ended, so 1 means the first game. The claim
        // button moves up by 140 with the video button hidden.
        if (Settings::getInt(Settings::kFinishCount, 0) == 1) {
            // The first gift ever cannot be tripled.
            video->setVisible(false);
            if (claim)
                claim->setPositionY(claim->getPositionY() + 140.0f);
        }
    }
    if (auto* gift = zorvan::findChildById(m_content, "gift"))
        gift->setPositionY(gift->getPositionY() + 50.0f);
    Stats::onEvent("Done_box_open");
}

void DoneTaskDialog::showGiftAnimation() {
    const int rotates = m_task->getRewardGiftRotates();
    auto* row = engine::Node::create();
    row->setAnchorPoint({0.5f, 0.5f});
    addChild(row);
    float x = 0.0f;
    for (int i = 0; i < rotates; ++i) createAward(x, CoinManager::getRewardRes(VirtualItemType::Rotate), row, "+1", i);
    // Coins top the row up to four awards: one rotate is followed by three "+2" coins, three
    // rotates by one, and four or more by none.
    if (rotates <= 3) {
        for (int i = 0; i < 4 - rotates; ++i)
            createAward(x, CoinManager::getRewardRes(VirtualItemType::Coins), row, "+2", 2 * rotates + i);
    }
    // The width comes from x, so this must follow both loops.
    row->setContentSize({x, 120.0f});
    const engine::Size size = getContentSize();
    row->setPosition(size.width / 2 - 60.0f, size.height / 2 + 370.0f);
}

void DoneTaskDialog::onRewardReceived(int placement) {
    // Rewards for other placements are ignored here.
    if (placement == kVideoPlacement)
        showTripledRewards();
}
