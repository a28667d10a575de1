#pragma once

#include "game/board/FillData.h"

#include <string>
#include <vector>

namespace board_test {

/// A board drawn as ten rows from the top, '#' a filled cell (value 1), anything else empty.
inline FillData boardFromRows(const std::vector<std::string>& rows) {
    FillData board;
    for (int y = 0; y < static_cast<int>(rows.size()) && y < 10; ++y) {
        for (int x = 0; x < static_cast<int>(rows[y].size()) && x < 10; ++x) {
            if (rows[y][x] == '#')
                board.fill(x + 10 * y, 1);
        }
    }
    return board;
}

/// Every cell filled: nothing fits (lines are cleared only by clearCompletedUnit).
inline FillData fullBoard() {
    FillData board;
    for (int i = 0; i < 100; ++i) board.fill(i, 1);
    return board;
}

}  // namespace board_test
