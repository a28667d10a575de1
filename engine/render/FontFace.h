#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// Decodes UTF-8; malformed bytes become U+FFFD.
[[nodiscard]] std::u32string decodeUtf8(std::string_view text);
[[nodiscard]] std::string encodeUtf8(std::u32string_view text);

/// CJK ideographs, kana, Hangul and full-width forms: lines may break between any two of them.
[[nodiscard]] bool isCjkCodePoint(char32_t c);

/// The file an app font name measures with: the asset itself, else the installed Roboto face of the
/// same file name, else the Roboto face of the weight the name suggests (logged once per name).
[[nodiscard]] std::string resolveAppFontFile(const std::string& fontFile);
/// The system font: DejaVu Sans, its bold face for names with "bold" or "medium".
[[nodiscard]] std::string resolveSystemFontFile(const std::string& fontName);
/// A face named by rich text or a style: names ending in ".ttf" are app fonts, others system fonts.
[[nodiscard]] std::string resolveFontFace(const std::string& face);

/// The metrics of one font file, read with FreeType in font units and scaled per size on request,
/// so the same file gives the same sizes on every machine and every size shares one face.
/// Faces live for the whole process once loaded (labels keep plain pointers); main thread only.
class FontFace {
public:
    /// The face of a font file (full path), or nullptr with a log line when FreeType cannot open it.
    [[nodiscard]] static FontFace* forFile(const std::string& fullPath);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Horizontal advance of a code point at a size in points (a glyph the font lacks advances as its
    /// "missing glyph").
    [[nodiscard]] float advance(char32_t codePoint, float size) const;
    /// Kerning between two code points at a size (0 when the font has no kerning table).
    [[nodiscard]] float kerning(char32_t left, char32_t right, float size) const;
    /// Width of one line of text at a size: advances plus kerning.
    [[nodiscard]] float measure(std::u32string_view text, float size) const;
    /// The width of every prefix of one line in one pass: `widths[k]` becomes measure of the first k code
    /// points, for k from 0 to the length.
    void measurePrefixes(std::u32string_view text, float size, std::vector<float>& widths) const;
    /// Baseline-to-baseline distance.
    [[nodiscard]] float lineHeight(float size) const { return static_cast<float>(m_height) * size / m_unitsPerEm; }
    [[nodiscard]] float ascender(float size) const { return static_cast<float>(m_ascender) * size / m_unitsPerEm; }
    /// Negative: below the baseline.
    [[nodiscard]] float descender(float size) const { return static_cast<float>(m_descender) * size / m_unitsPerEm; }
    [[nodiscard]] bool hasGlyph(char32_t codePoint) const;
    [[nodiscard]] const std::string& getPath() const { return m_path; }

private:
    struct Impl;
    FontFace() = default;
    [[nodiscard]] int advanceUnits(char32_t codePoint) const;
    /// What one more code point adds to a line after `previous` (its advance and their kerning, in font
    /// units); line breaks add nothing and leave `previous` as it was.
    [[nodiscard]] long unitsAdded(char32_t codePoint, char32_t& previous) const;

    std::unique_ptr<Impl> m_impl;
    std::string m_path;
    int m_unitsPerEm = 1000;
    int m_ascender = 0;
    int m_descender = 0;
    int m_height = 0;
    bool m_hasKerning = false;
    mutable std::array<int, 128> m_asciiAdvances{};  // font units; -1 until looked up
    mutable std::unordered_map<char32_t, int> m_advances;
};

}  // namespace engine
