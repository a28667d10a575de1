#pragma once

#include "engine/base/Singleton.h"

/// Counts dealt piece sets to decide which dealt block becomes a coin cell, and holds the game scene's
/// coin-dialog counter (saved as "rwcn"). Main thread only.
class RewardHelper {
public:
    /// The one instance, created on first use and never destroyed.
    static RewardHelper* shared();

    /// One more set dealt.
    void increaseGenerate() { ++m_count; }
    /// Draws t in [5, 10] from the shared random engine; when the count has reached t it restarts at 0 and
    /// the answer is true.
    bool isCoinRewardReady();
    [[nodiscard]] bool isAdRewardReady() const { return false; }

    [[nodiscard]] int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }
    [[nodiscard]] int getCoinDialogCount() const { return m_coinDialogCount; }
    void setCoinDialogCount(int count) { m_coinDialogCount = count; }

private:
    friend class engine::Singleton<RewardHelper>;

    RewardHelper() = default;

    int m_count = 0;            // sets dealt since the last coin cell; memory only
    int m_coinDialogCount = 0;  // kept by the saved game
};
