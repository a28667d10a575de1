#pragma once

#include <string>

/// One saved tray piece: its slot (0 to 2, or 100 for the holder), its decor and its cells string as dealt.
struct ShapeSaveData {
    static constexpr int kHolderPos = 100;

    int pos = 0;
    int dec = 0;
    std::string raw;
};
