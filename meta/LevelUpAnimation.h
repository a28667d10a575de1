#pragma once

#include "framework/ui/scenes/DialogBase.h"
#include "services/AdListener.h"

#include <string>

namespace engine {
class Label;
}

class LevelUpButton;

/// The big outlined texts of the level-up dialogs: the app's bold font file where the language uses the
/// font files, else the bold system font; light blue with a black outline of 6. Added to the parent.
engine::Label* makeLevelLabel(engine::Node* parent, const std::string& text, float size);

/// The celebration of a new classic level: the level and the new multiplier, 5 coins on "claim" or 70
/// after a rewarded video on "bonus", and on closing a wave of light over the classic board. Its result
/// (0 after claim, 1 after the video) reaches the opener 1.1 s after the exit begins, or as the dialog
/// leaves the stage when that comes first; only the first outcome counts. Opened by the level manager
/// with zorvan::show<LevelUpAnimation>().
class LevelUpAnimation : public zorvan::DialogBase, public zorvan::exp::AdListener {
public:
    static constexpr int kVideoPlacement = 7;
    static constexpr int kClaimCoins = 5;
    static constexpr int kBonusCoins = 70;
    static constexpr int kBonusMultiple = 14;

    LevelUpAnimation() = default;

    /// Placement 7 while the dialog is not yet closing: the 70-coin reveal, result 1, dismiss.
    void onRewardReceived(int placement) override;

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] bool isBonusTaken() const { return m_bonusTaken; }
    [[nodiscard]] int getResult() const { return m_result; }
    [[nodiscard]] LevelUpButton* getBonusButton() const { return m_bonusButton; }

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

private:
    /// The light over every cell of the classic board, from the centre outwards; nothing without the
    /// classic scene.
    void showBoardWave();
    /// Hands the result to the opener, once.
    void report();

    bool m_bonusTaken = false;
    int m_result = 0;
    bool m_reported = false;
    LevelUpButton* m_bonusButton = nullptr;  // borrowed: a child of the content
};
