#pragma once

#include "engine/base/Ref.h"
#include "framework/ui/scenes/DialogBase.h"
#include "meta/CoinHud.h"
#include "meta/CoinManager.h"

#include <functional>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// One prize of a wheel in the middle of the screen, with its light, flowers and amount; closed by a tap or
/// after 1.5 s, when the icon flies to the coin counter (a temporary one when the screen has none) and the
/// prize is credited 0.54 s into the exit. It reports 0 once, as it starts to close, and credits once: also
/// when it leaves the stage before its credit step. Opened with zorvan::show<RewardCollectDialog>(reward)
/// at z 500; the opener sets its callback.
class RewardCollectDialog : public zorvan::DialogBase {
public:
    static constexpr float kShowSeconds = 1.5f;
    static constexpr float kCreditDelay = 0.54f;
    static constexpr float kReleaseDelay = 1.1f;

    /// Keeps the reward, then the dialog base's init without delay.
    bool init(const RewardItem& reward);

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] const RewardItem& getReward() const { return m_reward; }
    [[nodiscard]] engine::Sprite* getIcon() const { return m_icon; }
    [[nodiscard]] CoinHud* getCounter() const { return m_counter.get(); }
    [[nodiscard]] bool hasOwnCounter() const { return m_ownCounter; }

protected:
    void makeContent() override;
    void showExitAnimation() override;

private:
    /// The close of the timer and of the tap: the amount and the light go, 0 is reported, the dialog closes.
    void close();
    /// The temporary counter at the corner where rewards fly when no counter is on screen.
    void bringOwnCounter();
    void releaseCounter();

    RewardItem m_reward;
    engine::Sprite* m_icon = nullptr;        // in the content
    engine::Sprite* m_light = nullptr;       // in the content
    engine::Label* m_amountLabel = nullptr;  // in the content
    engine::RefPtr<CoinHud> m_counter;       // the counter the icon flies to; may have left the scene
    bool m_ownCounter = false;
    std::function<void()> m_credit;  // pays the reward the first time; the dialog's exit calls it too
};
