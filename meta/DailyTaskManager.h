#pragma once

#include "engine/base/Singleton.h"

/// The day's tasks. This is the part the level manager relies on: it is told of every level gained.
/// Main thread only.
class DailyTaskManager {
public:
    /// The manager, created on first use.
    static DailyTaskManager* shared();

    /// A level was gained in the classic game.
    void onLevelUp();

private:
    friend class engine::Singleton<DailyTaskManager>;
    DailyTaskManager() = default;
};
