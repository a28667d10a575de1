/*
 * Builds the shop from a layout and fills a scrolling list with one row that offers coins for a
 * video. makeContent() loads the layout and then builds the list inside it, so without a layout
 * there is no list. Entering the scene hides a showing banner and leaving brings it back, with one
 * flag linking the two. The row registers with the wallet, and coin changes reported from there
 * switch its button between beating and resting.
 */
#include "meta/ShopDialog.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ScreenUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <string>

void ShopDialog::makeContent() {
    m_dismissOnBackKey = true;
    m_content = zorvan::makeNodeWithXml(nullptr, "layout/shop/shop_dialog.xml", nullptr);
    if (!m_content)
        return;
    if (auto* back = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_back"))
        back->setCallBack([this] { dismiss(); });
    initListView();
}

void ShopDialog::initListView() {
    if (!m_content)
        return;
    const engine::Rect safe = zorvan::getSafeAreaRect();
    // The height is counted from y = 0 up to the top of the safe area, so a bottom inset is
    // included: origin 40 and height 1200 give 1140, or 1050 under a 90-high banner.
    float height = safe.origin.y + safe.size.height - 100.0f;
    if (isBannerOnTop())
        height -= getBannerAdHeight();
    m_list = engine::ListView::create();
    m_list->setContentSize(engine::Size(kListWidth, height));
    m_list->setPadding(0.0f, 5.0f, 0.0f, 0.0f);
    m_list->setItemsMargin(20.0f);
    m_list->setBounceEnabled(true);
    m_list->setScrollBarEnabled(false);
    m_list->setAnchorPoint({0.5f, 0.0f});
    m_content->addChild(m_list);
    m_list->setPosition(m_content->getContentSize().width / 2.0f, -40.0f);
    reloadListView();
}

void ShopDialog::reloadListView() {
    if (!m_list)
        return;
    // Emptying first keeps repeated calls from stacking up rows; if the row cannot be created, the
    // list stays empty.
    m_list->removeAllItems();
    if (ShopFreeItem* row = zorvan::create<ShopFreeItem>())
        m_list->pushBackCustomItem(row);
}

void ShopDialog::showEnterAnimation(float) {
    // The delay is ignored and the background opacity is set at once instead of being faded in.
    setOpacity(m_bgOpacity);
    setVisible(true);
    if (m_content)
        m_content->setVisible(true);
}

void ShopDialog::showExitAnimation() {
    removeFromParentAndCleanup(true);
}

void ShopDialog::onEnter() {
    DialogBase::onEnter();
    AdManager* ads = AdManager::shared();
    if (ads->isBannerShowing()) {
        m_bannerWasShown = true;
        ads->hideBanner();
    }
    Stats::onEvent("Shop_show");
}

void ShopDialog::onExit() {
    AdManager* ads = AdManager::shared();
    // If ads were switched off while the shop was up, the banner stays hidden and the flag stays
    // set.
    if (m_bannerWasShown && ads->isEnabled()) {
        m_bannerWasShown = false;
        ads->showBanner();
    }
    DialogBase::onExit();
}

bool ShopItemBase::init() {
    if (!Widget::init())
        return false;
    // This virtual call is made from init() and not from the constructor, where the derived row's
    // override would not be reached yet.
    makeContent();
    if (!m_content)
        return false;
    const engine::Size size = m_content->getContentSize();
    setContentSize(size);
    m_content->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    m_content->setPosition(size.width / 2.0f, size.height / 2.0f);
    return true;
}

// Registration is paired with the destructor, so a row whose init fails is also taken off the
// wallet's listeners when it is destroyed.
ShopFreeItem::ShopFreeItem() {
    CoinManager::shared()->addListener(this);
}

ShopFreeItem::~ShopFreeItem() {
    // The wallet may already be gone when a test reset tears the scene down after it.
    if (CoinManager* wallet = engine::Singleton<CoinManager>::peek())
        wallet->removeListener(this);
}

void ShopFreeItem::makeContent() {
    m_content = zorvan::makeNodeWithXml(this, "layout/shop/shop_free_item.xml", nullptr);
    if (!m_content)
        return;
    if (auto* coins = zorvan::findChildById<engine::Label>(m_content, "label_coin"))
        coins->setString(std::to_string(kRewardCoins));
    // The press credits nothing here; coins that reach the wallet come back through
    // onVirtualItemChanged().
    if (auto* buy = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_buy"))
        buy->setCallBack([] { AdManager::shared()->showRewarded(AdManager::kShopVideoPlacement); });
    // The first check comes one second after the row is built; later ones follow coin changes.
    scheduleOnce([this](float) { checkButtonAnimation(); }, 1.0f, "start_anim");
}

void ShopFreeItem::checkButtonAnimation() {
    auto* buy = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_buy");
    if (!buy)
        return;
    if (CoinManager::shared()->getCount(VirtualItemType::Coins) < kBeatBelowCoins) {
        // The scale is reset first so that a beat restarted in the middle of a pulse or of the
        // scale-back starts from full size.
        buy->setScale(1.0f);
        buy->runBeatAnim(3.0f, -1);
    } else {
        // The beat repeats without end and would fight the scale-back over the button's scale, so
        // it is stopped first.
        buy->stopAllActions();
        buy->runAction(engine::ScaleTo::create(0.3f, 1.0f));
    }
}

void ShopFreeItem::onVirtualItemChanged(VirtualItemType type, float) {
    if (type == VirtualItemType::Coins)
        checkButtonAnimation();
}
