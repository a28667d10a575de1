/*
 * Turns experience into levels and runs what follows each level-up: task progress, the saved
 * count, analytics events, a dialog, then a rating prompt or an ad. addExp starts a chain that
 * takes one level per dialog; each dialog's close callback resumes it until the experience no
 * longer covers the next level. If no dialog can be shown, the remaining levels are applied in one
 * batch. While a dialog is up, m_dialogUp makes further gains wait for its close.
 */
#include "meta/LevelManager.h"

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/classic/StateManager.h"
#include "meta/DailyTaskManager.h"
#include "meta/LevelUpAnimation.h"
#include "online/FeedbackHelper.h"
#include "online/RateUsDialog.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
constexpr int kRatePromptZOrder = 500;
constexpr int kLevelUpInterstitial = 2;

// The sum is made in 64 bits and then clamped, so 2147483000 + 1000 gives 2147483647 instead of
// overflowing.
int saturatingAdd(int a, std::int64_t b) {
    return static_cast<int>(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(), kLimit));
}

/// The numbered level-up events go out for the 1st to the 20th level-up and every 50th up to the 400th.
bool sendsNumberedEvent(std::int64_t before) {
    // `before` is the count ahead of this level-up, so 19 stands for the 20th, 49 for the 50th and
    // 399 for the 400th, the last one sent.
    return before < 20 || (before <= 399 && (before + 1) % 50 == 0);
}

float savedPlayTime() {
    return StateManager::shared()->getSavedData()->duration;
}

}  // namespace

int getScoreMultiple(int level) {
    return level < 1 ? 1 : std::min(level, 10);
}

int getLevelUpNeedExp(int level) {
    // Compared unsigned: a level below 1 wraps to a huge index and so takes the last entry too.
    const auto index = std::min(static_cast<unsigned>(level) - 1u, static_cast<unsigned>(kLevelExpTable.size() - 1));
    // Level 3 needs three times entry 2 of the table. Levels past the table keep its last entry,
    // and the multiple stops growing at 10.
    return getScoreMultiple(level) * kLevelExpTable[index];
}

LevelManager* LevelManager::shared() {
    return engine::Singleton<LevelManager>::get();
}

void LevelManager::setLevel(int level) {
    if (level < 1) {
        engine::log("[LevelManager] a level of %d is taken as 1", level);
        level = 1;
    }
    m_level = level;
}

void LevelManager::setExp(int exp) {
    if (exp < 0) {
        engine::log("[LevelManager] an experience of %d is taken as 0", exp);
        exp = 0;
    }
    m_exp = exp;
}

void LevelManager::setLevelUpPlayTime(float seconds) {
    // The finite check is needed for NaN, which would pass the comparison with 0 and spoil every
    // later duration.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        engine::log("[LevelManager] a level-up play-time mark of %g is taken as 0", static_cast<double>(seconds));
        seconds = 0.0f;
    }
    m_levelUpPlayTime = seconds;
}

float LevelManager::getCurrentProgress() const {
    const double progress = static_cast<double>(m_exp) / getLevelUpNeedExp(m_level);
    // The floor of 0.01 also covers an experience of 0. There is no upper cap: while a dialog
    // holds the chain up, 150 points of a needed 100 give 1.5.
    return progress < 0.01 ? 0.01f : static_cast<float>(progress);
}

void LevelManager::addExp(int amount) {
    if (amount < 0) {
        engine::log("[LevelManager] a gain of %d experience is ignored", amount);
        return;
    }
    m_exp = saturatingAdd(m_exp, amount);
    // The dialog's close runs the check that may show the next level; a check now could open a second
    // dialog above it, or end the chain while it is still up.
    if (m_dialogUp) {
        // Listeners still see the new experience at once; only the level check waits.
        notifyExperience();
        return;
    }
    showLevelUpAnimIfNeeded();
}

// Each pass either ends the chain, leaves it to an open dialog, or applies the rest in a batch and
// loops once more, so that listeners hear the final values and the parked action runs.
void LevelManager::showLevelUpAnimIfNeeded() {
    for (;;) {
        notifyExperience();
        const int need = getLevelUpNeedExp(m_level);
        // At the highest level the chain ends however much experience is left; otherwise it would
        // never stop.
        if (m_exp < need || m_level >= kLimit) {
            m_isShowingLevelUp = false;
            if (m_afterLevelUp) {
                // The action is moved out and the member cleared before the call, so an action
                // that parks a new one or starts another chain does not have its work wiped or run
                // twice.
                const std::function<void()> parked = std::move(m_afterLevelUp);
                m_afterLevelUp = nullptr;
                parked();
            }
            return;
        }
        if (levelUp(need))
            return;
        // Without a dialog to wait for, the chain still ends: the rest of it is applied now, whatever the
        // experience (one level at a time, a gain of two billion points took minutes of file writes).
        applyDueLevelsAtOnce();
    }
}

// Works on 64-bit copies and writes the members back at the end, so the tasks, the settings and
// the duration event each get one update for the whole batch.
void LevelManager::applyDueLevelsAtOnce() {
    std::int64_t level = m_level;
    std::int64_t exp = m_exp;
    std::int64_t gained = 0;
    // The needs change only up to the table's last row; from there on one division counts the levels.
    while (level < kLimit) {
        const int need = getLevelUpNeedExp(static_cast<int>(level));
        if (exp < need)
            break;
        // The division needs a constant price from here on. That holds while the table has at
        // least 10 rows, because the score multiple still grows up to level 10.
        if (level >= static_cast<std::int64_t>(kLevelExpTable.size())) {
            // With a need of 1000 and 3500 points this gives 3 levels and leaves 500. The second
            // bound keeps the level within 32 bits.
            const std::int64_t levels = std::min(exp / need, kLimit - level);
            level += levels;
            exp -= levels * need;
            gained += levels;
            break;
        }
        ++level;
        exp -= need;
        ++gained;
    }
    if (gained == 0)
        return;
    DailyTaskManager::shared()->onLevelUp(static_cast<int>(gained));
    m_level = static_cast<int>(level);
    m_exp = static_cast<int>(exp);

    const std::int64_t before = Settings::getInt(Settings::kLevelUpCount, 0);
    const std::int64_t after = std::min(before + gained, kLimit);
    Settings::set(Settings::kLevelUpCount, static_cast<int>(after));
    // Only the first 400 level-ups ever have numbered events, so this loop stays short.
    for (std::int64_t n = std::max<std::int64_t>(before, 0); n < std::min<std::int64_t>(after, 400); ++n) {
        if (sendsNumberedEvent(n))
            Stats::onEvent(zorvan::to_string("level_up_clear_%lld", static_cast<long long>(n + 1)));
    }
    const float playTime = savedPlayTime();
    Stats::onEvent("level_up_clear",
                   {{"duration", static_cast<double>(playTime) - m_levelUpPlayTime}, {"clear", m_level}});
    m_levelUpPlayTime = playTime;
}

// Takes a single level and returns whether a dialog is now open to carry the chain on. The caller
// must have checked that m_exp covers `need`, or the experience would turn negative.
bool LevelManager::levelUp(int need) {
    DailyTaskManager::shared()->onLevelUp();
    m_level = saturatingAdd(m_level, 1);
    m_exp -= need;

    const std::int64_t before = Settings::getInt(Settings::kLevelUpCount, 0);
    Settings::set(Settings::kLevelUpCount, static_cast<int>(std::min(before + 1, kLimit)));
    if (sendsNumberedEvent(before))
        Stats::onEvent(zorvan::to_string("level_up_clear_%lld", static_cast<long long>(before + 1)));

    m_isShowingLevelUp = true;
    LevelUpAnimation* dialog = zorvan::show<LevelUpAnimation>();
    if (dialog) {
        // Set only when a dialog exists, since nothing but its close callback clears the flag;
        // otherwise addExp would go on deferring its check.
        m_dialogUp = true;
        dialog->setCallback([](int) { LevelManager::shared()->onLevelUpDialogClosed(); });
    }
    const float playTime = savedPlayTime();
    Stats::onEvent("level_up_clear",
                   {{"duration", static_cast<double>(playTime) - m_levelUpPlayTime}, {"clear", m_level}});
    // The next duration is measured from this mark: level-ups at 100 s and 160 s of saved play
    // time report 60 for the second.
    m_levelUpPlayTime = playTime;
    return dialog != nullptr;
}

void LevelManager::onLevelUpDialogClosed() {
    // Cleared first, so that experience gained from here on is checked at once. The rating prompt
    // takes precedence over the ad, and the chain goes on without waiting for either.
    m_dialogUp = false;
    if (canShowRate())
        showRatePrompt();
    else if (canShowAd())
        AdManager::shared()->showInterstitial(kLevelUpInterstitial);
    showLevelUpAnimIfNeeded();
}

void LevelManager::showRatePrompt() {
    engine::Scene* scene = zorvan::getDialogTargetScene();
    if (!scene)
        return;
    auto* prompt = zorvan::create<zorvan::RateUsDialog>(FeedbackHelper::shared());
    if (!prompt)
        return;
    // Only result 0 is remembered, and it stops later prompts; after another result canShowRate
    // can still allow one.
    prompt->setCallback([](int result) {
        if (result == 0)
            Settings::set(Settings::kRateUsClicked, true);
    });
    scene->addChild(prompt, kRatePromptZOrder);
}

bool LevelManager::canShowRate() const {
    // The count must match exactly: with a setting of 3, a batch that jumps from 2 to 5 passes the
    // prompt by.
    return fenwa::getIntConfig("level_rate_show") == Settings::getInt(Settings::kLevelUpCount, 0) &&
           !Settings::getBool(Settings::kRateUsClicked, false);
}

bool LevelManager::canShowAd() const {
    // Unlike the rating check this is a threshold: with a setting of 5, every dialog closed from
    // the 5th level-up on qualifies.
    return Settings::getInt(Settings::kLevelUpCount, 0) >= fenwa::getIntConfig("level_inter_control");
}

// The level-up count in the settings is kept, so numbered events and the rating and ad checks
// continue from the old count.
void LevelManager::clearLevel() {
    m_level = 1;
    m_exp = 0;
    m_levelUpPlayTime = 0.0f;
    notifyExperience();
}

void LevelManager::notifyExperience() {
    m_listeners.notify([](LevelListener* listener) { listener->onGetExperience(); });
}

void LevelManager::addListener(LevelListener* listener) {
    m_listeners.add(listener);
}

void LevelManager::removeListener(LevelListener* listener) {
    m_listeners.remove(listener);
}
