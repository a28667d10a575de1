/*
 * Renders glyphs to coverage bitmaps with FreeType and keeps each result. glyph() looks up its
 * key, and on a miss gets the open face from faceFor, sets the size, optionally strokes the
 * outline and copies the rendered pixels. Faces and the stroker belong to one FreeType library
 * owned by the cache, and they are changed during rendering.
 */
#include "engine/render/GlyphCache.h"

#include "engine/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>

namespace engine {

// Defined here so that the header needs no FreeType includes.
struct GlyphCache::Library {
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
};

GlyphCache::GlyphCache() : m_library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&m_library->library) != 0) {
        log("[GlyphCache] FreeType does not start");
        m_library->library = nullptr;
        return;
    }
    // Running without a stroker is allowed: glyph() checks for null and then skips the stroking.
    if (FT_Stroker_New(m_library->library, &m_library->stroker) != 0)
        m_library->stroker = nullptr;
}

// Faces and stroker go before the library, because FT_Done_FreeType also destroys what the library
// still owns and would leave their handles dangling.
GlyphCache::~GlyphCache() {
    for (auto& [path, face] : m_faces)
        if (face)
            FT_Done_Face(static_cast<FT_Face>(face));
    if (m_library->stroker)
        FT_Stroker_Done(m_library->stroker);
    if (m_library->library)
        FT_Done_FreeType(m_library->library);
}

void* GlyphCache::faceFor(const std::string& fontPath) {
    auto it = m_faces.find(fontPath);
    if (it != m_faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (!m_library->library || FT_New_Face(m_library->library, fontPath.c_str(), 0, &face) != 0) {
        log("[GlyphCache] cannot open font %s", fontPath.c_str());
        face = nullptr;
    }
    // A null face is stored too, so a font that does not open is tried and logged once per path.
    m_faces.emplace(fontPath, face);
    return face;
}

const GlyphCache::Bitmap& GlyphCache::glyph(const std::string& fontPath, float pixelSize, char32_t codePoint,
                                            float outline) {
    // FreeType takes sizes in 1/64 units, and whole numbers make dependable keys: 12.5 pixels
    // becomes 800, and sizes that round to the same number share one entry.
    const int size64 = static_cast<int>(std::lround(pixelSize * 64.0f));
    const int outline64 = outline > 0.0f ? static_cast<int>(std::lround(outline * 64.0f)) : 0;
    const auto key = std::make_tuple(fontPath, size64, outline64, codePoint);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return found->second;
    // The entry is made before rendering, so each early return below leaves an empty bitmap cached
    // and the work is not repeated. The returned reference stays valid as glyphs are added, since
    // std::map does not move its elements.
    Bitmap& bitmap = m_glyphs[key];
    auto* face = static_cast<FT_Face>(faceFor(fontPath));
    // At 72 dpi one point equals one pixel. The size has to be set on each miss because all sizes
    // of a font share one face.
    if (!face || size64 <= 0 || FT_Set_Char_Size(face, 0, size64, 72, 72) != 0)
        return bitmap;
    if (FT_Load_Char(face, codePoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return bitmap;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0)
        return bitmap;
    if (outline64 > 0 && m_library->stroker && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker_Set(m_library->stroker, outline64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // The false selects the outer border, and the true frees the old glyph and puts the
        // stroked one in its place.
        FT_Glyph_StrokeBorder(&glyph, m_library->stroker, false, true);
    }
    // On success the outline is freed and the pointer now holds the bitmap glyph; on failure it
    // keeps the outline. Either way the single FT_Done_Glyph below releases it.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        auto* rendered = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& source = rendered->bitmap;
        bitmap.width = static_cast<int>(source.width);
        bitmap.height = static_cast<int>(source.rows);
        bitmap.left = rendered->left;
        bitmap.top = rendered->top;
        bitmap.alpha.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
        // Source rows lie pitch bytes apart, which may differ from the width, while the copy is
        // packed without gaps.
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                bitmap.alpha[static_cast<std::size_t>(y) * bitmap.width + x] = source.buffer[y * source.pitch + x];
    }
    FT_Done_Glyph(glyph);
    return bitmap;
}

}  // namespace engine
