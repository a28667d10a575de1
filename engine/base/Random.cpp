/*
 * Turns raw Mersenne twister output into integers and floating-point numbers, and supplies seeds
 * from a replaceable device source. The member helpers draw from the engine they belong to, while
 * the static ones take a generator from the caller. How many draws a helper makes is part of its
 * behaviour: changing it shifts every later value for a given seed.
 */
#include "engine/base/Random.h"

#include <cstdio>
#include <memory>

namespace engine {
namespace {

std::mutex& deviceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::uint32_t readUrandom() {
    std::uint32_t value = 0;
    if (FILE* file = std::fopen("/dev/urandom", "rb")) {
        // A failed open or a short read falls back to std::random_device.
        if (std::fread(&value, sizeof value, 1, file) != 1)
            value = std::random_device{}();
        std::fclose(file);
    } else {
        value = std::random_device{}();
    }
    return value;
}

DeviceRandomSource& deviceSource() {
    static DeviceRandomSource source = readUrandom;
    return source;
}

}  // namespace

Random* Random::shared() {
    static Random random;
    return &random;
}

void Random::seed(std::uint32_t value) {
    m_engine.seed(value);
}

std::int64_t Random::uniformInt(std::mt19937& gen, std::int64_t low, std::int64_t high) {
    if (high <= low)
        return low;
    // Unsigned arithmetic lets the span exceed the signed range; all 2^64 values wrap to 0,
    // handled next.
    const std::uint64_t range = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    if (range == 0) {  // the full 64-bit span
        std::uint64_t value = (static_cast<std::uint64_t>(gen()) << 32) | gen();
        return static_cast<std::int64_t>(value);
    }
    if (range <= 0x100000000ull) {
        // Rejection keeps every value equally likely.
        const std::uint64_t limit = (0x100000000ull / range) * range;
        // For a range of 6 the limit is 4294967292, so the top four draws are retried; taking them
        // modulo 6 would favour the lowest results.
        std::uint64_t value = 0;
        do {
            value = gen();
        } while (value >= limit);
        return low + static_cast<std::int64_t>(value % range);
    }
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
    std::uint64_t value = 0;
    do {
        value = (static_cast<std::uint64_t>(gen()) << 32) | gen();
    } while (value >= limit);
    return low + static_cast<std::int64_t>(value % range);
}

double Random::canonical53(std::mt19937& gen) {
    // Separate statements fix the order of the two draws.
    const std::uint64_t low = gen();
    const std::uint64_t high = gen();
    const std::uint64_t bits = ((high << 32) | low) >> 11;  // 53 significant bits
    return static_cast<double>(bits) * (1.0 / 9007199254740992.0);
}

std::int64_t Random::uniformInt(std::int64_t low, std::int64_t high) {
    return uniformInt(m_engine, low, high);
}

double Random::canonical53() {
    return canonical53(m_engine);
}

double Random::uniformDouble(double low, double high) {
    // Written as a negation so that NaN bounds also return low, without using a draw.
    if (!(high > low))
        return low;
    double value = low + (high - low) * canonical53();
    return value < high ? value : low;
}

float Random::uniformFloat(float low, float high) {
    if (!(high > low))
        return low;
    // 24 bits from one draw fill a float's mantissa exactly.
    float unit = static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
    float value = low + (high - low) * unit;
    // Rounding can land on high: from 1 to 2, the largest unit gives 2 - 2^-24, which rounds to 2
    // as a float. Returning low keeps the upper end excluded.
    return value < high ? value : low;
}

float Random::random01() {
    return uniformFloat(0.0f, 1.0f);
}

int Random::randNonNegative() {
    return static_cast<int>(m_engine() >> 1);
}

DeviceRandomSource setDeviceRandomSource(DeviceRandomSource source) {
    std::lock_guard lock(deviceMutex());
    DeviceRandomSource previous = std::move(deviceSource());
    // An empty source restores the default, so deviceSeed has something to call.
    deviceSource() = source ? std::move(source) : DeviceRandomSource(readUrandom);
    return previous;
}

std::uint32_t deviceSeed() {
    // Held during the call, so a source with its own state is used by one thread at a time; a
    // source must not call deviceSeed itself.
    std::lock_guard lock(deviceMutex());
    return deviceSource()();
}

DeviceRandomSource seededDeviceRandomSource(std::uint32_t seed) {
    // The second word keeps this sequence apart from the shared engine seeded with the same number.
    std::seed_seq words{seed, 0x64657669u};
    // Shared ownership makes copies of the returned function advance one common sequence instead
    // of each replaying it.
    auto generator = std::make_shared<std::mt19937>(words);
    return [generator] { return static_cast<std::uint32_t>((*generator)()); };
}

ProcessShuffleEngine* ProcessShuffleEngine::shared() {
    static ProcessShuffleEngine engine;
    return &engine;
}

void ProcessShuffleEngine::reset() {
    std::lock_guard lock(m_mutex);
    m_engine.seed(5489u);
}

}  // namespace engine
