#pragma once

#include "engine/ui/Widget.h"
#include "framework/ui/scenes/DialogBase.h"
#include "meta/CoinManager.h"

namespace engine {
class ListView;
}

/// The free-coins shop: a list of offers nearly as high as the screen, whose one row pays 50 coins for a
/// rewarded video. It opens without an entrance, hides the banner while it is up, closes with its back
/// button or the back key and is gone at once. Opened with zorvan::show<ShopDialog>().
class ShopDialog : public zorvan::DialogBase {
public:
    static constexpr float kListWidth = 726.0f;

    ShopDialog() = default;

    /// The list under the header: as high as the safe area less the banner at the top less 100.
    void initListView();
    /// Empties the list and adds one free-coins row.
    void reloadListView();
    [[nodiscard]] engine::ListView* getListView() const { return m_list; }

    /// After the base: a showing banner is remembered and hidden; then "Shop_show".
    void onEnter() override;
    /// A banner hidden on entering comes back while ads are on; then the base.
    void onExit() override;

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

private:
    engine::ListView* m_list = nullptr;  // borrowed: a child of the content
    bool m_bannerWasShown = false;
};

/// A row of the shop: builds its content in makeContent() and takes the content's size.
class ShopItemBase : public engine::Widget {
public:
    /// The widget, its content built and centred in it; false when either fails.
    bool init() override;

protected:
    /// Builds m_content; a row without content fails its init.
    virtual void makeContent() = 0;

    engine::Node* m_content = nullptr;  // a child once built
};

/// The free-coins row: "btn_buy" asks for the shop's rewarded video (the ad manager pays the 50 coins);
/// the button beats while the player has 49 coins or fewer. It listens to the wallet for its whole life.
class ShopFreeItem : public ShopItemBase, public CoinListener {
public:
    static constexpr int kRewardCoins = 50;
    static constexpr int kBeatBelowCoins = 50;

    ShopFreeItem();
    ~ShopFreeItem() override;

    /// Beats "btn_buy" (pause 3 s, for ever) at 49 coins or fewer; otherwise stops it and scales it back
    /// to 1 over 0.3 s.
    void checkButtonAnimation();
    void onVirtualItemChanged(VirtualItemType type, float delay) override;

protected:
    void makeContent() override;
};
