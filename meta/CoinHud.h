#pragma once

#include "framework/ui/widgets/FlatButton.h"
#include "meta/CoinManager.h"

/// The coin counter: a button showing the wallet's coin balance, which counts towards a new balance
/// frame by frame while it is in the scene, sparkles when coins arrive and opens the shop when tapped.
/// Coin animations fly to it. The layouts place one of its three styled kinds.
class CoinHud : public zorvan::FlatButton, public CoinListener {
public:
    static constexpr const char* kName = "coinHud";
    /// The key of the per-frame count.
    static constexpr const char* kIncrementsKey = "increments";
    static constexpr const char* kSparkParticle = "particle/hud_spark.plist";

    /// Use `zorvan::make` or `zorvan::create`.
    CoinHud() = default;

    /// The counter named "coinHud" among the running scene's descendants (the incoming scene's during a
    /// transition), or nullptr.
    [[nodiscard]] static CoinHud* findCurrent();

    /// The button without an icon, named "coinHud", showing the coin balance in bold; a tap opens the
    /// shop. False when the button cannot be initialised.
    bool init() override;

    /// Global z order 10 (on top) or 0 for the counter and everything in it.
    void setOnTop(bool onTop);
    /// The counter's answer to arriving coins: a spark at its centre and a short squeeze.
    void showSpark();
    /// The counter's centre in world coordinates (of a visible-size box at it when it has no size), where
    /// collected rewards fly.
    [[nodiscard]] engine::Vec2 getWorldPosition() const;

    /// Listens to the wallet while in the scene; on entering it shows the balance.
    void onEnter() override;
    void onExit() override;
    /// Coins only: counts from the number shown towards the balance, by 1 for a change below 48 and by
    /// a 24th of it otherwise.
    void onVirtualItemChanged(VirtualItemType type, float delay) override;

private:
    /// The centre of the counter in its own space (of the visible size when it has no size).
    [[nodiscard]] engine::Vec2 localCentre() const;
    void openShop();
};

/// The counter of the game scene: icon, large text, taps open the shop.
class GameCoinHud : public CoinHud {
public:
    bool init() override;
};

/// The counter of the shop, on its own background; it takes no taps.
class ShopCoinHud : public CoinHud {
public:
    bool init() override;
};

/// The counter of the dialogs, like the shop's.
class DialogCoinHud : public CoinHud {
public:
    bool init() override;
};
