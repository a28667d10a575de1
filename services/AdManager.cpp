/*
 * Supplies the game's side of the ad flow: names, payouts, the finished-game count and the rule
 * that holds interstitials back. The base class calls these overrides while it shows ads and
 * handles their callbacks. Leaving and re-entering the app hides and restores the banner without
 * touching the flag that says it is wanted.
 */
#include "services/AdManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Singleton.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "meta/CoinAnimation.h"
#include "meta/CoinManager.h"

#include <map>

namespace {

// The numbers have gaps: 6 and 24 have no row. The table lives as long as the program, so
// getUnitName can return references into it.
const std::map<int, std::string>& placementNames() {
    static const std::map<int, std::string> names = {
        {0, "game_enter"},       {1, "game_done"},           {2, "game_level_up"},
        {3, "drop_level_up"},    {4, "drop_game_replay"},    {5, "drop_game_done"},
        {7, "level_up_coins"},   {8, "drop_level_up_coins"}, {9, "revive"},
        {10, "lucky_spin"},      {11, "coin_shortage"},      {12, "game_coin"},
        {13, "game_gift_coin"},  {14, "rv_game_add_rotate"}, {15, "add_rotate"},
        {16, "add_exchange"},    {17, "game_gift_dialog"},   {18, "daily_task_skip"},
        {19, "daily_task_gift"}, {20, "done_gift_box"},      {21, "shop_video"},
        {22, "tangram_coin"},    {23, "big_finish"},         {25, "coin_collect"},
        {26, "game_spin_rv"},
    };
    return names;
}

const char* intervalKey(int placement) {
    switch (placement) {
        case 0:
            return "enter_ad_interval";
        case 1:
            return "done_ad_interval";
        default:
            return nullptr;
    }
}

}  // namespace

AdManager* AdManager::shared() {
    return engine::Singleton<AdManager>::get();
}

AdManager::AdManager() {
    // Starts the interval at creation; a last ad time left at 0 would let the first interval count
    // as long past.
    stamp();
}

const std::string& AdManager::getUnitName(int placement) {
    static const std::string none;
    auto found = placementNames().find(placement);
    return found == placementNames().end() ? none : found->second;
}

void AdManager::sendReward(int placement) {
    // Paid before any listener hears of the reward. The coin videos pay through the reveal, which credits the
    // coins when they reach the counter; the extra-rotations video pays its rotator for the flying one.
    if (placement == kAddRotatePlacement)
        CoinManager::shared()->add(VirtualItemType::Rotate, 1, 1.2f);
    else if (placement == kCoinShortagePlacement || placement == kGameCoinPlacement || placement == kShopVideoPlacement)
        (void)CoinAnimation::show(kVideoCoins, true, false, 0.0f, 0.0f);
}

int AdManager::getFinishedLevelCount() {
    return Settings::getInt(Settings::kFinishCount, 0);
}

bool AdManager::freqCtrl(int placement) {
    // This rule comes first, so an interval of 0 cannot let an ad through too early.
    if (!isFirstInterstitialEnabled(true))
        return true;
    const char* key = intervalKey(placement);
    if (!key)
        return false;
    const int interval = fenwa::getIntConfig(key);
    if (interval < 0)
        return true;
    if (interval == 0)
        return false;
    // With an interval of 60 and the last ad 45 seconds ago, 45 < 60 holds the ad back; at exactly
    // 60 it may show.
    const std::int64_t elapsed = engine::Clock::shared()->wallSeconds() - getLastAdTime();
    return elapsed < interval;
}

void AdManager::onBackground() {
    m_inBackground = true;
    // Only the Java side's banner goes: the wish to show it survives, so the return brings it back.
    fenwa::hideBanner();
}

void AdManager::onForeground() {
    m_inBackground = false;
    // Inside the class this calls the inherited member, not the free function of the same name.
    if (isBannerShowing())
        fenwa::showBanner();
}

float getBannerAdHeight() {
    AdManager* manager = AdManager::shared();
    // Asking has a side effect: isBannerEnabled may join the player to the banner experiment.
    if (!manager->isEnabled() || !manager->isBannerEnabled())
        return 0.0f;
    return fenwa::getBannerHeight();
}

bool isBannerOnTop() {
    return false;
}

bool isBannerShowing() {
    return AdManager::shared()->isBannerShowing();
}
