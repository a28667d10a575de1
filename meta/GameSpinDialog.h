#pragma once

#include "meta/TurntableDialog.h"

/// The prize wheel of the classic game, opened at 10 spin coins: the first spin is paid with the spin coins
/// (all of them are cleared), a second one by a video; the second reward's report closes the wheel.
/// Shown with zorvan::show<GameSpinDialog>() at z 500; it reports nothing.
class GameSpinDialog : public TurntableDialog {
public:
    static constexpr const char* kLayout = "layout/game/spin_dialog.xml";
    static constexpr const char* kName = "game_spin_dialog";
    static constexpr int kVideoPlacement = 26;
    static constexpr float kRtlNumberOffset = 125.0f;

    GameSpinDialog() = default;

    /// Placement 26 spins the idle wheel again.
    void onRewardReceived(int placement) override;
    void stopLottery() override;
    void initRewards() override;
    void randomAnswer() override;

    /// From the first spin on, the video button takes the coin button's place.
    void updateStatus();
    /// The prize wheel named "game_spin_dialog" in the running scene, or nullptr.
    [[nodiscard]] static GameSpinDialog* getCurrent();
    /// The prize wheel's weights, one per segment.
    static const std::vector<int>& weights();

protected:
    void makeContent() override;
};
