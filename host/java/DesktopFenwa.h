#pragma once

#include "engine/base/Singleton.h"
#include "host/java/DesktopRemoteConfig.h"

#include <cstdint>
#include <string>

namespace host {

/// The desktop answers of the bridge class "com/vornix/fenwa/Fenwa" and the ads class
/// "com/vornix/ad/FenwaAds", as a phone gives them on first launch: fixed device facts, remote
/// configuration from defaults plus "remote_config.json" in the writable directory, simulated ads that
/// start, complete and close after a short delay, and sign-in that answers through the native callbacks.
/// Delayed answers run on the director's scheduler, so they come at later steps. Main thread.
class DesktopFenwa {
public:
    /// How simulated rewarded videos end.
    enum class RewardOutcome { Complete, CloseEarly, Fail };

    static constexpr const char* kPackage = "com.vornix.fenwa";
    static constexpr const char* kVersion = "1.0.0";
    static constexpr const char* kBuild = "1";
    static constexpr int kBannerHeightPixels = 100;
    /// Seconds from a show request to the ad starting, and from the start to its end.
    static constexpr float kAdStartDelay = 0.5f;
    static constexpr float kAdRunTime = 1.0f;
    static constexpr float kAnswerDelay = 0.3f;

    static DesktopFenwa* shared();

    /// Registers every answer with the Java-call layer and loads the remote configuration file.
    void install();

    DesktopRemoteConfig& remoteConfig() { return m_remoteConfig; }
    void setRewardOutcome(RewardOutcome outcome) { m_rewardOutcome = outcome; }
    [[nodiscard]] bool isBannerShown() const { return m_bannerShown; }
    [[nodiscard]] int getVibrationCount() const { return m_vibrations; }

private:
    friend class engine::Singleton<DesktopFenwa>;

    DesktopFenwa() = default;
    void installDeviceFacts();
    void installPagesAndFiles();
    void installSignInAndAnalytics();
    void installAds();
    void showAd(int placement, const std::string& name);
    void later(const std::string& key, float delay, std::function<void()> answer);

    DesktopRemoteConfig m_remoteConfig;
    RewardOutcome m_rewardOutcome = RewardOutcome::Complete;
    bool m_bannerShown = false;
    int m_vibrations = 0;
};

}  // namespace host
