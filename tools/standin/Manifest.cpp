/*
 * Parses a JSON manifest into typed rows and gathers the problems it finds instead of stopping at
 * the first. The palette is loaded before any row because rows look their colours up in it, and
 * the sheet list before the pictures because each picture must name a listed sheet or be a loose
 * file. Pictures, fonts and sounds then share one table of names, so a clash is caught across
 * sections too. Rows without a name are dropped, while other faulty rows stay in the result, so
 * callers have to look at the error list before using it.
 */
#include "tools/standin/Manifest.h"

#include "tools/standin/GlyphRasterizer.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace standin {
namespace {

using Json = nlohmann::json;

// Largest width or height accepted for a picture, inclusive.
constexpr int kMaxSide = 4096;
const std::set<std::string> kLooks = {"flat", "round", "circle", "glow", "glyph", "word", "pointer"};

/// Resolves colours: a palette name or "#RRGGBB[AA]", then an optional tone.
class Colors {
public:
    // Keeps a reference to `errors`, which must outlive this object.
    Colors(const Json& palette, std::vector<std::string>& errors) : m_errors(errors) {
        if (!palette.is_object())
            return;
        for (auto it = palette.begin(); it != palette.end(); ++it) {
            Rgba color;
            if (!it.value().is_string() || !parseHexColor(it.value().get<std::string>(), color))
                m_errors.push_back("palette entry " + it.key() + ": not a colour");
            // A bad entry is stored as well, with the default opaque black, so rows that use its
            // name do not each report an unknown colour.
            m_palette[it.key()] = color;
        }
    }

    // A missing or non-string value takes the fallback without an error. Palette names are tried
    // before hex, so an entry whose name looks like a hex colour wins. Unknown text is recorded
    // and yields opaque black.
    Rgba resolve(const Json& row, const char* key, const char* fallback, const std::string& where) const {
        const std::string text = row.contains(key) && row[key].is_string() ? row[key].get<std::string>() : fallback;
        Rgba color;
        if (auto it = m_palette.find(text); it != m_palette.end())
            color = it->second;
        else if (!parseHexColor(text, color))
            m_errors.push_back(where + ": unknown colour " + text);
        return color;
    }

    Rgba toned(Rgba color, const Json& row, const std::string& where) const {
        const std::string tone = row.value("tone", std::string());
        if (tone.empty())
            return color;
        if (tone == "grey") {
            const float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
            // Half luma, half mid grey, so dark and bright colours end up close together: pure red
            // has luma 0.3 and becomes 0.46.
            return Rgba{luma, luma, luma, color.a}.mixedWith(Rgba{0.62f, 0.62f, 0.62f, color.a}, 0.5f);
        }
        // Moves each channel 45% of the way to white: 0.2 becomes 0.56.
        if (tone == "light")
            return color.mixedWith(Rgba{1, 1, 1, color.a}, 0.45f);
        // Keeps 45% of each channel: 0.8 becomes 0.36.
        if (tone == "dark")
            return color.mixedWith(Rgba{0, 0, 0, color.a}, 0.55f);
        m_errors.push_back(where + ": unknown tone " + tone);
        return color;
    }

private:
    std::map<std::string, Rgba> m_palette;
    // Being a reference, it lets the const methods above append messages.
    std::vector<std::string>& m_errors;
};

// The outputs stay untouched when the value is not a pair of integers, but a pair out of range is
// stored before being refused.
bool readSize(const Json& row, int& width, int& height) {
    const Json* size = row.contains("size") ? &row["size"] : nullptr;
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer())
        return false;
    width = (*size)[0].get<int>();
    height = (*size)[1].get<int>();
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Runs before the row has been checked, so it accepts rows that are not objects and shows "?" for
// the name. Rows count from 1: index 2 reads "pictures row 3 (...)".
std::string whereOf(const char* section, std::size_t index, const Json& row) {
    const std::string name = row.is_object() && row.contains("name") && row["name"].is_string()
                                 ? row["name"].get<std::string>()
                                 : std::string("?");
    return std::string(section) + " row " + std::to_string(index + 1) + " (" + name + ")";
}

}  // namespace

Manifest readManifest(const std::string& path, std::vector<std::string>& errors) {
    Manifest manifest;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back("cannot read " + path);
        return manifest;
    }
    // The false argument turns parse exceptions off; bad JSON comes back as a discarded value,
    // tested next.
    const Json root = Json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errors.push_back(path + " is not a JSON object");
        return manifest;
    }
    const Colors colors(root.value("palette", Json::object()), errors);

    // Where each name was first seen: no name may be written twice, and a frame lives in one sheet.
    std::map<std::string, std::pair<std::string, std::string>> seen;  // name -> (where, sheet)
    // Records the first owner of a name and reports later ones against it; the first entry is
    // never replaced. Fonts and sounds pass an empty sheet.
    auto claim = [&](const std::string& name, const std::string& sheet, const std::string& where) {
        auto [it, fresh] = seen.emplace(name, std::make_pair(where, sheet));
        if (fresh)
            return;
        const std::string& other = it->second.second;
        // The two-sheet message needs two different real sheets. A name in a.plist and b.plist
        // gets it; the same name twice in a.plist, or once there and once as a loose file, is a
        // plain duplicate.
        if (other != sheet && other != kLooseFile && sheet != kLooseFile && !other.empty() && !sheet.empty())
            errors.push_back(where + ": frame in two sheets, " + other + " and " + sheet + " (" + it->second.first +
                             ")");
        else
            errors.push_back(where + ": duplicate name, first at " + it->second.first);
    };

    std::set<std::string> sheets;
    for (const Json& sheet : root.value("sheets", Json::array())) {
        // The length test also guards the suffix test: for a five-character name, size - 6 wraps
        // to the very npos that rfind returns, and the name would pass.
        if (!sheet.is_string() || sheet.get<std::string>().size() < 7 ||
            sheet.get<std::string>().rfind(".plist") != sheet.get<std::string>().size() - 6) {
            errors.push_back("sheets: not a plist name: " + sheet.dump());
            continue;
        }
        // A repeated sheet is reported but still added to the manifest's list.
        if (!sheets.insert(sheet.get<std::string>()).second)
            errors.push_back("sheets: duplicate sheet " + sheet.get<std::string>());
        manifest.sheets.push_back(sheet.get<std::string>());
    }

    const Json pictures = root.value("pictures", Json::array());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Json& row = pictures[i];
        PictureRow picture;
        // Set before the checks so that even a row without a name can be pointed at.
        picture.where = whereOf("pictures", i, row);
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string() ||
            row["name"].get<std::string>().empty()) {
            errors.push_back(picture.where + ": no name");
            continue;
        }
        picture.name = row["name"].get<std::string>();
        picture.sheet = row.value("sheet", std::string());
        // An absent sheet reads as empty text, which is never in the set, and is reported as
        // missing.
        if (picture.sheet != kLooseFile && !sheets.count(picture.sheet))
            errors.push_back(picture.where + ": sheet " + (picture.sheet.empty() ? "missing" : picture.sheet) +
                             " is neither \"file\" nor listed under sheets");
        claim(picture.name, picture.sheet, picture.where);
        if (!readSize(row, picture.width, picture.height))
            errors.push_back(picture.where + ": bad size " + (row.contains("size") ? row["size"].dump() : "(none)"));
        if (row.contains("insets")) {
            const Json& insets = row["insets"];
            bool ok = insets.is_array() && insets.size() == 4;
            // Stops at the first entry that is not a non-negative integer, so get<int> is not
            // called on other types.
            for (std::size_t k = 0; ok && k < 4; ++k) {
                ok = insets[k].is_number_integer() && insets[k].get<int>() >= 0;
                if (ok)
                    picture.insets[k] = insets[k].get<int>();
            }
            // Needs the size read above, as offset plus centre must stay within the picture. In a
            // picture 40 wide, x 10 with width 20 ends at 30 and fits; x 25 with width 20 ends at
            // 45 and does not.
            ok = ok && picture.insets[0] + picture.insets[2] <= picture.width &&
                 picture.insets[1] + picture.insets[3] <= picture.height;
            if (!ok)
                errors.push_back(picture.where + ": cap insets " + insets.dump() + " do not fit the picture");
            picture.hasInsets = true;
        }
        picture.look = row.value("look", std::string("round"));
        if (!kLooks.count(picture.look))
            errors.push_back(picture.where + ": unknown look " + picture.look);
        // The tone changes only this main colour; text and badge colours are used as resolved.
        picture.color = colors.toned(colors.resolve(row, "color", "#8c8c8c", picture.where), row, picture.where);
        picture.text = row.value("text", std::string());
        if ((picture.look == "glyph" || picture.look == "word") && picture.text.empty())
            errors.push_back(picture.where + ": a " + picture.look + " needs a text");
        picture.textColor = colors.resolve(row, "textColor", "#ffffff", picture.where);
        if (row.contains("badge")) {
            picture.hasBadge = true;
            picture.badge = colors.resolve(row, "badge", "#f7c531", picture.where);
        }
        picture.radius = row.value("radius", -1.0f);
        picture.border = row.value("border", 0);
        // Replaces any alpha that came with the colour, so it has to follow the colour's
        // resolution. Values out of range are clamped without an error: 300 acts as 255.
        if (row.contains("alpha"))
            picture.color.a = std::clamp(row.value("alpha", 255), 0, 255) / 255.0f;
        // The lower limit keeps a squashed circle from vanishing altogether.
        picture.squash = std::clamp(row.value("squash", 1.0f), 0.05f, 1.0f);
        // A tip that is not a pair is ignored, and the row keeps its default anchor.
        if (row.contains("tip") && row["tip"].is_array() && row["tip"].size() == 2)
            picture.tip = {row["tip"][0].get<float>(), row["tip"][1].get<float>()};
        manifest.pictures.push_back(std::move(picture));
    }

    const Json fonts = root.value("fonts", Json::array());
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const Json& row = fonts[i];
        FontRow font;
        font.where = whereOf("fonts", i, row);
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string()) {
            errors.push_back(font.where + ": no name");
            continue;
        }
        font.name = row["name"].get<std::string>();
        // writeBitmapFont cuts the last four characters off to name the page, so the suffix must
        // be there. As with sheets, the length test keeps a three-character name from matching by
        // wraparound.
        if (font.name.size() < 5 || font.name.rfind(".fnt") != font.name.size() - 4)
            errors.push_back(font.where + ": a bitmap font's name ends in .fnt");
        claim(font.name, std::string(), font.where);
        font.glyphs = decodeUtf8(row.value("glyphs", std::string()));
        if (font.glyphs.empty())
            errors.push_back(font.where + ": no glyphs");
        // A missing size reads as 0 and fails the range check below.
        font.size = row.value("size", 0);
        if (font.size < 6 || font.size > 512)
            errors.push_back(font.where + ": bad size " + std::to_string(font.size));
        font.color = colors.resolve(row, "color", "#ffffff", font.where);
        // Clamped without a report, unlike the size: 20 becomes 16 and negative values become 0.
        font.outline = std::clamp(row.value("outline", 0), 0, 16);
        font.outlineColor = colors.resolve(row, "outlineColor", "#15171f", font.where);
        manifest.fonts.push_back(std::move(font));
    }

    const Json sounds = root.value("sounds", Json::array());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Json& row = sounds[i];
        SoundRow sound;
        sound.where = whereOf("sounds", i, row);
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string()) {
            errors.push_back(sound.where + ": no name");
            continue;
        }
        sound.name = row["name"].get<std::string>();
        claim(sound.name, std::string(), sound.where);
        sound.milliseconds = row.value("ms", 0);
        // The mere presence of "notes" makes the row a track, and its "pitch" is then not read.
        sound.track = row.contains("notes");
        if (sound.track) {
            // A note that is not a number becomes 0, which the pitch range below rejects; a
            // missing pitch is caught the same way.
            for (const Json& note : row["notes"]) sound.notes.push_back(note.is_number() ? note.get<float>() : 0.0f);
        } else {
            sound.notes.push_back(row.value("pitch", 0.0f));
        }
        // An empty note list has to be refused here, since the loop below would find nothing wrong
        // with it.
        bool ok = !sound.notes.empty() && sound.milliseconds >= 20 && sound.milliseconds <= 20000;
        for (float note : sound.notes) ok = ok && note >= 50.0f && note <= 5000.0f;
        if (!ok)
            errors.push_back(sound.where + ": needs a length of 20 to 20000 ms and pitches of 50 to 5000 Hz");
        manifest.sounds.push_back(std::move(sound));
    }
    // Returned even when errors were found, holding the rows gathered so far.
    return manifest;
}

}  // namespace standin
