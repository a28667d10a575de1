#include "game/board/RewardHelper.h"

#include "engine/base/Random.h"
#include "engine/base/ResetHooks.h"

RewardHelper* RewardHelper::shared() {
    static RewardHelper* instance = [] {
        auto* created = new RewardHelper();
        engine::registerResetHook([created] { created->resetForTest(); });
        return created;
    }();
    return instance;
}

bool RewardHelper::isCoinRewardReady() {
    const auto threshold = engine::Random::shared()->uniformInt(5, 10);
    if (m_count < threshold)
        return false;
    m_count = 0;
    return true;
}

void RewardHelper::resetForTest() {
    m_count = 0;
    m_coinDialogCount = 0;
}
