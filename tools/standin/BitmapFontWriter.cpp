/*
 * Lays a row's glyphs out left to right on one canvas, painting each rim before its fill, then
 * saves the page and a text descriptor built from the same placements. Glyphs are checked first,
 * so a missing one ends the run with nothing written. The page is saved before the descriptor,
 * which therefore never names a page that failed to save.
 */
#include "tools/standin/BitmapFontWriter.h"

#include "tools/standin/Canvas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace standin {

bool writeBitmapFont(const FontRow& row, const GlyphRasterizer& font, const std::string& outputDir,
                     std::string& error) {
    constexpr int kPadding = 2;
    const int outline = row.outline;
    struct Placed {
        char32_t code;
        Glyph glyph;
        Mask fill;
        Mask rim;
        int x = 0;
        int y = 0;
    };
    std::vector<Placed> glyphs;
    for (char32_t code : row.glyphs) {
        if (code != U' ' && !font.hasGlyph(code)) {
            error = "the font has no glyph U+" + std::to_string(static_cast<unsigned>(code));
            return false;
        }
        Placed p;
        p.code = code;
        p.glyph = font.glyph(code, row.size);
        p.fill = p.glyph.mask;
        p.rim = p.fill.dilated(outline);
        glyphs.push_back(std::move(p));
    }
    // One row of glyphs: the fonts are a dozen characters at most.
    int x = kPadding;
    int height = 1;
    for (Placed& p : glyphs) {
        p.x = x;
        p.y = kPadding;
        // The padding also follows the last glyph: rims 10 and 12 wide land at x 2 and 14, and the
        // page is 28 wide.
        x += p.rim.width + kPadding;
        height = std::max(height, p.rim.height + 2 * kPadding);
    }
    Canvas page(std::max(1, x), height);
    for (const Placed& p : glyphs) {
        if (outline > 0)
            page.blendMask(p.rim.alpha, p.rim.width, p.rim.height, p.x, p.y, row.outlineColor);
        // The rim mask starts `outline` pixels further left and up than the fill, so the fill
        // moves in by that much to stay centred.
        page.blendMask(p.fill.alpha, p.fill.width, p.fill.height, p.x + outline, p.y + outline, row.color);
    }

    const std::string pagePath = row.name.substr(0, row.name.size() - 4) + ".png";
    const std::string pageFile = pagePath.substr(pagePath.find_last_of('/') + 1);
    if (!page.writePng(outputDir + "/" + pagePath))
        return false;

    // The outline cancels out in yoffset: ascender 30 and outline 2 give base 32, and a glyph with
    // top 22 gets 32 - 22 - 2 = 8.
    const int base = font.ascender(row.size) + outline;
    std::ostringstream fnt;
    fnt << "info face=\"stand-in bold\" size=" << row.size << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100"
        << " smooth=1 aa=1 padding=0,0,0,0 spacing=" << kPadding << "," << kPadding << "\n";
    fnt << "common lineHeight=" << font.lineHeight(row.size) + 2 * outline << " base=" << base
        << " scaleW=" << page.width() << " scaleH=" << page.height() << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << pageFile << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Placed& p : glyphs) {
        // A space has an empty fill, yet dilation still gives it an inkless rim of twice the
        // outline, so its size is written as 0.
        const bool blank = p.fill.width == 0 || p.fill.height == 0;
        fnt << "char id=" << static_cast<unsigned>(p.code) << " x=" << p.x << " y=" << p.y
            << " width=" << (blank ? 0 : p.rim.width) << " height=" << (blank ? 0 : p.rim.height)
            << " xoffset=" << p.glyph.left - outline << " yoffset=" << base - p.glyph.top - outline
            << " xadvance=" << p.glyph.advance + outline << " page=0 chnl=15\n";
    }
    std::filesystem::create_directories(std::filesystem::path(outputDir + "/" + row.name).parent_path());
    std::ofstream out(outputDir + "/" + row.name, std::ios::binary);
    out << fnt.str();
    return static_cast<bool>(out);
}

}  // namespace standin
