#pragma once

#include "framework/ui/widgets/ZorvanProgressTimer.h"
#include "meta/LevelManager.h"

namespace engine {
class Label;
}

/// The level bar of the classic scene: the experience towards the next level as a bar filling from the
/// left, with the level's text on it. It listens to the level manager for its whole life.
class LevelProgress : public zorvan::ZorvanProgressTimer, public LevelListener {
public:
    /// Registers with `LevelManager::shared()`; use `zorvan::make` or `zorvan::create`.
    LevelProgress();
    /// Unregisters from the level manager.
    ~LevelProgress() override;

    /// Builds the bar around "level/lv_bar_progress.png" at the current progress. False when the picture
    /// cannot be made or the progress timer cannot take it.
    bool init() override;

    void onGetExperience() override;
    void updateLabel(int level, int multiple);

    [[nodiscard]] engine::Label* getLevelLabel() const { return m_levelLabel; }

private:
    engine::Label* m_levelLabel = nullptr;  // borrowed: a child of the bar
    int m_shownLevel = 1;
    int m_shownMultiple = 1;
};
