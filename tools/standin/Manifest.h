#pragma once

#include "tools/standin/Canvas.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// tools/standin/manifest.json, one row a line so that rows added by different changes merge cleanly:
//   "palette":  colour names to "#RRGGBB[AA]".
//   "sheets":   every sheet written, even an empty one ("res/artword_en.plist").
//   "pictures": {"name", "sheet" (a listed sheet, or "file" for a loose PNG), "size": [w, h],
//                "look": flat | round | circle | glow | glyph | word | pointer, "color" (palette name or
//                hex), optional "tone": grey | light | dark, "alpha" 0..255, "insets": [x, y, w, h] as the
//                code passes them (round corners stay inside the caps), "border" (px), "text" (the glyph
//                or word; a label on other looks), "textColor", "badge" (a disc of that colour in the
//                middle), "radius", "squash" (a circle's width share), "tip" (a pointer's tip anchor)}.
//   "fonts":    {"name" (.fnt), "glyphs", "size" (px), "color", "outline" (px), "outlineColor"}.
//   "sounds":   {"name", "pitch" (Hz), "ms"} for an effect, {"name", "notes": [Hz...], "ms"} for a track.

namespace standin {

/// The sheet value of a picture that is a loose file rather than a frame.
inline constexpr const char* kLooseFile = "file";

/// One picture: a loose PNG or a frame of a sheet, and its look.
struct PictureRow {
    std::string where;  // "pictures row N (name)": how messages name the row
    std::string name;
    std::string sheet;  // a sheet's plist name, or kLooseFile
    int width = 0;
    int height = 0;
    bool hasInsets = false;
    std::array<int, 4> insets{};  // x, y, width, height of the centre, from the top left
    std::string look;             // flat, round, circle, glow, glyph, word, pointer
    Rgba color;
    std::string text;  // glyph and word looks; a label on other looks
    Rgba textColor{1, 1, 1, 1};
    bool hasBadge = false;
    Rgba badge;                             // a disc in the middle (a coin on a block)
    float radius = -1;                      // round: corner radius; -1 fits the cap insets
    int border = 0;                         // a darker rim this many pixels wide
    std::array<float, 2> tip{0.1f, 0.85f};  // pointer: the tip's anchor (x right, y up)
    float squash = 1.0f;                    // circle: its width over the picture's (a turning coin)
};

/// One bitmap font rasterised from the bold app font.
struct FontRow {
    std::string where;
    std::string name;  // the ".fnt" file; its page is the same name with ".png"
    std::u32string glyphs;
    int size = 0;  // pixels
    Rgba color;
    int outline = 0;
    Rgba outlineColor{0, 0, 0, 1};
};

/// One sound: an effect (one pitch) or a looping track (a few notes).
struct SoundRow {
    std::string where;
    std::string name;
    std::vector<float> notes;  // Hz; one for an effect
    int milliseconds = 0;
    bool track = false;
};

struct Manifest {
    std::vector<std::string> sheets;  // every sheet written, in order, even when it holds no frame
    std::vector<PictureRow> pictures;
    std::vector<FontRow> fonts;
    std::vector<SoundRow> sounds;
};

/// Reads and checks a manifest. Every problem found is appended to `errors`, naming its row; the
/// manifest is usable only when none was found.
[[nodiscard]] Manifest readManifest(const std::string& path, std::vector<std::string>& errors);

}  // namespace standin
