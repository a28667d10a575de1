/*
 * Loads text font descriptions into glyph, kerning and page tables and measures lines of text with
 * them. forFile resolves the path, looks in a process-wide cache, and on a miss reads and parses
 * the file before storing it. parse works line by line, splitting each into a tag and key=value
 * pairs. measure and measurePrefixes share addToLine, which carries the running width and the
 * previous character.
 */
#include "engine/render/BitmapFont.h"

#include "engine/base/Log.h"
#include "engine/render/ResourceFiles.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

namespace engine {
namespace {

/// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> pairsOf(std::string_view line) {
    std::map<std::string, std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ') ++i;
        // A word without '=' is dropped and scanning goes on at the space after it. Trailing
        // spaces also end up here, with i at the end of the line.
        if (i >= line.size() || line[i] != '=')
            continue;
        std::string key(line.substr(keyStart, i - keyStart));
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            // Spaces inside quotes belong to the value, so "My Font" stays whole. Without a
            // closing quote the value runs to the end of the line, and a quote as the very last
            // character gives an empty value.
            value = std::string(line.substr(i + 1, (end == std::string_view::npos ? line.size() : end) - i - 1));
            i = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            value = std::string(line.substr(start, i - start));
        }
        // A key that occurs twice keeps its last value.
        out[key] = value;
    }
    return out;
}

float number(const std::map<std::string, std::string>& pairs, const char* key) {
    auto it = pairs.find(key);
    // An absent key and text that is not a number both give 0, so callers cannot tell either from
    // a written 0.
    return it == pairs.end() ? 0.0f : std::strtof(it->second.c_str(), nullptr);
}

constexpr long long kMaxCodePoint = 0x10FFFF;
// This also bounds the page list: parse resizes it to id + 1, so a single line can grow it to 256
// entries at most.
constexpr long long kMaxPage = 255;

/// An integer value (ids, pages), read as an integer: 0 when the key is absent or its text has no leading
/// digits, nullopt when the number lies outside [low, high].
std::optional<long long> integer(const std::map<std::string, std::string>& pairs, const char* key, long long low,
                                 long long high) {
    auto it = pairs.find(key);
    if (it == pairs.end())
        return 0;
    const char* text = it->second.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise reject a good value.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // Only leading digits are needed: "12abc" reads as 12, while "abc" leaves end at the start and
    // counts as 0.
    if (end == text)
        return 0;
    if (errno == ERANGE || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

const BitmapFont* BitmapFont::forFile(const std::string& file) {
    // Keyed by full path, so two names that resolve to the same file share one font. Entries are
    // not removed, which keeps the returned pointers valid, and failed loads are not stored, so a
    // later call tries again.
    static std::map<std::string, std::unique_ptr<BitmapFont>> fonts;
    const std::string full = resource_files::fullPath(file);
    if (full.empty()) {
        log("[BitmapFont] font file not found: %s", file.c_str());
        return nullptr;
    }
    auto it = fonts.find(full);
    if (it != fonts.end())
        return it->second.get();
    std::string text;
    auto font = std::make_unique<BitmapFont>();
    font->m_path = full;
    if (!resource_files::readText(full, text) || !font->parse(text)) {
        log("[BitmapFont] not a font description: %s", file.c_str());
        return nullptr;
    }
    const std::string directory = resource_files::directoryOf(full);
    for (std::string& page : font->m_pages) page = directory + page;
    // The pointer is taken before the move, which leaves font null.
    const BitmapFont* raw = font.get();
    fonts.emplace(full, std::move(font));
    return raw;
}

bool BitmapFont::parse(std::string_view text) {
    bool hasCommon = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Advancing before the tag is examined lets the branches below use continue without
        // repeating the same line.
        start = end + 1;
        const std::size_t space = line.find(' ');
        const std::string_view tag = line.substr(0, space);
        // The tag is cut off first; a line that is a tag alone gets an empty map, so its numbers
        // read as 0.
        const auto pairs = pairsOf(space == std::string_view::npos ? std::string_view() : line.substr(space));
        if (tag == "info") {
            // A negative size is stored by its magnitude: size=-32 gives 32.
            m_fontSize = std::abs(number(pairs, "size"));
        } else if (tag == "common") {
            hasCommon = true;
            m_lineHeight = number(pairs, "lineHeight");
            m_base = number(pairs, "base");
        } else if (tag == "page") {
            const auto page = integer(pairs, "id", 0, kMaxPage);
            if (!page) {
                log("[BitmapFont] page id out of range, line skipped");
                continue;
            }
            const auto id = static_cast<std::size_t>(*page);
            // Page lines may come in any order. If id 2 comes first the list grows to three slots,
            // and 0 and 1 stay empty until their own lines fill them.
            if (m_pages.size() <= id)
                m_pages.resize(id + 1);
            auto it = pairs.find("file");
            if (it != pairs.end())
                m_pages[id] = it->second;
        } else if (tag == "char") {
            const auto id = integer(pairs, "id", 0, kMaxCodePoint);
            const auto page = integer(pairs, "page", 0, kMaxPage);
            if (!id || !page) {
                log("[BitmapFont] char id or page out of range, line skipped");
                continue;
            }
            Glyph glyph;
            glyph.rect = Rect(number(pairs, "x"), number(pairs, "y"), number(pairs, "width"), number(pairs, "height"));
            glyph.xOffset = number(pairs, "xoffset");
            glyph.yOffset = number(pairs, "yoffset");
            glyph.xAdvance = number(pairs, "xadvance");
            glyph.page = static_cast<int>(*page);
            m_glyphs[static_cast<char32_t>(*id)] = glyph;
        } else if (tag == "kerning") {
            const auto first = integer(pairs, "first", 0, kMaxCodePoint);
            const auto second = integer(pairs, "second", 0, kMaxCodePoint);
            if (!first || !second) {
                log("[BitmapFont] kerning pair out of range, line skipped");
                continue;
            }
            m_kerning[{static_cast<char32_t>(*first), static_cast<char32_t>(*second)}] = number(pairs, "amount");
        }
    }
    return hasCommon;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t left, char32_t right) const {
    if (m_kerning.empty())
        return 0.0f;
    auto it = m_kerning.find({left, right});
    return it == m_kerning.end() ? 0.0f : it->second;
}

// A character without a glyph adds no advance but still becomes previous, so the next pair is
// looked up against it. A previous of 0 means the line has just begun and no kerning applies. With
// advances 10 and 12 and a kerning of -1, the width goes from 0 to 10 and then to 21.
void BitmapFont::addToLine(char32_t codePoint, float& width, char32_t& previous) const {
    if (const Glyph* g = glyph(codePoint))
        width += g->xAdvance;
    if (previous)
        width += kerning(previous, codePoint);
    previous = codePoint;
}

float BitmapFont::measure(std::u32string_view text) const {
    float width = 0.0f;
    char32_t previous = 0;
    for (char32_t cp : text) addToLine(cp, width, previous);
    return width;
}

void BitmapFont::measurePrefixes(std::u32string_view text, std::vector<float>& widths) const {
    // The same additions in the same order as measure, so each prefix's width is exactly its measure.
    widths.clear();
    // One more slot than characters, for the empty prefix: two characters with widths as in the
    // addToLine example give 0, 10, 21.
    widths.reserve(text.size() + 1);
    float width = 0.0f;
    char32_t previous = 0;
    widths.push_back(width);
    for (char32_t cp : text) {
        addToLine(cp, width, previous);
        widths.push_back(width);
    }
}

}  // namespace engine
