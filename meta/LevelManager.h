#pragma once

#include "engine/base/Singleton.h"

#include <array>
#include <functional>
#include <vector>

/// Told after every change of the player's experience.
class LevelListener {
public:
    virtual ~LevelListener() = default;
    virtual void onGetExperience() = 0;
};

/// The base experience per level, indexed by level − 1 and clamped to the last entry.
inline constexpr std::array<int, 23> kLevelExpTable = {150, 250, 250, 250, 300, 300, 300, 350, 350, 350, 400, 400,
                                                       400, 450, 450, 450, 500, 500, 500, 550, 550, 550, 600};

/// The score multiplier of a level: the level clamped to 1 … 10.
[[nodiscard]] int getScoreMultiple(int level);
/// The experience a level needs: its multiplier times its table entry (a level below 1 takes the last).
[[nodiscard]] int getLevelUpNeedExp(int level);

/// The player's level and experience within the running classic game. The manager keeps no file: the
/// classic saved game copies the level, the experience and the play-time mark in and out. Main thread.
class LevelManager {
public:
    /// The manager, created on first use at level 1 with no experience. Never fails.
    static LevelManager* shared();

    [[nodiscard]] int getLevel() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    /// Experience gathered towards the next level.
    [[nodiscard]] int getExp() const { return m_exp; }
    void setExp(int exp) { m_exp = exp; }
    /// The classic game's play time (seconds) at the last level-up.
    [[nodiscard]] float getLevelUpPlayTime() const { return m_levelUpPlayTime; }
    void setLevelUpPlayTime(float seconds) { m_levelUpPlayTime = seconds; }

    /// True while a level-up display is showing.
    [[nodiscard]] bool isShowingLevelUp() const { return m_isShowingLevelUp; }
    void setShowingLevelUp(bool showing) { m_isShowingLevelUp = showing; }
    /// Parks one action to run when the level-up display ends; a later assignment replaces it.
    void setAfterLevelUp(std::function<void()> action) { m_afterLevelUp = std::move(action); }

    /// Adds experience (a negative amount is ignored) and, unless a level-up display is showing, runs the
    /// level-up check.
    void addExp(int amount);
    /// The level-up check: the listeners are told, every level the experience reaches is counted (no
    /// display is shown yet), and the chain ends: the showing flag is cleared and the parked action runs once.
    void showLevelUpAnimIfNeeded();

    [[nodiscard]] int getScoreMultiple() const { return ::getScoreMultiple(m_level); }
    [[nodiscard]] int getLevelUpNeedExp(int level) const { return ::getLevelUpNeedExp(level); }
    /// Experience over the level's need, never below 0.01 and not capped above 1.
    [[nodiscard]] float getCurrentProgress() const;

    /// Level 1, no experience, play-time mark 0; then every listener is told.
    void clearLevel();
    void notifyExperience();

    /// Not owned. Removal takes the first occurrence.
    void addListener(LevelListener* listener);
    void removeListener(LevelListener* listener);

private:
    friend class engine::Singleton<LevelManager>;

    LevelManager() = default;

    std::vector<LevelListener*> m_listeners;  // borrowed: each listener removes itself before it dies
    bool m_isShowingLevelUp = false;
    std::function<void()> m_afterLevelUp;
    int m_level = 1;
    int m_exp = 0;
    float m_levelUpPlayTime = 0.0f;
};
