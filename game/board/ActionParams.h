#pragma once

#include "engine/base/Geometry.h"

#include <string>

/// The board's action-file parameters as the files read them: "%f" (six decimals) and "%f,%f". Written
/// without printf, since a board full of falling cells formats several hundred in one frame.
[[nodiscard]] std::string sixDecimals(double value);
/// "x,y", or "x, y" with `spaced`.
[[nodiscard]] std::string sixDecimals(const engine::Vec2& point, bool spaced = false);
