#pragma once

/// A board cell: column x (0 to 9, left to right) and row y (0 to 9, top to bottom); its index is x + 10·y.
struct IVec2 {
    int x = 0;
    int y = 0;

    constexpr IVec2() = default;
    constexpr IVec2(int ax, int ay) : x(ax), y(ay) {}

    constexpr bool operator==(const IVec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const IVec2& o) const { return !(*this == o); }
};
