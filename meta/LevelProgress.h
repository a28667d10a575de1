#pragma once

#include "framework/ui/widgets/ZorvanProgressTimer.h"
#include "meta/LevelManager.h"

namespace engine {
class Label;
}

namespace zorvan {
class FlatButton;
}

/// The level bar of the classic scene: the experience towards the next level as a bar filling from the
/// left, the level's text on it and the multiplier badge ("x3") at its right end, whose tap explains the
/// multiplier in a short toast. It listens to the level manager for its whole life.
class LevelProgress : public zorvan::ZorvanProgressTimer, public LevelListener {
public:
    /// Seconds the bar takes to fill from empty to full.
    static constexpr float kFillSeconds = 0.8f;
    static constexpr int kToastZOrder = 500;

    /// Registers with `LevelManager::shared()`; use `zorvan::make` or `zorvan::create`.
    LevelProgress();
    /// Unregisters from the level manager.
    ~LevelProgress() override;

    /// Builds the bar around "level/lv_bar_progress.png" at the current progress. False when the picture
    /// cannot be made or the progress timer cannot take it.
    bool init() override;

    /// Moves the bar to the new progress (from empty after a level-up), updates the texts and pulses the
    /// badge when the multiplier changed.
    void onGetExperience() override;
    /// The level text on the bar and the badge's "x<multiple>", the badge sized to its text.
    void updateLabel(int level, int multiple);
    /// The badge's pulse: a wait of 0.8 s, then up to 1.4 and back.
    void showMultipleAnimation();
    /// The explanation of the multiplier on the classic scene; nothing while one is shown.
    void showHelpToast();

    [[nodiscard]] engine::Label* getLevelLabel() const { return m_levelLabel; }
    [[nodiscard]] zorvan::FlatButton* getMultipleButton() const { return m_multipleButton; }
    [[nodiscard]] engine::Node* getHelpToast() const { return m_helpToast.get(); }

private:
    engine::Label* m_levelLabel = nullptr;           // borrowed: a child of the bar
    zorvan::FlatButton* m_multipleButton = nullptr;  // borrowed: a child of the bar
    engine::RefPtr<engine::Node> m_helpToast;        // while shown; its scene may go first
    int m_shownLevel = 1;
    int m_shownMultiple = 1;
};
