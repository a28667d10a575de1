/*
 * Builds the smallest skeleton and particle file sets that tests can load, as text filled in with
 * the caller's names and durations. Each description refers to its picture by bare file name, and
 * the picture is written into the same directory.
 */
#include "tests/support/WidgetFixtures.h"

#include "tests/support/RenderFixtures.h"

#include <sstream>

namespace testing_support {

// The extensions are appended to the base, not swapped in, so a dot within the base name survives.
void writeSkeleton(const std::filesystem::path& base, const std::vector<std::pair<std::string, float>>& animations) {
    const std::string page = base.filename().string() + ".png";
    std::ostringstream json;
    json << R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}],)"
         << R"("slots": [{"name": "body", "bone": "root", "attachment": "plain"}],)"
         << R"("skins": [{"name": "default", "attachments": {"body": {"plain": {}, "open": {}}}},)"
         << R"({"name": "gold", "attachments": {"body": {"shiny": {}}}}], "animations": {)";
    // Each animation turns the root bone between two keys, and the later key sets its length:
    // {"idle", 1.5} has keys at 0 and 1.5 and lasts 1.5 seconds. The comma goes before each entry
    // but the first, so an empty list still gives valid JSON.
    for (std::size_t i = 0; i < animations.size(); ++i) {
        json << (i ? "," : "") << '"' << animations[i].first << R"(": {"bones": {"root": {"rotate": [)"
             << R"({"time": 0, "angle": 0}, {"time": )" << animations[i].second << R"(, "angle": 10}]}}})";
    }
    json << "}}";
    writeTextFile(std::filesystem::path(base.string() + ".json"), json.str());
    writeTextFile(std::filesystem::path(base.string() + ".atlas"),
                  "\n" + page +
                      "\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                      "plain\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n");
    // The 8 x 8 size has to agree with the page size and the region in the atlas text above.
    writeSolidPng(base.parent_path() / page, 8, 8);
}

void writeParticle(const std::filesystem::path& plist, float duration) {
    std::ostringstream text;
    text << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
    <key>duration</key><real>)"
         << duration << R"(</real>
    <key>maxParticles</key><real>30</real>
    <key>particleLifespan</key><real>0.5</real>
    <key>particleLifespanVariance</key><real>0.1</real>
    <key>textureFileName</key><string>)"
         << plist.stem().string() << R"(.png</string>
</dict></plist>)";
    writeTextFile(plist, text.str());
    // For "fx/spark.plist" this is "fx/spark.png", the name put under textureFileName.
    writeSolidPng(plist.parent_path() / (plist.stem().string() + ".png"), 4, 4);
}

}  // namespace testing_support
