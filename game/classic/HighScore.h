#pragma once

#include <cstdint>

/// One of the four dated best scores the classic game celebrates.
struct HighScore {
    enum TYPE : int {
        NONE = 0,  // no record
        TODAY = 1,
        WEEK = 2,  // Monday to Sunday
        MONTH = 3,
        ALL_TIME = 4,
    };

    TYPE type = NONE;
    std::int32_t score = 0;

    friend bool operator==(const HighScore&, const HighScore&) = default;
};
