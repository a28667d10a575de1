/*
 * Collects named pictures in memory, then packs them on shelves in a single texture and describes
 * their places in an XML property list. Packing fixes every position first; the texture and the
 * list are both produced from those same positions, so they agree. The texture is written first,
 * and if that fails no list is written.
 */
#include "tools/standin/SheetWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace standin {
namespace {

constexpr int kPadding = 2;  // keeps bilinear sampling of one frame from reaching its neighbour
constexpr int kMaxWidth = 2048;

// Escapes what would break element text. Quotes stay as they are, since the results are never put
// in attributes, and multi-byte UTF-8 passes through unchanged.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

// The name becomes a dictionary key in the list and is not compared with earlier ones, so keeping
// names distinct is up to the caller.
void SheetWriter::add(const std::string& frameName, Canvas picture) {
    m_frames.push_back(Frame{frameName, std::move(picture)});
}

bool SheetWriter::write(const std::string& outputDir) const {
    // Shelf packing, tallest first (then by name, so the layout never depends on manifest order).
    std::vector<const Frame*> order;
    // These pointers stay valid because m_frames does not change during the write.
    for (const Frame& frame : m_frames) order.push_back(&frame);
    std::sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
        if (a->picture.height() != b->picture.height())
            return a->picture.height() > b->picture.height();
        return a->name < b->name;
    });
    int sheetWidth = 256;
    // The sheet is 1024 wide unless a frame needs more: a picture 300 wide keeps 1024, one 1500
    // wide gives 1504. Any frame therefore fits on a shelf of its own.
    for (const Frame* frame : order) sheetWidth = std::max(sheetWidth, frame->picture.width() + 2 * kPadding);
    sheetWidth = std::min(std::max(sheetWidth, 1024), std::max(kMaxWidth, sheetWidth));

    struct Placed {
        const Frame* frame;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    int x = kPadding;
    int y = kPadding;
    int shelf = 0;
    for (const Frame* frame : order) {
        // With a width of 1024, frames 400 wide go to x 2 and 404; the third would end at 1208
        // with its padding, so it opens a new shelf. The first frame on a shelf is its tallest,
        // thanks to the sort.
        if (x + frame->picture.width() + kPadding > sheetWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed.push_back({frame, x, y});
        x += frame->picture.width() + kPadding;
        shelf = std::max(shelf, frame->picture.height());
    }
    // Adds the last shelf, which no wrap has counted yet. Without frames the texture is 1 by 4 and
    // the list has an empty frames dictionary.
    const int sheetHeight = std::max(1, y + shelf + kPadding);
    Canvas texture(placed.empty() ? 1 : sheetWidth, sheetHeight);
    for (const Placed& p : placed) texture.paste(p.frame->picture, p.x, p.y);

    // The name must have at least the six characters removed here. For "ui/menu.plist" the base is
    // "ui/menu" and the texture is named "menu.png", without the folder, as both files lie side by
    // side. With no slash, npos plus one wraps to 0 and the whole base is kept.
    const std::string base = m_plistName.substr(0, m_plistName.size() - 6);  // without ".plist"
    const std::string textureName = base.substr(base.find_last_of('/') + 1) + ".png";
    if (!texture.writePng(outputDir + "/" + base + ".png"))
        return false;

    // Positions are already stored, so sorting by name changes only the order of the entries.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.frame->name < b.frame->name; });
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    xml += "    <key>frames</key>\n    <dict>\n";
    for (const Placed& p : placed) {
        const int w = p.frame->picture.width();
        const int h = p.frame->picture.height();
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        xml += "        <key>" + xmlEscaped(p.frame->name) + "</key>\n        <dict>\n";
        xml += "            <key>frame</key><string>{{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}," +
               size + "}</string>\n";
        xml += "            <key>offset</key><string>{0,0}</string>\n";
        xml += "            <key>rotated</key><false/>\n";
        xml += "            <key>sourceColorRect</key><string>{{0,0}," + size + "}</string>\n";
        xml += "            <key>sourceSize</key><string>" + size + "</string>\n";
        xml += "        </dict>\n";
    }
    xml += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    xml += "        <key>format</key><integer>2</integer>\n";
    xml += "        <key>size</key><string>{" + std::to_string(texture.width()) + "," +
           std::to_string(texture.height()) + "}</string>\n";
    xml += "        <key>textureFileName</key><string>" + xmlEscaped(textureName) + "</string>\n";
    xml += "    </dict>\n</dict>\n</plist>\n";
    // The stream creates no folders, so the list's folder must exist by now. Binary mode keeps the
    // line ends the same on each platform.
    std::ofstream out(outputDir + "/" + m_plistName, std::ios::binary);
    out << xml;
    if (!out) {
        std::fprintf(stderr, "standin: cannot write %s\n", m_plistName.c_str());
        return false;
    }
    return true;
}

}  // namespace standin
