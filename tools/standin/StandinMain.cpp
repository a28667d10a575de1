// The stand-in art tool: paints the pictures, sprite sheets, bitmap fonts, atlas pages and sounds that
// the game's assets name but that are not in the repository, from the manifest beside this file, into
// a folder of the build tree. The same manifest gives the same bytes on every run.
//
//   standin --manifest manifest.json --assets <asset dir> --out <dir> [--stamp <file>]
//   standin --check manifest.json      (only reads and checks the manifest)

#include "tools/standin/AtlasPageWriter.h"
#include "tools/standin/BitmapFontWriter.h"
#include "tools/standin/GlyphRasterizer.h"
#include "tools/standin/Manifest.h"
#include "tools/standin/PicturePainter.h"
#include "tools/standin/SheetWriter.h"
#include "tools/standin/ToneWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kWordFont = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";
constexpr const char* kSymbolFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

int usage() {
    std::fprintf(stderr,
                 "usage: standin --manifest FILE --assets DIR --out DIR [--stamp FILE]\n"
                 "       standin --check FILE\n");
    return 2;
}

int fail(const std::string& manifest, const std::string& message) {
    std::fprintf(stderr, "standin: %s: %s\n", manifest.c_str(), message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    if (argc % 2 == 0)
        return usage();
    const bool checkOnly = options.count("--check") > 0;
    const std::string manifestPath = checkOnly ? options["--check"] : options["--manifest"];
    if (manifestPath.empty() || (!checkOnly && (options["--assets"].empty() || options["--out"].empty())))
        return usage();

    std::vector<std::string> errors;
    const standin::Manifest manifest = standin::readManifest(manifestPath, errors);
    if (!errors.empty()) {
        for (const std::string& error : errors)
            std::fprintf(stderr, "standin: %s: %s\n", manifestPath.c_str(), error.c_str());
        return 1;
    }
    if (checkOnly)
        return 0;

    standin::GlyphRasterizer wordFont;
    standin::GlyphRasterizer symbolFont;
    if (!wordFont.open(kWordFont) || !symbolFont.open(kSymbolFont))
        return 1;

    // The folder is the tool's own: start it afresh so a row taken out of the manifest leaves no file.
    const std::string out = options["--out"];
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);

    const standin::PicturePainter painter(wordFont, symbolFont);
    std::map<std::string, standin::SheetWriter> sheets;
    for (const std::string& sheet : manifest.sheets) sheets.emplace(sheet, standin::SheetWriter(sheet));
    for (const standin::PictureRow& row : manifest.pictures) {
        std::string error;
        standin::Canvas picture = painter.paint(row, error);
        if (!error.empty())
            return fail(manifestPath, row.where + ": " + error);
        if (row.sheet == standin::kLooseFile) {
            if (!picture.writePng(out + "/" + row.name))
                return fail(manifestPath, row.where + ": not written");
        } else {
            sheets.at(row.sheet).add(row.name, std::move(picture));
        }
    }
    for (const auto& [name, sheet] : sheets)
        if (!sheet.write(out))
            return fail(manifestPath, "sheet " + name + " not written");

    for (const standin::FontRow& row : manifest.fonts) {
        std::string error;
        if (!standin::writeBitmapFont(row, wordFont, out, error))
            return fail(manifestPath, row.where + ": " + (error.empty() ? "not written" : error));
    }

    std::vector<std::string> pages;
    if (!standin::writeAtlasPages(options["--assets"], out, pages))
        return fail(manifestPath, "atlas pages not written");

    for (const standin::SoundRow& row : manifest.sounds)
        if (!standin::writeTone(row, out))
            return fail(manifestPath, row.where + ": not written");

    if (!options["--stamp"].empty()) {
        std::ofstream stamp(options["--stamp"], std::ios::binary);
        stamp << manifest.pictures.size() << " pictures, " << manifest.sheets.size() << " sheets, "
              << manifest.fonts.size() << " fonts, " << pages.size() << " atlas pages, " << manifest.sounds.size()
              << " sounds\n";
    }
    return 0;
}
