#pragma once

#include "engine/base/Geometry.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// The metrics of a ".fnt" bitmap font (text format): line height, base, glyph rectangles, offsets,
/// advances, kerning pairs and page pictures. Parsed once per file and kept for the process.
class BitmapFont {
public:
    struct Glyph {
        Rect rect;  // in the page picture, points
        float xOffset = 0.0f;
        float yOffset = 0.0f;
        float xAdvance = 0.0f;
        int page = 0;
    };

    /// The font of a ".fnt" file (asset name or full path), or nullptr with a log line when it is
    /// missing or not a font description.
    [[nodiscard]] static const BitmapFont* forFile(const std::string& file);
    /// Parses ".fnt" text; false when it has no "common" line. A char, page or kerning line whose ids lie
    /// outside their range (code points, pages 0 to 255) is skipped with a log line.
    [[nodiscard]] bool parse(std::string_view text);

    [[nodiscard]] float getLineHeight() const { return m_lineHeight; }
    [[nodiscard]] float getBase() const { return m_base; }
    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    [[nodiscard]] const Glyph* glyph(char32_t codePoint) const;
    [[nodiscard]] float kerning(char32_t left, char32_t right) const;
    /// Width of one line: advances plus kerning; characters the font lacks count 0.
    [[nodiscard]] float measure(std::u32string_view text) const;
    /// The width of every prefix of one line in one pass: `widths[k]` becomes measure of the first k code
    /// points, for k from 0 to the length.
    void measurePrefixes(std::u32string_view text, std::vector<float>& widths) const;
    /// Page picture paths, resolved next to the ".fnt" file.
    [[nodiscard]] const std::vector<std::string>& getPages() const { return m_pages; }
    [[nodiscard]] const std::string& getPath() const { return m_path; }

private:
    /// Adds one more code point after `previous` to a line's width: its advance and their kerning.
    void addToLine(char32_t codePoint, float& width, char32_t& previous) const;

    float m_lineHeight = 0.0f;
    float m_base = 0.0f;
    float m_fontSize = 0.0f;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::map<std::pair<char32_t, char32_t>, float> m_kerning;
    std::vector<std::string> m_pages;
    std::string m_path;
};

}  // namespace engine
