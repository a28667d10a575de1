#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

/// Glyph pictures rasterised with FreeType (unhinted, so every machine gets the same pixels), cached per
/// font file, pixel size, outline width and code point for the life of the cache. Main thread only.
class GlyphCache {
public:
    /// A glyph's coverage, row 0 at the top, placed against the pen (left) and the baseline (top, upwards).
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> alpha;
    };

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// The glyph of a code point at a pixel size (kept to 1/64 pixel); with `outline` above 0, the glyph
    /// stroked that many pixels outwards instead. An empty bitmap when the font cannot be opened or has
    /// nothing to draw (a space).
    [[nodiscard]] const Bitmap& glyph(const std::string& fontPath, float pixelSize, char32_t codePoint,
                                      float outline = 0.0f);
    [[nodiscard]] std::size_t size() const { return m_glyphs.size(); }

private:
    struct Library;
    [[nodiscard]] void* faceFor(const std::string& fontPath);

    std::unique_ptr<Library> m_library;
    std::map<std::string, void*> m_faces;  // FT_Face per file; nullptr when it did not open
    std::map<std::tuple<std::string, int, int, char32_t>, Bitmap> m_glyphs;
};

}  // namespace engine
