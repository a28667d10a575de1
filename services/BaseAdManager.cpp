/*
 * Turns ad requests and ad callbacks into rewards, listener calls and statistics. For a rewarded
 * video, showRewarded sets the placement and clears the completion flag, the completed callback
 * sets the flag, and the closed callback reads it to choose between paying and reporting failure.
 * Both kinds of ad share one time stamp, which an interval rule can read. The banner and
 * interstitial rules combine remote configuration, the finished-game count, the installed days and
 * a stored mark for players who joined an experiment.
 */
#include "services/BaseAdManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/LoadingLayer.h"
#include "framework/ui/text/Localization.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace zorvan::exp {
namespace {

// Empty pieces are kept: "a,,b" gives three pieces, and an empty text gives one empty piece, so
// callers test for empty text first.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        auto end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

/// The experiment group "days,games"; anything but two integers gives no group.
bool readGroup(const std::string& text, int& days, int& games) {
    if (text.empty())
        return false;
    auto pieces = splitAt(text, ',');
    if (pieces.size() != 2)
        return false;
    days = std::atoi(pieces[0].c_str());
    games = std::atoi(pieces[1].c_str());
    return true;
}

std::string groupText(int days, int games) {
    return std::to_string(days) + "," + std::to_string(games);
}

}  // namespace

BaseAdManager* BaseAdManager::s_sharedInstance = nullptr;

BaseAdManager::BaseAdManager() {
    // Registered while the base part is being built, before the subclass's constructor body has
    // run.
    s_sharedInstance = this;
}

BaseAdManager::~BaseAdManager() {
    // A reset destroys the manager; until the next one exists there is none to hand out.
    if (s_sharedInstance == this)
        s_sharedInstance = nullptr;
}

int BaseAdManager::getInstalledDays() {
    const int first = Settings::getInt(Settings::kFirstLaunchTime, 0);
    if (first == 0)
        return 0;
    const double elapsed = static_cast<double>(engine::Clock::shared()->wallSeconds()) - first;
    // Counts periods of 24 hours, not calendar days: 90000 seconds is 1.04 periods, cut to 1, so
    // the result is 2.
    return static_cast<int>(elapsed / 86400.0) + 1;
}

int BaseAdManager::getUserLoginDays() {
    return Settings::getInt(Settings::kLoginDays, 0);
}

void BaseAdManager::stamp() {
    m_lastAdTime = engine::Clock::shared()->wallSeconds();
}

void BaseAdManager::showBanner() {
    if (!isEnabled() || !isBannerEnabled())
        return;
    // Set only after the rules agree, so a refused banner does not appear when the app returns to
    // the foreground.
    m_bannerWanted = true;
    fenwa::showBanner();
}

void BaseAdManager::hideBanner() {
    m_bannerWanted = false;
    fenwa::hideBanner();
}

// Removes one registration; a listener added twice stays in once, and an unknown one is ignored.
void BaseAdManager::removeAdListener(AdListener* listener) {
    auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

void BaseAdManager::notifyRewardReceived() {
    // The copy is walked because a listener may add or remove listeners in its callback, which
    // would invalidate iterators into the member. One removed midway is still told in this round.
    const auto listeners = m_listeners;
    for (AdListener* listener : listeners) listener->onRewardReceived(m_currentPlacement);
}

void BaseAdManager::notifyRewardFailed() {
    const auto listeners = m_listeners;
    for (AdListener* listener : listeners) listener->onRewardFailed(m_currentPlacement);
}

void BaseAdManager::showLoading(float delay) {
    LoadingLayer::show(delay);
}

void BaseAdManager::dismissLoading() {
    LoadingLayer::dismiss();
}

void BaseAdManager::showRewardAdFailed() {
    // The toast comes with the rest of the framework's widgets; until then the text goes to the log.
    engine::log("[BaseAdManager] %s", L_STR("FENWA_AD_NOT_LOAD").c_str());
}

void BaseAdManager::showRewarded(int placement) {
    // Must be set before the ad is requested: the callbacks carry no placement, so the reward and
    // the notifications use this one.
    m_currentPlacement = placement;
    nlohmann::json params = {{"placement", getUnitName(placement)}};
    Stats::onEvent("Ad_rewarded_video_click", params);
    // Drops a completion left over from an earlier video, which would otherwise pay for this one.
    m_completed = false;
    // A ready video delays the overlay's content by 1.5 seconds; otherwise the content shows
    // without delay.
    showLoading(fenwa::isAdReady(placement) ? 1.5f : 0.0f);
    fenwa::showAd(placement, getUnitName(placement));
}

void BaseAdManager::showInterstitial(int placement) {
    if (!isEnabled() || freqCtrl(placement)) {
        engine::log("[BaseAdManager]: freq ctrl");
        return;
    }
    // The current placement stays as it is, since it belongs to the rewarded videos.
    fenwa::showAd(placement, getUnitName(placement));
}

void BaseAdManager::onRewardAdStarted() {
    dismissLoading();
    stamp();
}

void BaseAdManager::onRewardAdCompleted() {
    // Only noted here; the payment waits for the closed callback.
    m_completed = true;
    stamp();
}

void BaseAdManager::onRewardAdClosed() {
    dismissLoading();
    stamp();
    if (m_completed) {
        sendReward(m_currentPlacement);
        notifyRewardReceived();
        // Once the flag is cleared, a repeated close takes the other branch and pays nothing more.
        m_completed = false;
    } else {
        notifyRewardFailed();
    }
}

// The last ad time is left alone, so a failure does not itself restart the interval.
void BaseAdManager::onRewardAdFailed() {
    dismissLoading();
    notifyRewardFailed();
    showRewardAdFailed();
}

void BaseAdManager::onInterstitialShowing() {
    stamp();
    Stats::onEvent("Ad_total_interstitial_show");
    const auto listeners = m_listeners;
    for (AdListener* listener : listeners) listener->onInterstitialShowing();
}

void BaseAdManager::onInterstitialClosed() {
    stamp();
    const auto listeners = m_listeners;
    for (AdListener* listener : listeners) listener->onInterstitialClosed();
}

bool BaseAdManager::isBannerEnabled() {
    const int n = getFinishedLevelCount();
    if (n < 1)
        return false;
    int days = 0;
    int games = 0;
    if (!readGroup(fenwa::getStringConfig("Banner_AB_test"), days, games))
        return true;
    // The pair "-1,-1" turns the experiment off: even a player who joined it gets the banner.
    const bool valid = !(days == -1 && games == -1);
    const bool joined = Settings::getBool("abTest_banner", false);
    // Joining happens only at exactly one finished game. A player already past it without the mark
    // takes the next branch and gets the banner.
    if (n == 1 && valid && !joined) {
        Settings::set("abTest_banner", true);
        Stats::onEvent("exp_banner_join");
        Stats::setUserProperty("exp_banner", groupText(days, games));
    } else if (!(joined && valid)) {
        return true;
    }
    // With the group "2,5", the banner needs installed day 3 or later and at least 4 finished
    // games, as 4 + 1 >= 5.
    return getInstalledDays() > days && n + 1 >= games;
}

bool BaseAdManager::isFirstInterstitialEnabled(bool forShow) {
    const int n = getFinishedLevelCount();
    // Loading is allowed one game earlier than showing: a threshold of 4 is met at 3 finished
    // games for loading and at 4 for showing.
    auto need = [forShow](int threshold) { return forShow ? threshold : threshold - 1; };
    int days = 0;
    int games = 0;
    if (readGroup(fenwa::getStringConfig("interstitial_abtest_group"), days, games)) {
        const bool valid = !(days == -1 && games == -1);
        const bool joined = Settings::getBool("abTest_interstitial", false);
        bool apply = false;
        // Joining is open up to three finished games; later players without the mark fall through
        // to the default rule below.
        if (n <= 3 && !joined && valid) {
            Settings::set("abTest_interstitial", true);
            Stats::onEvent("exp_interstitial_join");
            Stats::setUserProperty("exp_interstitial", groupText(days, games));
            apply = true;
        } else if (joined && valid) {
            apply = true;
        }
        if (apply) {
            if (getInstalledDays() <= days)
                return false;
            // One game short of the threshold the show is still refused, but the load begins ahead
            // of the next chance.
            if (forShow && n == games - 1)
                fenwa::startLoadInterstitial();
            return n >= need(games);
        }
    }
    const int first = fenwa::getIntConfig("first_interstitial");
    // A setting below 1 means no threshold, so interstitials are allowed from the start.
    if (first < 1)
        return true;
    if (forShow && n == first - 1)
        fenwa::startLoadInterstitial();
    return n >= need(first);
}

void BaseAdManager::checkAndReportVexloAdTest() {
    const std::string value = fenwa::getStringConfig("vexlo_ad_test");
    // The used values are stored in one comma-separated text, so a value containing a comma could
    // not be found again.
    if (value.empty() || value.find(',') != std::string::npos)
        return;
    const std::string stored = Settings::getString("exp_used_vexlo_ad_test");
    // splitAt would turn an empty text into one empty entry, hence the separate case.
    std::vector<std::string> used = stored.empty() ? std::vector<std::string>() : splitAt(stored, ',');
    if (std::find(used.begin(), used.end(), value) != used.end())
        return;
    // After ten values the memory starts over, so a value forgotten this way can be reported
    // again.
    if (used.size() > 9)
        used.clear();
    used.push_back(value);
    std::string list;
    for (const auto& entry : used) list += (list.empty() ? "" : ",") + entry;
    Settings::set("exp_used_vexlo_ad_test", list);
    Stats::onEvent("vexlo_ad_" + value + "_join");
    Stats::setUserProperty("vexlo_ad_test", value);
}

}  // namespace zorvan::exp
