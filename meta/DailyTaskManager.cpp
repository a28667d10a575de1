#include "meta/DailyTaskManager.h"

DailyTaskManager* DailyTaskManager::shared() {
    return engine::Singleton<DailyTaskManager>::get();
}

void DailyTaskManager::onLevelUp() {}
