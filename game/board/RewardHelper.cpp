/*
 * Decides when a coin cell is due by comparing the count with a fresh draw: 4 sets never suffice,
 * 10 always do.
 */
#include "game/board/RewardHelper.h"

#include "engine/base/Random.h"
#include "engine/base/Singleton.h"

RewardHelper* RewardHelper::shared() {
    return engine::Singleton<RewardHelper>::get();
}

bool RewardHelper::isCoinRewardReady() {
    const auto threshold = engine::Random::shared()->uniformInt(5, 10);
    if (m_count < threshold)
        return false;
    m_count = 0;
    return true;
}
