/*
 * Offers two ways to get rotators, each ending in the collect animation and a dismissal. The video
 * button only asks the ad manager for a rewarded ad; the outcome comes back through
 * onRewardReceived, which relies on the dialog being registered as an ad listener from onEnter to
 * onExit. The coin button pays, credits and closes within one callback.
 */
#include "game/board/MoreRotateDialog.h"

#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/CoinManager.h"
#include "meta/CollectItemAnimation.h"
#include "meta/ShopDialog.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

bool MoreRotateDialog::init(float delay) {
    setBgOpacity(205);
    return DialogBase::init(delay);
}

void MoreRotateDialog::onEnter() {
    DialogBase::onEnter();
    AdManager::shared()->addAdListener(this);
}

void MoreRotateDialog::onExit() {
    // Pairs with onEnter, so the ad manager is not left with a listener that is off the scene.
    AdManager::shared()->removeAdListener(this);
    DialogBase::onExit();
}

void MoreRotateDialog::onRewardReceived(int placement) {
    // A reward for another placement must neither close this dialog nor show a rotator arriving.
    if (placement != AdManager::kAddRotatePlacement)
        return;
    // The ad manager has already credited the rotator; this only shows it arriving.
    (void)CollectItemAnimation::show(VirtualItemType::Rotate, 1);
    dismiss();
}

void MoreRotateDialog::makeContent() {
    m_content = zorvan::makeNodeWithXml(nullptr, "layout/game/more_rotate_dialog.xml", nlohmann::json());
    if (!m_content)
        return;
    using zorvan::FlatButton;
    if (auto* close = zorvan::findChildById<FlatButton>(m_content, "btn_close"))
        close->setCallBack([this] { dismiss(); });
    if (auto* video = zorvan::findChildById<FlatButton>(m_content, "btn_ad")) {
        video->setCallBack([] { AdManager::shared()->showRewarded(AdManager::kAddRotatePlacement); });
        scheduleOnce(
            [video](float) {
                video->runBeatAnim(3.0f, -1);
                video->runFlashAnim("common/flash_light.png", 3.0f, -1);
            },
            1.0f, "start_anim");
    }
    if (auto* coin = zorvan::findChildById<FlatButton>(m_content, "btn_coin")) {
        coin->setText(std::to_string(kPrice));  // the price is the code's, whatever the layout shows
        coin->setCallBack([this] {
            // Counted before the payment, so clicks whose payment fails are included.
            Stats::onEvent("Add_rotate_coin_click");
            // Nothing is credited unless the payment succeeds; on failure the shop opens and this
            // dialog is not dismissed, so the purchase can be tried again.
            if (CoinManager::shared()->use(VirtualItemType::Coins, kPrice)) {
                CoinManager::shared()->add(VirtualItemType::Rotate, kRotatorsForCoins, kCreditDelay);
                (void)CollectItemAnimation::show(VirtualItemType::Rotate, kRotatorsForCoins);
                dismiss();
            } else {
                (void)zorvan::show<ShopDialog>();
            }
        });
    }
    Stats::onEvent("Ad_add_rotate_show");
}
