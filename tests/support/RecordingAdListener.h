#pragma once

#include "services/AdListener.h"

#include <string>
#include <vector>

namespace testing_support {

/// Writes what the ad manager tells it as "received N", "failed N", "showing" and "closed".
struct RecordingAdListener : zorvan::exp::AdListener {
    std::vector<std::string> heard;
    void onRewardReceived(int placement) override { heard.push_back("received " + std::to_string(placement)); }
    void onRewardFailed(int placement) override { heard.push_back("failed " + std::to_string(placement)); }
    void onInterstitialShowing() override { heard.push_back("showing"); }
    void onInterstitialClosed() override { heard.push_back("closed"); }
};

}  // namespace testing_support
