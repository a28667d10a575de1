#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The reward of spin coins collected on the classic board; its result is the coins to pay. It has no
/// content yet, so it cannot be made: its opener pays the blocks as it does without the dialog.
class CoinCollectDialog : public zorvan::DialogBase {
public:
    CoinCollectDialog() = default;

    /// False until the dialog has its content.
    bool init(int coinReward, int spinCoins);
    using DialogBase::init;
};
