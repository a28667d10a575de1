#pragma once

#include "engine/base/Singleton.h"

#include <functional>

/// The game's leaderboards on the game server. What the classic game needs of it so far: sending a score.
/// Main thread only.
class LeaderboardManager {
public:
    /// The manager, created on first use.
    static LeaderboardManager* shared();

    /// POSTs {"score": score} to "user/ranking" when the account has a nickname, stores whether it went
    /// through in "last_upload_records_success" and reports that to `callback` (may be empty). Without a
    /// nickname nothing is sent and the callback hears false at once.
    void submitScore(int score, const std::function<void(bool)>& callback);

private:
    friend class engine::Singleton<LeaderboardManager>;

    LeaderboardManager() = default;
};
