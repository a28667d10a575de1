#pragma once

#include "framework/ui/scenes/DialogBase.h"
#include "services/AdListener.h"

class LevelUpButton;

/// The reward of spin coins collected on the classic board: a small coin reward, offered twentyfold for a
/// rewarded video, and the spin coin that flies to the prize-wheel button "btn_spin" on closing and is
/// credited there (the balance never passes 10). The coins are not credited here: the result (the coins
/// won) goes to the opener, which shows the coin reveal. Neither the back key nor a touch outside closes
/// it. Made with zorvan::create and added by its opener.
class CoinCollectDialog : public zorvan::DialogBase, public zorvan::exp::AdListener {
public:
    static constexpr const char* kName = "Coin_Collect_Dialog";
    static constexpr int kVideoPlacement = 25;
    static constexpr int kMaxSpinCoins = 10;

    CoinCollectDialog() = default;

    /// Keeps the reward and the spin coins, then builds the dialog with no entry delay.
    bool init(int coinReward, int spinCoins);
    using DialogBase::init;

    /// The dialog named "Coin_Collect_Dialog" on the running scene, or nullptr.
    [[nodiscard]] static CoinCollectDialog* getCurrent();

    /// Reports the reward times the multiplier, flies the spin coin and closes, as a watched video does.
    void collectCoins();
    /// Moves the picture "coin" to the running scene and flies it to "btn_spin", which credits the spin
    /// coins on arrival (or when the picture leaves the stage first). Nothing without either node.
    void showCollectSpinCoinAnim();
    /// Placement 25 while the dialog is up and not yet closing: as collectCoins(). Others are ignored.
    void onRewardReceived(int placement) override;

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] int getCoinReward() const { return m_coinReward; }
    [[nodiscard]] int getSpinCoins() const { return m_spinCoins; }
    [[nodiscard]] LevelUpButton* getBonusButton() const { return m_bonusButton; }

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

private:
    /// Reports `coins`, flies the spin coin and closes; only the first outcome counts.
    void close(int coins);

    int m_coinReward = 4;
    int m_spinCoins = 1;
    int m_multiplier = 20;
    LevelUpButton* m_bonusButton = nullptr;  // borrowed: a child of the content
};
