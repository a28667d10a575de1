/*
 * Draws placeholder page pictures for skeleton atlases, so that each atlas finds the images it
 * names. Atlas text is parsed line by line into pages and regions, pages without a size get one
 * from their regions, and each region is painted as a rimmed plate on a canvas. A bad atlas, page
 * or write is remembered in the result while the remaining ones are still processed.
 */
#include "tools/standin/AtlasPageWriter.h"

#include "tools/standin/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace standin {
namespace {

// Also strips the carriage return left by getline on files with Windows line ends; without that, a
// blank line there would not read as blank and pages would run together.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Text that isn't a number becomes 0, so "256, 128" gives {256, 128} and "true" gives {0}. Callers
// check the count before they index.
std::vector<int> numbersOf(const std::string& text) {
    std::vector<int> numbers;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) numbers.push_back(std::atoi(trimmed(part).c_str()));
    return numbers;
}

/// A colour per region name (FNV-1a of the name as a hue), so neighbours differ and runs agree.
Rgba colorOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    // Read as unsigned char, so bytes above 127 hash alike whether or not plain char is signed.
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    // The hue runs from 0 to just under 6, and its whole part picks one of six colour ranges. A
    // hue of 1.5 gives x = 0.5 and case 1, so red 0.5, green 1, blue 0, which the last line turns
    // into 0.575, 0.90, 0.25.
    const float hue = static_cast<float>(hash % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = 1;
            g = x;
            break;
        case 1:
            r = x;
            g = 1;
            break;
        case 2:
            g = 1;
            b = x;
            break;
        case 3:
            g = x;
            b = 1;
            break;
        case 4:
            r = x;
            b = 1;
            break;
        default:
            r = 1;
            b = x;
            break;
    }
    // Keeps each channel between 0.25 and 0.90, so a plate stays distinct from its darkened rim.
    return Rgba{0.25f + 0.65f * r, 0.25f + 0.65f * g, 0.25f + 0.65f * b, 1.0f};
}

}  // namespace

// Works as a small state machine: expectPage says whether the next name opens a page, and region
// says whether a "key: value" line belongs to a region or to the page itself.
std::vector<AtlasPage> readAtlasPages(const std::string& text) {
    std::vector<AtlasPage> pages;
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;
    AtlasPage::Region* region = nullptr;
    while (std::getline(in, raw)) {
        const std::string line = trimmed(raw);
        // A blank line ends the page, so the next line without a colon is a page name and not a
        // region.
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                pages.push_back(AtlasPage{line, 0, 0, {}});
                expectPage = false;
                region = nullptr;
            } else if (!pages.empty()) {
                pages.back().regions.push_back(AtlasPage::Region{line});
                // Points into the vector, so it holds just until the next region or page is added;
                // both of those places set it again.
                region = &pages.back().regions.back();
            }
            continue;
        }
        if (pages.empty())
            continue;
        const std::string key = trimmed(line.substr(0, colon));
        const std::vector<int> values = numbersOf(line.substr(colon + 1));
        const std::string value = trimmed(line.substr(colon + 1));
        // "size" means the page before the first region and the region after it.
        if (!region) {
            if (key == "size" && values.size() >= 2) {
                pages.back().width = values[0];
                pages.back().height = values[1];
            }
        } else if (key == "xy" && values.size() >= 2) {
            region->x = values[0];
            region->y = values[1];
        } else if (key == "size" && values.size() >= 2) {
            region->width = values[0];
            region->height = values[1];
        } else if (key == "bounds" && values.size() >= 4) {
            region->x = values[0];
            region->y = values[1];
            region->width = values[2];
            region->height = values[3];
        } else if (key == "rotate") {
            region->rotated = value == "true" || value == "90";
        }
    }
    // The page must reach the far edge of its furthest region. A 20 x 10 region at 0, 0 and a
    // turned 16 x 30 one at 20, 0, which covers 30 x 16, give a page of 50 x 16.
    for (AtlasPage& page : pages) {
        if (page.width > 0 && page.height > 0)
            continue;
        for (const AtlasPage::Region& r : page.regions) {
            page.width = std::max(page.width, r.x + (r.rotated ? r.height : r.width));
            page.height = std::max(page.height, r.y + (r.rotated ? r.width : r.height));
        }
    }
    return pages;
}

bool writeAtlasPages(const std::string& assetDir, const std::string& outputDir, std::vector<std::string>& written) {
    const fs::path root = fs::path(assetDir) / "spine";
    std::error_code ec;
    // Assets without a spine directory are not an error; there is nothing to draw.
    if (!fs::is_directory(root, ec))
        return true;
    std::vector<fs::path> atlases;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".atlas")
            atlases.push_back(it->path());
    // Directory order is unspecified, so sorting keeps the written list and the messages in the
    // same order from run to run.
    std::sort(atlases.begin(), atlases.end());
    bool ok = true;
    for (const fs::path& atlas : atlases) {
        std::ifstream in(atlas, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::vector<AtlasPage> pages = readAtlasPages(text);
        // For "<assetDir>/spine/home/plant.atlas" this is "spine/home", which puts the page at the
        // matching place under the output directory.
        const std::string relative = fs::relative(atlas.parent_path(), fs::path(assetDir)).generic_string();
        if (pages.empty()) {
            std::fprintf(stderr, "standin: atlas without pages: %s\n", atlas.c_str());
            ok = false;
            continue;
        }
        for (const AtlasPage& page : pages) {
            // Checked before the canvas is made. A page with neither a size line nor regions still
            // has 0 x 0 here and is refused.
            if (page.width <= 0 || page.height <= 0 || page.width > 8192 || page.height > 8192) {
                std::fprintf(stderr, "standin: atlas %s: page %s has no usable size\n", atlas.c_str(),
                             page.name.c_str());
                ok = false;
                continue;
            }
            Canvas canvas(page.width, page.height);
            for (const AtlasPage::Region& r : page.regions) {
                const float w = static_cast<float>(r.rotated ? r.height : r.width);
                const float h = static_cast<float>(r.rotated ? r.width : r.height);
                const Rgba color = colorOf(r.name);
                const float radius = std::min(w, h) * 0.18f;
                // The dark plate goes down first and the lighter one over it, inset by the rim, so
                // a dark edge remains. A 100 x 80 region gets radius 14.4 and rim 3, leaving an
                // inner plate of 94 x 74 with radius 11.4; small regions get a thinner rim.
                canvas.fillRoundRect(float(r.x), float(r.y), w, h, radius, color.mixedWith(Rgba{0, 0, 0, 1}, 0.45f));
                const float rim = std::min(3.0f, std::min(w, h) * 0.1f);
                canvas.fillRoundRect(float(r.x) + rim, float(r.y) + rim, w - 2 * rim, h - 2 * rim,
                                     std::max(0.0f, radius - rim), color);
            }
            const std::string path = relative + "/" + page.name;
            if (!canvas.writePng(outputDir + "/" + path))
                ok = false;
            written.push_back(path);
        }
    }
    return ok;
}

}  // namespace standin
