#pragma once

#include "engine/base/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <vector>

/// One bucket of the server's score histogram.
struct QuantileData {
    std::int32_t mean = 0;  // the bucket's score value
    std::int32_t n = 0;     // players in it
};

/// Where a score stands among all players' scores, from a histogram fetched at most once per local day and
/// kept in "quantileData". Main thread only; the file is written on the IO queue.
class QuantileManager {
public:
    static constexpr const char* kFileName = "quantileData";

    /// Created on first use; construction loads the file.
    static QuantileManager* shared();

    /// Fetches the histogram unless it was fetched today (local calendar); `done(true)` only after a successful
    /// fetch.
    void loadQuantile(const std::function<void(bool)>& done);
    /// Sends the score unless an upload is in flight.
    void uploadScore(int score);
    /// -1 without buckets; otherwise the estimated fraction of players below the score, 0 to 0.999.
    float getMyRank(int score);
    /// Sets the last rank; needs at least one bucket.
    void calculateRank(int score);
    /// Takes "buckets" from the object (and saves) when nothing was ever fetched or loaded.
    void setDefaultConfig(const nlohmann::json& config);
    /// True when the last fetch falls on the current local calendar day.
    [[nodiscard]] bool freqCtrl() const;
    void saveData();
    void loadData();

    [[nodiscard]] const std::vector<QuantileData>& getBuckets() const { return m_buckets; }
    [[nodiscard]] float getLastRank() const { return m_lastRank; }
    [[nodiscard]] std::int64_t getFetchTime() const { return m_fetchTime; }
    [[nodiscard]] bool isUploading() const { return m_uploading; }

private:
    friend class engine::Singleton<QuantileManager>;

    QuantileManager();
    void readBuckets(const nlohmann::json& buckets);

    std::vector<QuantileData> m_buckets;
    float m_lastRank = 0.0f;
    bool m_uploading = false;
    std::int64_t m_fetchTime = 0;
};
