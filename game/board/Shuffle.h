#pragma once

#include "engine/base/Random.h"

#include <iterator>
#include <random>
#include <utility>

namespace zorvan {

/// Puts a random-access range in random order with a generator of its own, seeded from the device's random
/// source, so shuffles depend neither on one another nor on the shared random engine.
template <class RandomIt>
void shuffle(RandomIt first, RandomIt last) {
    const auto n = static_cast<std::int64_t>(std::distance(first, last));
    if (n < 2)
        return;
    std::mt19937 generator(engine::deviceSeed());
    for (std::int64_t i = 0; i < n - 1; ++i) {
        const std::int64_t j = engine::Random::uniformInt(generator, 0, n - 1 - i);
        if (j != 0)
            std::iter_swap(first + i, first + (i + j));
    }
}

}  // namespace zorvan
