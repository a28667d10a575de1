#pragma once

#include "tools/standin/GlyphRasterizer.h"
#include "tools/standin/Manifest.h"

#include <string>

namespace standin {

/// Writes a bitmap font: the ".fnt" text description and its one page picture, rasterised from the
/// given font with the row's colour and outline. `error` names a glyph the font lacks.
[[nodiscard]] bool writeBitmapFont(const FontRow& row, const GlyphRasterizer& font, const std::string& outputDir,
                                   std::string& error);

}  // namespace standin
