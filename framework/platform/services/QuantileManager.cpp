/*
 * Turns a score into the share of players below it, using a histogram of buckets with a mean score
 * and a player count. The histogram comes from the saved file at construction, from a default
 * configuration while there is nothing better, or from the server at most once per local day after
 * a successful request. Each of these replaces the bucket list as a whole, and the last two also
 * write it back to the file. getMyRank then interpolates between the means of neighbouring
 * buckets, which have to arrive in ascending order because nothing here sorts them.
 */
#include "framework/platform/services/QuantileManager.h"

#include "engine/base/Clock.h"
#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TaskPool.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/net/NetworkUtils.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <limits>

namespace {

using json = nlohmann::json;

// Highest rank given out, so a score above every mean still stays below 1.
constexpr float kTopRank = 0.999f;

// Days since a fixed origin of the local calendar date (the usual March-based count).
std::int64_t localDayNumber(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    std::int64_t year = local.tm_year + 1900;
    std::int64_t month = local.tm_mon + 1;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    // The month term gives the days before the month, counted from March. 29 February 2024 gives
    // 739251 and 1 March 2024 gives 739252, so neighbouring dates differ by one.
    return 365 * year + year / 4 - year / 100 + year / 400 + (153 * (month - 3) + 2) / 5 + local.tm_mday;
}

// Values outside the 32-bit range are clamped to its ends, so 3000000000 becomes 2147483647;
// anything that is not an integer gives the fallback.
std::int32_t readInt32(const json& value, std::int32_t fallback) {
    if (!value.is_number_integer())
        return fallback;
    // Unsigned values are handled apart, because one above the signed 64-bit maximum would turn
    // negative if read as int64.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                   ? std::numeric_limits<std::int32_t>::max()
                   : static_cast<std::int32_t>(v);
    }
    auto v = value.get<std::int64_t>();
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

QuantileManager* QuantileManager::shared() {
    return engine::Singleton<QuantileManager>::get();
}

QuantileManager::QuantileManager() {
    loadData();
}

// Reports false without a request when today's histogram is already here. A failed request leaves
// the fetch time alone, so another try on the same day is allowed.
void QuantileManager::loadQuantile(const std::function<void(bool)>& done) {
    if (freqCtrl()) {
        done(false);
        return;
    }
    zorvan::NetworkUtils::GET("user/quantile?type=total", [done](bool ok, const std::string& body) {
        if (!ok) {
            done(false);
            return;
        }
        // Looked up when the answer arrives, so the callback holds no pointer to the manager.
        QuantileManager* manager = shared();
        json document = zorvan::parseJson(body);
        manager->m_buckets.clear();
        if (document.is_object()) {
            auto result = document.find("result");
            if (result != document.end() && result->is_object()) {
                auto buckets = result->find("buckets");
                if (buckets != result->end())
                    manager->readBuckets(*buckets);
            }
        }
        // Set before saveData, which writes this time into the file along with the buckets.
        manager->m_fetchTime = engine::Clock::shared()->wallSeconds();
        manager->saveData();
        done(true);
    });
}

// A score passed while an upload is running is dropped, not queued. The flag is cleared after
// failure as well as success, so a later call can send again.
void QuantileManager::uploadScore(int score) {
    if (m_uploading)
        return;
    m_uploading = true;
    zorvan::NetworkUtils::POST("user/quantile", json{{"score", score}, {"type", "total"}},
                               [](bool, const std::string&) { shared()->m_uploading = false; });
}

// Gives -1 when there is no histogram, otherwise a rank from 0 to 0.999.
float QuantileManager::getMyRank(int score) {
    if (m_buckets.empty())
        return -1.0f;
    calculateRank(score);
    return m_lastRank;
}

// With means 100, 200, 300 and counts 10, 30, 60, a score of 150 passes the first 10 players and
// takes half of the next 30, so 25 of 100 gives 0.25. A score of 50 lies below the first mean and
// is scaled from zero: 5 of 100 gives 0.05. A score of 300 has no mean above it and gets the top
// rank.
void QuantileManager::calculateRank(int score) {
    if (m_buckets.empty())
        return;
    // 64-bit sums and products: player counts near the 32-bit limit are plausible for a whole histogram.
    std::int64_t total = 0;
    for (const QuantileData& bucket : m_buckets) total += bucket.n;

    double estimate = 0.0;
    bool found = false;
    std::int64_t passed = 0;
    for (std::size_t j = 0; j < m_buckets.size(); ++j) {
        const QuantileData& bucket = m_buckets[j];
        if (bucket.mean > score) {
            found = true;
            if (j == 0) {
                // A first mean of 0 can only lie above a negative score, which ranks at the bottom.
                estimate = bucket.mean == 0 ? 0.0
                                            : static_cast<double>(static_cast<std::int64_t>(score) * bucket.n) /
                                                  static_cast<double>(bucket.mean);
            } else {
                const std::int64_t previous = m_buckets[j - 1].mean;
                // The previous mean is at most the score and this one above it, so the span is positive.
                estimate = static_cast<double>(bucket.n * (static_cast<std::int64_t>(score) - previous)) /
                               static_cast<double>(bucket.mean - previous) +
                           static_cast<double>(passed);
            }
            break;
        }
        passed += bucket.n;
    }

    float rank = 0.0f;
    if (!found) {
        // Also taken when the score equals the last mean, since the search needs a mean strictly
        // above the score.
        rank = kTopRank;
    } else if (total > 0) {
        rank = static_cast<float>(estimate / static_cast<double>(total));
    }
    if (rank > kTopRank)
        rank = kTopRank;
    // A negative score can make the first bucket's estimate negative.
    if (rank < 0.0f)
        rank = 0.0f;
    m_lastRank = rank;
}

// Defaults never replace fetched or saved buckets. The fetch time is left unchanged, so installing
// them does not use up the day's request.
void QuantileManager::setDefaultConfig(const json& config) {
    if (m_fetchTime > 0 || !m_buckets.empty())
        return;
    if (config.is_object()) {
        auto buckets = config.find("buckets");
        if (buckets != config.end())
            readBuckets(*buckets);
    }
    saveData();
}

// Compares calendar days, not elapsed time: a fetch at 23:59 allows the next one at 00:01.
bool QuantileManager::freqCtrl() const {
    return localDayNumber(m_fetchTime) == localDayNumber(engine::Clock::shared()->wallSeconds());
}

// The old list is dropped even if the new value is not an array. An item that is not an object
// still adds a bucket, with its default values.
void QuantileManager::readBuckets(const json& buckets) {
    m_buckets.clear();
    if (!buckets.is_array())
        return;
    for (const json& item : buckets) {
        QuantileData bucket;
        if (item.is_object()) {
            if (auto mean = item.find("mean"); mean != item.end())
                bucket.mean = readInt32(*mean, bucket.mean);
            if (auto n = item.find("n"); n != item.end())
                bucket.n = readInt32(*n, bucket.n);
        }
        m_buckets.push_back(bucket);
    }
}

void QuantileManager::saveData() {
    json buckets = json::array();
    for (const QuantileData& bucket : m_buckets) buckets.push_back({{"mean", bucket.mean}, {"n", bucket.n}});
    const json document = {{"buckets", buckets}, {"time", m_fetchTime}};
    // Serialized here, before queuing, so the task owns its bytes and never reads the bucket list
    // while it may be changing.
    auto bytes = std::make_shared<std::vector<unsigned char>>(json::to_msgpack(document));
    const std::string path = engine::FileUtils::shared()->getWritablePath() + kFileName;
    engine::TaskPool::shared()->enqueueIO([bytes, path] {
        engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes->data(), bytes->size()), path);
    });
}

void QuantileManager::loadData() {
    engine::FileUtils* files = engine::FileUtils::shared();
    const std::string path = files->getWritablePath() + kFileName;
    if (!files->isFileExist(path))
        return;
    engine::Data bytes = files->getDataFromFile(path);
    json document = engine::parseMsgpackInput(bytes.getBytes(), bytes.getSize());
    if (document.is_discarded() || !document.is_object()) {
        engine::log("Invalid quantile file");
        return;
    }
    if (auto buckets = document.find("buckets"); buckets != document.end() && buckets->is_array()) {
        readBuckets(*buckets);
    }
    // Restoring the time makes the daily limit hold across restarts.
    if (auto time = document.find("time"); time != document.end() && time->is_number_integer()) {
        m_fetchTime = time->get<std::int64_t>();
    }
}
