#pragma once

#include "services/AdListener.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvan::exp {

/// The framework's ad manager: turns the Java ad class's progress callbacks into rewards and listener
/// notifications and runs the experiments that move the first banner and interstitial later. The game's
/// subclass names the placements, grants rewards and supplies the interval rule. Main thread only.
class BaseAdManager {
public:
    /// The one manager (the game's AdManager), or nullptr before it exists.
    static BaseAdManager* getInstance() { return s_sharedInstance; }

    /// Whole days since the first launch ("firstLT") plus one; 0 before the first launch is known.
    static int getInstalledDays();

    virtual bool isEnabled() { return true; }
    virtual bool isBannerEnabled();
    virtual bool isLoadInterstitialAdEnabled() { return isFirstInterstitialEnabled(false); }
    virtual int getUserLoginDays();

    virtual void onRewardAdStarted();
    virtual void onRewardAdShowing() {}
    virtual void onRewardAdCompleted();
    virtual void onRewardAdClosed();
    virtual void onRewardAdFailed();
    virtual void onInterstitialShowing();
    virtual void onInterstitialClosed();
    virtual void onBannerDisplayed() {}
    virtual void onFirebaseRemoteConfigFetched() { checkAndReportVexloAdTest(); }

    /// Rewarded video: remembers the placement, reports the click and asks the Java side to show it.
    virtual void showRewarded(int placement);
    /// Interstitial: refused with the log line "[BaseAdManager]: freq ctrl" while ads are off or the game's
    /// interval rule holds it back; otherwise the Java side is asked to show it.
    virtual void showInterstitial(int placement);

    /// Asks for the banner: only when ads and the banner rules allow it is it wanted and shown.
    void showBanner();
    /// The banner is no longer wanted and is hidden, whatever the rules say.
    void hideBanner();
    /// Whether the game wants the banner on screen.
    [[nodiscard]] bool isBannerShowing() const { return m_bannerWanted; }

    /// Listeners are not owned and are told in registration order.
    void addAdListener(AdListener* listener) { m_listeners.push_back(listener); }
    void removeAdListener(AdListener* listener);

    [[nodiscard]] std::int64_t getLastAdTime() const { return m_lastAdTime; }
    [[nodiscard]] int getCurrentPlacement() const { return m_currentPlacement; }

    virtual const std::string& getUnitName(int placement) = 0;
    virtual void sendReward(int placement) = 0;
    virtual int getFinishedLevelCount() = 0;
    /// True when no interstitial of the placement may be shown now.
    virtual bool freqCtrl(int placement) = 0;

protected:
    BaseAdManager();
    virtual ~BaseAdManager();

    virtual bool isFirstInterstitialEnabled(bool forShow);
    virtual void checkAndReportVexloAdTest();
    /// The loading overlay on the running scene (the incoming one during a transition), its content after
    /// `delay` seconds; dismissLoading fades it out.
    virtual void showLoading(float delay);
    virtual void dismissLoading();
    /// Tells the player that no video could be shown ("FENWA_AD_NOT_LOAD").
    virtual void showRewardAdFailed();

    void stamp();
    void notifyRewardReceived();
    void notifyRewardFailed();

    std::int64_t m_lastAdTime = 0;
    int m_currentPlacement = 0;
    bool m_completed = false;
    bool m_bannerWanted = false;
    std::vector<AdListener*> m_listeners;  // not owned

private:
    static BaseAdManager* s_sharedInstance;
};

}  // namespace zorvan::exp
