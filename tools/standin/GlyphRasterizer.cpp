/*
 * Turns characters of one font file into alpha masks through FreeType and measures them in pixels.
 * Opening the font must come first; until it succeeds, lookups find no glyph and measurements are
 * empty or zero. Single glyphs are rendered on demand and copied out of the face's shared slot,
 * and a line of text is built by placing such glyphs along a pen. Masks can then be grown for
 * outlines, and UTF-8 text is decoded into the code points that the rasteriser takes.
 */
#include "tools/standin/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace standin {
namespace {

FT_Face faceOf(void* face) {
    return static_cast<FT_Face>(face);
}

}  // namespace

// Each output pixel takes the strongest ink within reach, weighted by the pen's soft edge. Output
// (x, y) lies over source (x - radius, y - radius), as the result has a margin of `radius` on each
// side.
Mask Mask::dilated(int radius) const {
    if (radius <= 0)
        return *this;
    Mask out;
    out.width = width + 2 * radius;
    out.height = height + 2 * radius;
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0.0f);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float best = 0.0f;
            // Full ink cannot be exceeded, so the search stops once it is found.
            for (int dy = -radius; dy <= radius && best < 1.0f; ++dy) {
                const int sy = y - radius + dy;
                if (sy < 0 || sy >= height)
                    continue;
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x - radius + dx;
                    if (sx < 0 || sx >= width)
                        continue;
                    // Round pen: the far corners of the square do not count.
                    const float reach = static_cast<float>(radius) + 0.5f - std::hypot(float(dx), float(dy));
                    // With radius 2, the offset (2, 0) has reach 0.5 and counts half, (1, 1) has
                    // about 1.09 and counts in full, and (2, 2) is at -0.33 and is skipped.
                    if (reach <= 0.0f)
                        continue;
                    best = std::max(best, std::min(reach, 1.0f) * alpha[static_cast<std::size_t>(sy) * width + sx]);
                }
            }
            out.alpha[static_cast<std::size_t>(y) * out.width + x] = best;
        }
    }
    return out;
}

// The face goes before the library: FT_Done_FreeType also destroys the faces it owns, so the
// reverse order would release the face twice.
GlyphRasterizer::~GlyphRasterizer() {
    if (m_face)
        FT_Done_Face(faceOf(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool GlyphRasterizer::open(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "standin: FreeType does not start\n");
        return false;
    }
    // Stored before the face is tried, so that the destructor releases the library even when
    // opening the font fails.
    m_library = library;
    FT_Face face = nullptr;
    // Bitmap-only fonts are turned away because glyphs are wanted at arbitrary sizes and the
    // metrics below divide by units_per_EM. Such a face has already been opened, hence the close
    // inside.
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face)
            FT_Done_Face(face);
        std::fprintf(stderr, "standin: not a scalable font: %s\n", path.c_str());
        return false;
    }
    m_face = face;
    return true;
}

bool GlyphRasterizer::hasGlyph(char32_t codePoint) const {
    // FreeType returns index 0 for a character the font does not map.
    return m_face && FT_Get_Char_Index(faceOf(m_face), codePoint) != 0;
}

// Failure yields an empty Glyph with zero advance. An unmapped character is not a failure, as
// FreeType loads the font's missing-glyph shape; callers that care ask hasGlyph first, as
// writeBitmapFont does. Although const, this changes the size set on the shared face.
Glyph GlyphRasterizer::glyph(char32_t codePoint, int pixelSize) const {
    Glyph out;
    FT_Face face = faceOf(m_face);
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return out;
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
        return out;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    // FreeType gives the advance in 1/64 pixel: 1000 becomes 15.625 and rounds to 16.
    out.advance = static_cast<int>(std::lround(static_cast<double>(face->glyph->advance.x) / 64.0));
    out.mask.width = static_cast<int>(bitmap.width);
    out.mask.height = static_cast<int>(bitmap.rows);
    out.mask.alpha.resize(static_cast<std::size_t>(out.mask.width) * out.mask.height);
    // Source rows are `pitch` bytes apart, which can be more than the width, whereas the mask is
    // packed.
    for (int y = 0; y < out.mask.height; ++y)
        for (int x = 0; x < out.mask.width; ++x)
            out.mask.alpha[static_cast<std::size_t>(y) * out.mask.width + x] =
                static_cast<float>(bitmap.buffer[y * bitmap.pitch + x]) / 255.0f;
    return out;
}

int GlyphRasterizer::ascender(int pixelSize) const {
    FT_Face face = faceOf(m_face);
    // Scales font units to pixels: an ascender of 1900 with 2048 units per em is 29.7 at size 32,
    // rounded to 30.
    return face ? static_cast<int>(std::lround(double(face->ascender) * pixelSize / face->units_per_EM)) : 0;
}

int GlyphRasterizer::lineHeight(int pixelSize) const {
    FT_Face face = faceOf(m_face);
    return face ? static_cast<int>(std::lround(double(face->height) * pixelSize / face->units_per_EM)) : 0;
}

// Works in two passes: the first measures the ink's extent with the pen starting at 0, the second
// copies each glyph into a mask of that extent. Empty text gives a blank mask of 1 by 1.
Mask GlyphRasterizer::line(const std::u32string& text, int pixelSize, int& baseline) const {
    std::vector<Glyph> glyphs;
    int pen = 0;
    int minX = 0;
    int maxX = 0;
    int maxTop = 0;
    int maxBottom = 0;
    std::vector<int> pens;
    for (char32_t c : text) {
        Glyph g = glyph(c, pixelSize);
        minX = std::min(minX, pen + g.left);
        maxX = std::max(maxX, pen + g.left + g.mask.width);
        maxTop = std::max(maxTop, g.top);
        // Rows below the baseline: a glyph 10 high with top 7 has 3.
        maxBottom = std::max(maxBottom, g.mask.height - g.top);
        pens.push_back(pen);
        pen += g.advance;
        glyphs.push_back(std::move(g));
    }
    Mask out;
    out.width = std::max(1, maxX - minX);
    out.height = std::max(1, maxTop + maxBottom);
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0.0f);
    baseline = maxTop;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // Subtracting minX shifts ink that starts left of the pen's origin back to column 0 or
        // later.
        const int ox = pens[i] + g.left - minX;
        const int oy = maxTop - g.top;
        for (int y = 0; y < g.mask.height; ++y)
            for (int x = 0; x < g.mask.width; ++x) {
                float& d = out.alpha[static_cast<std::size_t>(oy + y) * out.width + ox + x];
                // Taking the maximum instead of adding keeps overlapping neighbours within 0..1.
                d = std::max(d, g.mask.alpha[static_cast<std::size_t>(y) * g.mask.width + x]);
            }
    }
    return out;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the mask 0x0f,
        // leaving 2; the next bytes then make it 0x82 and 0x20AC.
        char32_t code = length == 1 ? c : c & (0x7f >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = ok && (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        out.push_back(ok ? code : 0xfffd);
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // is still decoded.
        i += ok ? length : 1;
    }
    return out;
}

}  // namespace standin
