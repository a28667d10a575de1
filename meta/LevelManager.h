#pragma once

#include "engine/base/Singleton.h"
#include "framework/core/ListenerList.h"

#include <array>
#include <functional>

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

/// The player's level and experience within the running classic game, and the level-up flow: one level
/// per check, each shown by the level-up dialog, whose close offers the rate-us prompt or an interstitial
/// and checks again, so chained level-ups follow one another. The manager keeps no file: the classic
/// saved game copies the level, the experience and the play-time mark in and out through the setters,
/// which keep bad saved values out. Main thread.
class LevelManager {
public:
    /// The manager, created on first use at level 1 with no experience. Never fails.
    static LevelManager* shared();

    [[nodiscard]] int getLevel() const { return m_level; }
    /// A level below 1 is taken as 1 (logged).
    void setLevel(int level);
    /// Experience gathered towards the next level.
    [[nodiscard]] int getExp() const { return m_exp; }
    /// Experience below 0 is taken as 0 (logged).
    void setExp(int exp);
    /// The classic game's play time (seconds) at the last level-up.
    [[nodiscard]] float getLevelUpPlayTime() const { return m_levelUpPlayTime; }
    /// A mark that is negative or not finite is taken as 0 (logged).
    void setLevelUpPlayTime(float seconds);

    /// True from a level-up until a later check finds none left.
    [[nodiscard]] bool isShowingLevelUp() const { return m_isShowingLevelUp; }
    void setShowingLevelUp(bool showing) { m_isShowingLevelUp = showing; }
    /// Parks one action to run once, after the last level-up of a chain; a later assignment replaces it.
    void setAfterLevelUp(std::function<void()> action) { m_afterLevelUp = std::move(action); }
    /// True while a level-up dialog of this manager is up (from its showing to its result).
    [[nodiscard]] bool isLevelUpDialogUp() const { return m_dialogUp; }

    /// Adds experience (stopping at 2147483647) and checks for a level-up; while a level-up dialog is up
    /// only the listeners are told, and the dialog's close does the check. A negative amount is ignored.
    void addExp(int amount);
    /// The level-up check: the listeners, then either the end of a chain (flag cleared, parked action run)
    /// or one level up with its events and its dialog. When no dialog can be shown the level-up still
    /// counts and the check repeats at once.
    void showLevelUpAnimIfNeeded();

    [[nodiscard]] int getScoreMultiple() const { return ::getScoreMultiple(m_level); }
    [[nodiscard]] int getLevelUpNeedExp(int level) const { return ::getLevelUpNeedExp(level); }
    /// Experience over the level's need, never below 0.01 and not capped above 1.
    [[nodiscard]] float getCurrentProgress() const;

    /// Level 1, no experience, play-time mark 0; then every listener is told.
    void clearLevel();
    void notifyExperience();

    /// The remote "level_rate_show" equals the level-ups so far and the player has not rated yet.
    [[nodiscard]] bool canShowRate() const;
    /// The level-ups so far reach the remote "level_inter_control".
    [[nodiscard]] bool canShowAd() const;

    /// Not owned. Removal takes the first occurrence. Listeners may add and remove listeners while they
    /// are told.
    void addListener(LevelListener* listener);
    void removeListener(LevelListener* listener);

private:
    friend class engine::Singleton<LevelManager>;

    LevelManager() = default;
    /// One level up with its counters and events; shows the dialog and says whether one is up.
    bool levelUp(int need);
    /// Every level-up the experience still covers, in one step, when no dialog could be shown to pace them:
    /// each is counted (the daily tasks, "level_up_count", the numbered events) and one "level_up_clear"
    /// reports the level reached, so a huge gain costs the same as a small one.
    void applyDueLevelsAtOnce();
    /// The level-up dialog's result: the prompt or the interstitial, then the next check.
    void onLevelUpDialogClosed();
    void showRatePrompt();

    zorvan::ListenerList<LevelListener> m_listeners;
    bool m_isShowingLevelUp = false;
    std::function<void()> m_afterLevelUp;
    int m_level = 1;
    int m_exp = 0;
    float m_levelUpPlayTime = 0.0f;
    bool m_dialogUp = false;
};
