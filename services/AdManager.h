#pragma once

#include "engine/base/Singleton.h"
#include "services/BaseAdManager.h"

#include <string>

/// The game's ad manager: names the placements (0 to 5 interstitials, above 5 rewarded videos) and
/// counts the player's progress as finished classic games.
class AdManager : public zorvan::exp::BaseAdManager {
public:
    /// The rewarded videos of the revive offer and of the extra-rotations dialog.
    static constexpr int kRevivePlacement = 9;
    static constexpr int kAddRotatePlacement = 15;
    /// The rewarded videos whose 50 coins the manager pays itself, through the coin reveal.
    static constexpr int kCoinShortagePlacement = 11;
    static constexpr int kGameCoinPlacement = 12;
    static constexpr int kShopVideoPlacement = 21;
    static constexpr int kVideoCoins = 50;

    /// The one manager, created on first use.
    static AdManager* shared();

    /// The placement's name; a number without a row gives an empty name.
    const std::string& getUnitName(int placement) override;
    /// The rewards the manager grants itself come with the wallet; other placements' listeners grant theirs.
    void sendReward(int placement) override;
    /// The preference "finish_count".
    int getFinishedLevelCount() override;
    /// The first-interstitial rule, then the placement's remote interval in seconds since the last ad of any
    /// kind ("enter_ad_interval" for the game's entry, "done_ad_interval" for its end): below 0 never, 0
    /// always. The other placements are held back by the first rule only, for now.
    bool freqCtrl(int placement) override;

    /// The app left the screen: the banner is hidden, and stays wanted.
    void onBackground();
    /// The app is back: the banner shows again when it was wanted.
    void onForeground();
    [[nodiscard]] bool isInBackground() const { return m_inBackground; }

private:
    friend class engine::Singleton<AdManager>;

    AdManager();

    bool m_inBackground = false;
};

/// The banner's height in design units, 0 when ads or the banner are off.
float getBannerAdHeight();
/// The banner sits at the bottom edge.
bool isBannerOnTop();
/// Whether the game wants the banner on screen (the ad manager's flag).
bool isBannerShowing();
