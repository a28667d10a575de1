#pragma once

#include "framework/ui/scenes/DialogBase.h"
#include "services/AdListener.h"

/// Sells rotators: three for 150 coins, or one for a rewarded video (which the ad manager credits). It
/// reports nothing to its opener: the wallet changes, and the scene hears of it as a wallet listener.
/// Shown with zorvan::show<MoreRotateDialog>().
class MoreRotateDialog : public zorvan::DialogBase, public zorvan::exp::AdListener {
public:
    static constexpr int kPrice = 150;
    static constexpr int kRotatorsForCoins = 3;
    static constexpr float kCreditDelay = 1.2f;

    MoreRotateDialog() = default;

    bool init(float delay = 0.0f) override;

    void onEnter() override;
    void onExit() override;
    void onRewardReceived(int placement) override;

protected:
    void makeContent() override;
};
