#pragma once

#include <string>
#include <vector>

namespace standin {

/// An alpha mask, row-major, row 0 at the top.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    /// The mask grown by `radius` pixels on every side, every pixel within the radius of ink inked.
    [[nodiscard]] Mask dilated(int radius) const;
};

/// One rasterised glyph: its mask and where it sits against the pen (left) and the baseline (top,
/// upwards), in pixels.
struct Glyph {
    Mask mask;
    int left = 0;
    int top = 0;
    int advance = 0;
};

/// Rasterises glyphs of one font file with FreeType, unhinted, so the same file gives the same
/// pixels on every machine.
class GlyphRasterizer {
public:
    GlyphRasterizer() = default;
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    /// False (with a message on stderr) when the file is not a scalable font.
    [[nodiscard]] bool open(const std::string& path);
    [[nodiscard]] bool hasGlyph(char32_t codePoint) const;
    [[nodiscard]] Glyph glyph(char32_t codePoint, int pixelSize) const;
    [[nodiscard]] int ascender(int pixelSize) const;
    [[nodiscard]] int lineHeight(int pixelSize) const;
    /// A line of text as one mask; `baseline` receives the baseline's row in it.
    [[nodiscard]] Mask line(const std::u32string& text, int pixelSize, int& baseline) const;

private:
    void* m_library = nullptr;  // FT_Library
    void* m_face = nullptr;     // FT_Face
};

/// Decodes UTF-8 (the manifest's texts); bytes that do not decode become U+FFFD.
[[nodiscard]] std::u32string decodeUtf8(const std::string& text);

}  // namespace standin
