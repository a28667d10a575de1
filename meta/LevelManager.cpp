#include "meta/LevelManager.h"

#include "engine/base/Singleton.h"

#include <algorithm>
#include <limits>

int getScoreMultiple(int level) {
    return level < 1 ? 1 : std::min(level, 10);
}

int getLevelUpNeedExp(int level) {
    // Compared unsigned: a level below 1 wraps to a huge index and so takes the last entry too.
    const auto index = std::min(static_cast<unsigned>(level) - 1u, static_cast<unsigned>(kLevelExpTable.size() - 1));
    return getScoreMultiple(level) * kLevelExpTable[index];
}

LevelManager* LevelManager::shared() {
    return engine::Singleton<LevelManager>::get();
}

float LevelManager::getCurrentProgress() const {
    const double progress = static_cast<double>(m_exp) / getLevelUpNeedExp(m_level);
    return progress < 0.01 ? 0.01f : static_cast<float>(progress);
}

void LevelManager::clearLevel() {
    m_level = 1;
    m_exp = 0;
    m_levelUpPlayTime = 0.0f;
    notifyExperience();
}

void LevelManager::addExp(int amount) {
    if (amount < 0)
        return;
    m_exp = amount > std::numeric_limits<int>::max() - m_exp ? std::numeric_limits<int>::max() : m_exp + amount;
    if (!m_isShowingLevelUp)
        showLevelUpAnimIfNeeded();
}

void LevelManager::showLevelUpAnimIfNeeded() {
    notifyExperience();
    for (int need = getLevelUpNeedExp(m_level); need > 0 && m_exp >= need; need = getLevelUpNeedExp(m_level)) {
        m_exp -= need;
        ++m_level;
    }
    m_isShowingLevelUp = false;
    std::function<void()> action = std::move(m_afterLevelUp);
    m_afterLevelUp = nullptr;
    if (action)
        action();
}

void LevelManager::notifyExperience() {
    // By index: a listener that removes itself while it is told shortens the list without breaking the walk.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->onGetExperience();
}

void LevelManager::addListener(LevelListener* listener) {
    m_listeners.push_back(listener);
}

void LevelManager::removeListener(LevelListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}
