#pragma once

namespace zorvan::exp {

/// Told about rewarded videos and interstitials. Screens register in onEnter and remove themselves in onExit.
class AdListener {
public:
    virtual void onRewardReceived(int placement) = 0;
    virtual void onRewardFailed(int /*placement*/) {}
    virtual void onInterstitialShowing() {}
    virtual void onInterstitialClosed() {}

protected:
    ~AdListener() = default;
};

}  // namespace zorvan::exp
