/*
 * Finds font files for names and measures text from the glyph metrics in them, without drawing
 * anything. forFile loads a file once into a process-wide map; the measuring methods then add up
 * advances and kerning as whole font units and scale the sum to the wanted size at the end. The
 * const methods still fill advance caches and use the glyph slot of the shared FreeType face with
 * no lock, so calls must not overlap.
 */
#include "engine/render/FontFace.h"

#include "engine/base/Log.h"
#include "engine/platform/Utf8.h"
#include "engine/render/ResourceFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace engine {
namespace {

// Started on the first call, and the result is kept even when it is null, so a failed start is
// logged once and not tried again. The handle is not released here, which leaves a live library
// for the faces that forFile's static map closes at exit.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            log("[Font] FreeType does not start");
            return static_cast<FT_Library>(nullptr);
        }
        return created;
    }();
    return lib;
}

constexpr const char* kRobotoDirectory = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSystemBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 would be where char is signed.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// The file an app font name measures with: the asset itself, else the installed Roboto face of the
/// same file name, else the Roboto face of the weight the name suggests (logged once per name).
std::string resolveAppFontFileImpl(const std::string& fontFile) {
    // An empty path is taken to mean that the file was not found, here and in the Roboto lookup
    // below.
    std::string full = resource_files::fullPath(fontFile);
    if (!full.empty())
        return full;
    // Keeps the part after the last slash: "fonts/Roboto-Bold.ttf" gives "Roboto-Bold.ttf", and a
    // name without a slash is used whole.
    const auto slash = fontFile.find_last_of('/');
    const std::string base = slash == std::string::npos ? fontFile : fontFile.substr(slash + 1);
    full = resource_files::fullPath(kRobotoDirectory + base);
    if (!full.empty())
        return full;
    // The first match wins and case is ignored: "Title-SemiBold.ttf" contains "bold" and gets
    // Roboto-Bold, while "Title-Italic.ttf" matches nothing and stays with Roboto-Regular.
    const std::string name = lowered(base);
    const char* weight = "Roboto-Regular.ttf";
    if (name.find("bold") != std::string::npos)
        weight = "Roboto-Bold.ttf";
    else if (name.find("medium") != std::string::npos)
        weight = "Roboto-Medium.ttf";
    else if (name.find("light") != std::string::npos)
        weight = "Roboto-Light.ttf";
    // insert() reports true only for a name not seen before, which limits the message to one per
    // name even though the lookup runs on each call.
    static std::set<std::string> reported;
    if (reported.insert(fontFile).second)
        log("[Label] font %s not found; measuring with %s", fontFile.c_str(), weight);
    return resource_files::fullPath(std::string(kRobotoDirectory) + weight);
}

// Only the weight is taken from the name, not the family: "Arial" gives DejaVuSans.ttf and "Arial
// Medium" gives DejaVuSans-Bold.ttf.
std::string resolveSystemFontFileImpl(const std::string& fontName) {
    const std::string name = lowered(fontName);
    const bool bold = name.find("bold") != std::string::npos || name.find("medium") != std::string::npos;
    return resource_files::fullPath(bold ? kSystemBoldFont : kSystemFont);
}

}  // namespace

// Both ends of each range are included: 0x3042 falls in the first range, while 'A' (0x41) falls in
// none.
bool isCjkCodePoint(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x3000 && c <= 0x303f);
}

std::string resolveAppFontFile(const std::string& fontFile) {
    return resolveAppFontFileImpl(fontFile);
}

std::string resolveSystemFontFile(const std::string& fontName) {
    return resolveSystemFontFileImpl(fontName);
}

std::string resolveFontFace(const std::string& face) {
    // The length test comes first because size() - 4 would wrap around for shorter names and make
    // compare throw. The match is case-sensitive, so a name ending in ".TTF" goes to the system
    // fonts.
    const bool ttf = face.size() >= 4 && face.compare(face.size() - 4, 4, ".ttf") == 0;
    return ttf ? resolveAppFontFile(face) : resolveSystemFontFile(face);
}

struct FontFace::Impl {
    std::vector<unsigned char> bytes;  // FreeType reads the face from this buffer for its whole life
    FT_Face face = nullptr;
};

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // The byte count is an upper bound, since each code point pushed consumes at least one byte;
    // the string does not reallocate in the loop.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = readUtf8(text, i, code);
        if (length == 0) {
            out.push_back(0xfffd);  // drawn as the replacement mark; the next byte starts afresh
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    // A lower bound this time: code points from 128 up take two or more bytes, so the string may
    // still grow.
    out.reserve(text.size());
    for (char32_t code : text) appendUtf8(out, code);
    return out;
}

// Faces are keyed by the exact path string. Failures are not stored, so a later call for the same
// path tries, and logs, again.
FontFace* FontFace::forFile(const std::string& fullPath) {
    static std::map<std::string, std::unique_ptr<FontFace>> faces;
    auto it = faces.find(fullPath);
    if (it != faces.end())
        return it->second.get();
    if (!library())
        return nullptr;

    // The constructor is private, which std::make_unique cannot reach, hence the plain new inside
    // this member.
    std::unique_ptr<FontFace> face(new FontFace());
    face->m_impl = std::make_unique<Impl>();
    face->m_path = fullPath;
    if (!resource_files::readBytes(fullPath, face->m_impl->bytes) || face->m_impl->bytes.empty()) {
        log("[Font] cannot read font file: %s", fullPath.c_str());
        return nullptr;
    }
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(library(), face->m_impl->bytes.data(), static_cast<FT_Long>(face->m_impl->bytes.size()), 0,
                           &ft) != 0 ||
        !FT_IS_SCALABLE(ft)) {
        // The face can be open here when it was only refused as not scalable, so it needs closing.
        // m_impl->face is still null at this point, which keeps the destructor from closing it a
        // second time.
        if (ft)
            FT_Done_Face(ft);
        log("[Font] not a scalable font: %s", fullPath.c_str());
        return nullptr;
    }
    face->m_impl->face = ft;
    // The scaling methods divide by this value, so it must not be zero.
    face->m_unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
    face->m_ascender = ft->ascender;
    face->m_descender = ft->descender;
    // The descender is negative below the baseline, so subtracting adds it: 900 and -200 give a
    // height of 1100.
    face->m_height = ft->height > 0 ? ft->height : ft->ascender - ft->descender;
    face->m_hasKerning = FT_HAS_KERNING(ft);
    // Zero is a valid advance, as for combining marks, so -1 marks the entries not looked up yet.
    face->m_asciiAdvances.fill(-1);
    // Taken before the move, which leaves the unique_ptr empty. The map owns the face from then
    // on, and the pointer stays valid as more faces are added.
    FontFace* raw = face.get();
    faces.emplace(fullPath, std::move(face));
    return raw;
}

// The face is closed in the destructor body, before the members go, so the font bytes it reads
// from still exist.
FontFace::~FontFace() {
    if (m_impl && m_impl->face)
        FT_Done_Face(m_impl->face);
}

// Looks in the array for ASCII and in the hash map for the rest, and asks FreeType only on a miss.
// A glyph that fails to load is cached with width 0.
int FontFace::advanceUnits(char32_t codePoint) const {
    if (codePoint < 128 && m_asciiAdvances[codePoint] >= 0)
        return m_asciiAdvances[codePoint];
    if (codePoint >= 128) {
        auto it = m_advances.find(codePoint);
        if (it != m_advances.end())
            return it->second;
    }
    FT_Face ft = m_impl->face;
    int units = 0;
    const FT_UInt index = FT_Get_Char_Index(ft, codePoint);
    // With FT_LOAD_NO_SCALE the advance comes in font units, so one cached number serves all
    // sizes.
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
        units = static_cast<int>(ft->glyph->advance.x);
    if (codePoint < 128)
        m_asciiAdvances[codePoint] = units;
    else
        m_advances.emplace(codePoint, units);
    return units;
}

float FontFace::advance(char32_t codePoint, float size) const {
    if (codePoint == '\n' || codePoint == '\r')
        return 0.0f;
    // An advance of 1200 units at size 20 in a face of 1000 units per em gives 1200 * 20 / 1000 =
    // 24.
    return static_cast<float>(advanceUnits(codePoint)) * size / static_cast<float>(m_unitsPerEm);
}

float FontFace::kerning(char32_t left, char32_t right, float size) const {
    if (!m_hasKerning)
        return 0.0f;
    FT_Face ft = m_impl->face;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(ft, FT_Get_Char_Index(ft, left), FT_Get_Char_Index(ft, right), FT_KERNING_UNSCALED, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x) * size / static_cast<float>(m_unitsPerEm);
}

long FontFace::unitsAdded(char32_t codePoint, char32_t& previous) const {
    if (codePoint == '\n' || codePoint == '\r')
        return 0;
    long units = advanceUnits(codePoint);
    // A previous of 0 means that the line has no character yet, so the first one gets no kerning.
    if (previous && m_hasKerning) {
        FT_Vector delta{0, 0};
        FT_Face ft = m_impl->face;
        if (FT_Get_Kerning(ft, FT_Get_Char_Index(ft, previous), FT_Get_Char_Index(ft, codePoint), FT_KERNING_UNSCALED,
                           &delta) == 0)
            units += delta.x;
    }
    previous = codePoint;
    return units;
}

// Summing whole units and scaling once keeps rounding errors from piling up along the line.
float FontFace::measure(std::u32string_view text, float size) const {
    long units = 0;
    char32_t previous = 0;
    for (char32_t cp : text) units += unitsAdded(cp, previous);
    return static_cast<float>(units) * size / static_cast<float>(m_unitsPerEm);
}

// Uses the same sum and scaling as measure, so the two agree on each prefix. With advances of 500
// and 600, kerning of -50, size 10 and 1000 units per em, the widths are 0, 5 and 10.5. A line
// break repeats the width before it, which keeps the indices in step with the text.
void FontFace::measurePrefixes(std::u32string_view text, float size, std::vector<float>& widths) const {
    widths.clear();
    widths.reserve(text.size() + 1);
    long units = 0;
    char32_t previous = 0;
    widths.push_back(0.0f);
    for (char32_t cp : text) {
        units += unitsAdded(cp, previous);
        widths.push_back(static_cast<float>(units) * size / static_cast<float>(m_unitsPerEm));
    }
}

bool FontFace::hasGlyph(char32_t codePoint) const {
    // FreeType returns index 0 for a code point the font does not map.
    return FT_Get_Char_Index(m_impl->face, codePoint) != 0;
}

}  // namespace engine
