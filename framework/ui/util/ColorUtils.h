#pragma once

#include "engine/base/Geometry.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace zorvan {

/// "#RGB", "#RRGGBB" or "#AARRGGBB" (digits in either case); anything else gives opaque white.
[[nodiscard]] engine::Color4B toColor4B(const std::string& text);
/// `toColor4B` of a document attribute; a missing one gives white.
[[nodiscard]] engine::Color4B getColor(const nlohmann::json& element, const std::string& key);
/// sRGB (0..1) to CIE L*a*b* for the D65 white point: (L, a, b, alpha).
[[nodiscard]] engine::Color4F rgb2lab(const engine::Color4F& color);

}  // namespace zorvan
