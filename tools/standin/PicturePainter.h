#pragma once

#include "tools/standin/Canvas.h"
#include "tools/standin/GlyphRasterizer.h"
#include "tools/standin/Manifest.h"

#include <string>

namespace standin {

/// Paints the look of a manifest row. Words use the bold app font, glyphs the bold system font (it
/// has the symbols: arrows, stars, crosses).
class PicturePainter {
public:
    PicturePainter(const GlyphRasterizer& wordFont, const GlyphRasterizer& symbolFont)
        : m_wordFont(wordFont), m_symbolFont(symbolFont) {}

    /// The picture; `error` is set (and the picture blank) when its text has a character the font lacks.
    [[nodiscard]] Canvas paint(const PictureRow& row, std::string& error) const;

private:
    void paintText(Canvas& canvas, const GlyphRasterizer& font, const std::string& text, float boxX, float boxY,
                   float boxW, float boxH, const Rgba& color, bool outlined, std::string& error) const;

    const GlyphRasterizer& m_wordFont;
    const GlyphRasterizer& m_symbolFont;
};

}  // namespace standin
