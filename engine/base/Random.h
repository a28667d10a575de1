#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

namespace engine {

/// The shared random engine: one 32-bit Mersenne twister with our own distribution helpers,
/// so a seed gives the same sequence with every standard library. Main thread only.
class Random {
public:
    static Random* shared();

    void seed(std::uint32_t value);
    [[nodiscard]] std::mt19937& engine() { return m_engine; }

    /// Uniform integer on [low, high], both ends included. Returns low when high < low.
    std::int64_t uniformInt(std::int64_t low, std::int64_t high);
    /// Uniform float on [low, high).
    float uniformFloat(float low, float high);
    /// Uniform double on [low, high).
    double uniformDouble(double low, double high);
    /// Uniform float on [0, 1).
    float random01();
    /// The 53-bit canonical double on [0, 1) made from two 32-bit outputs (low word first).
    double canonical53();
    /// A non-negative number in [0, 2^31 - 1], in the manner of rand().
    int randNonNegative();

    // Helpers over any 32-bit generator, for code that owns its own engine.
    static std::int64_t uniformInt(std::mt19937& gen, std::int64_t low, std::int64_t high);
    static double canonical53(std::mt19937& gen);

private:
    std::mt19937 m_engine{5489u};
};

/// The device random source behind `deviceSeed` ("/dev/urandom"); tests replace it.
using DeviceRandomSource = std::function<std::uint32_t()>;
DeviceRandomSource setDeviceRandomSource(DeviceRandomSource source);
/// One 32-bit value from the device random source.
std::uint32_t deviceSeed();
/// A device random source for runs that must repeat: its values follow from `seed` alone, from a generator
/// of its own, so they neither disturb the shared engine's sequence nor repeat it.
DeviceRandomSource seededDeviceRandomSource(std::uint32_t seed);

/// Fisher-Yates in the forward form: for i from 0, j uniform in [0, n-1-i], swap items i and i+j.
template <class T>
void forwardShuffle(std::vector<T>& items, std::mt19937& gen) {
    if (items.size() < 2)
        return;
    const auto n = static_cast<std::int64_t>(items.size());
    for (std::int64_t i = 0; i < n - 1; ++i) {
        auto j = Random::uniformInt(gen, 0, n - 1 - i);
        if (j != 0)
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(i + j)]);
    }
}

/// A process-wide generator with the default seed 5489, behind a mutex: the replacement for the
/// default generator that random_shuffle used to have.
class ProcessShuffleEngine {
public:
    static ProcessShuffleEngine* shared();

    template <class T>
    void shuffle(std::vector<T>& items) {
        std::lock_guard lock(m_mutex);
        forwardShuffle(items, m_engine);
    }
    /// Back to the default seed (tests only).
    void reset();

private:
    std::mutex m_mutex;
    std::mt19937 m_engine{5489u};
};

}  // namespace engine
