// The generated stand-in art against its manifest, the layouts and the sound table, and the tool's
// refusal of bad manifests.

#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/FontFace.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/platform/services/Sounds.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/StandinArt.h"

#include <expat.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing_support::standinArtDir;

/// The sheets the launcher loads before the first scene.
// The shared sheets and those the screens load for themselves (the home scene, the more-games dialog).
constexpr std::array<const char*, 6> kLauncherSheets = {"res/main.plist", "res/dialog.plist",
                                                        "res/spin.plist", "res/artword_en.plist",
                                                        "res/home.plist", "res/moregame.plist"};

// Parses the file anew on each call; malformed JSON throws and so fails the calling test.
Json readManifest() {
    std::ifstream in(testing_support::standinManifestPath());
    return Json::parse(in);
}

/// Runs the tool; its exit status and what it printed.
std::pair<int, std::string> runTool(const std::string& arguments) {
    // The error stream is merged into the pipe, so messages the tool prints there can be checked
    // too. The arguments pass through a shell, so a path containing spaces would be split.
    const std::string command = testing_support::standinToolPath() + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pipe ? ::pclose(pipe) : -1;
    // pclose waits for the tool and gives a wait status, not an exit code. A pipe that didn't
    // open, or a tool ended by a signal, comes out as -1, which matches neither the 0 nor the 1
    // the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

/// The picture names a layout's elements give: "src" of the picture elements, "stencil" of a clip,
/// "img" of a progress timer, "icon" and "bg" of a button, and any element's "background".
struct LayoutPictures {
    std::set<std::string> names;
    // Static so that expat can call it as a plain C function; the collecting object arrives
    // through the user data pointer.
    static void onStart(void* data, const char* element, const char** attributes) {
        auto* self = static_cast<LayoutPictures*>(data);
        const std::string type = element;
        static const std::set<std::string> kSourcePictures = {"Sprite", "BgSprite", "RepeatSprite", "Scale9"};
        // Expat passes names and values in turn, ended by a null name, hence the step of two.
        for (const char** a = attributes; a[0]; a += 2) {
            const std::string key = a[0];
            // The same attribute counts on one element and not on another: "icon" is a picture on
            // a Button but is ignored on a Sprite, and "src" counts just for the four types listed
            // above.
            const bool picture = key == "background" || (key == "src" && kSourcePictures.count(type)) ||
                                 (key == "stencil" && type == "Clip") || (key == "img" && type == "ProgressTimer") ||
                                 ((key == "icon" || key == "bg") && type == "Button");
            const std::string value = a[1];
            // Parameters are filled in when the layout is made, so their names are not pictures yet.
            if (picture && !value.empty() && value.find("${") == std::string::npos)
                self->names.insert(value);
        }
    }
};

class StandinArtTest : public testing_support::EngineTest {
protected:
    // The search paths are set before each test body, since the image, sheet and font lookups
    // below go by relative names.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::useStandinArt();
    }
};

// Takes the manifest as the list of what must exist and asks the engine for each entry by the
// route a program would use: image file, sprite frame or bitmap font. Sounds are checked by their
// bytes alone.
TEST_F(StandinArtTest, EveryManifestRowExistsAsFileFrameFontOrSound) {
    const Json manifest = readManifest();
    auto* frames = engine::SpriteFrameCache::shared();
    // The sheets have to be in the cache before the picture rows are looked up, so a sheet that
    // doesn't load ends the test here instead of failing row after row.
    for (const Json& sheet : manifest["sheets"])
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet.get<std::string>())) << sheet;
    for (const Json& row : manifest["pictures"]) {
        const std::string name = row["name"];
        const engine::Size size(row["size"][0].get<float>(), row["size"][1].get<float>());
        // The word "file" in place of a sheet name marks a picture that stands alone; any other
        // value means a frame. A row {"name": "a.png", "sheet": "s.plist", "size": [4, 4]}
        // therefore needs a frame "a.png" with an original size of 4 x 4.
        if (row["sheet"] == "file") {
            auto* image = engine::Image::create();
            ASSERT_TRUE(image->initWithImageFile(name)) << name;
            EXPECT_EQ(image->getWidth(), static_cast<int>(size.width)) << name;
            EXPECT_EQ(image->getHeight(), static_cast<int>(size.height)) << name;
        } else {
            // Looked up by name alone; the sheet in the row serves just for the failure message.
            engine::SpriteFrame* frame = frames->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name << " in " << row["sheet"];
            EXPECT_EQ(frame->getOriginalSize(), size) << name;
            ASSERT_NE(frame->getTexture(), nullptr);
            // A frame's size comes with its description, so the pixels are checked as well to show
            // that there is a picture behind it.
            EXPECT_FALSE(frame->getTexture()->getPixels().empty()) << name;
        }
    }
    for (const Json& row : manifest["fonts"]) {
        const engine::BitmapFont* font = engine::BitmapFont::forFile(row["name"]);
        ASSERT_NE(font, nullptr) << row["name"];
        // Decoding first makes a character of several UTF-8 bytes count as one glyph.
        for (char32_t glyph : engine::decodeUtf8(row["glyphs"].get<std::string>()))
            EXPECT_NE(font->glyph(glyph), nullptr) << row["name"] << " lacks " << static_cast<unsigned>(glyph);
        // With exactly one page, checking the front one below covers the whole font.
        ASSERT_EQ(font->getPages().size(), 1u);
        EXPECT_TRUE(engine::FileUtils::shared()->isFileExist(font->getPages().front())) << row["name"];
    }
    for (const Json& row : manifest["sounds"]) {
        const std::string bytes =
            testing_support::readFileBytes(fs::path(standinArtDir()) / row["name"].get<std::string>());
        // A plain WAV header takes 12 + 24 + 8 = 44 bytes, so a longer file has something after
        // it. The assertion also keeps the substr calls below within the string.
        ASSERT_GT(bytes.size(), 44u) << row["name"];
        // WAV data under the ".mp3" name: players go by the content.
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << row["name"];
        // Bytes 4 to 7 hold the RIFF chunk size, which varies with the file, so the comparison
        // skips to byte 8.
        EXPECT_EQ(bytes.substr(8, 4), "WAVE") << row["name"];
    }
    // Lookups can succeed and still leave a complaint in the log; this fails the test on such a
    // line.
    EXPECT_TRUE(logs().lines().empty()) << ::testing::PrintToString(logs().lines());
}

// Goes the other way from the manifest test: it starts from the names the layouts use and looks
// for each among the loaded frames and the files on the search paths.
TEST_F(StandinArtTest, EveryPictureALayoutNamesExists) {
    auto* frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : kLauncherSheets) ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet;
    const fs::path layouts = fs::path(engine::FileUtils::shared()->getAssetRoot()) / "layout";
    std::error_code ec;
    // Misses are gathered and reported together at the end, so one run shows the full list with
    // the layout each name came from.
    std::vector<std::string> missing;
    for (auto it = fs::recursive_directory_iterator(layouts, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".xml")
            continue;
        const std::string text = testing_support::readFileBytes(it->path());
        // A new collector for each layout ties its names to that file; being a set, it reports a
        // picture used twice in one layout once.
        LayoutPictures pictures;
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetUserData(parser, &pictures);
        XML_SetStartElementHandler(parser, &LayoutPictures::onStart);
        // The final 1 tells expat that this buffer is the entire document, so an unclosed element
        // counts as an error.
        const bool parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
        XML_ParserFree(parser);
        // A layout that doesn't parse is reported without ending the walk, and names collected
        // before the error are still looked up.
        EXPECT_TRUE(parsed) << it->path();
        for (const std::string& name : pictures.names)
            if (!frames->hasSpriteFrame(name) && !engine::FileUtils::shared()->isFileExist(name))
                missing.push_back(fs::relative(it->path(), layouts).string() + ": " + name);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Compares as multisets, so the order of the manifest doesn't matter but repetition does: a sound
// listed twice fails, and so does a missing or an extra one.
TEST_F(StandinArtTest, SoundsAreExactlyTheEffectTableAndTheTwoTracks) {
    std::multiset<std::string> expected;
    for (int i = 0; i < Sounds::kEffectCount; ++i)
        expected.insert(Sounds::effectPath(static_cast<Sounds::EffectType>(i)));
    expected.insert(Sounds::kClassicTrack);
    expected.insert(Sounds::kFallingBlockTrack);
    std::multiset<std::string> listed;
    const Json manifest = readManifest();
    for (const Json& row : manifest["sounds"]) listed.insert(row["name"].get<std::string>());
    EXPECT_EQ(listed, expected);
}

// Gives the tool one faulty manifest at a time and expects exit status 1 with a message that names
// the row. Rows count from 1, so for a repeated name the second row, not the first, is the one
// blamed.
TEST_F(StandinArtTest, BadManifestRowsFailNamingTheRow) {
    struct Case {
        const char* fault;
        const char* pictures;
        const char* message;
    };
    // The sheets "s.plist" and "t.plist" are listed in the manifest built below and "u.plist" is
    // not. A name repeated within one sheet and a name shared by two sheets are separate faults
    // with separate messages.
    const Case cases[] = {
        {"zero width", R"({"name": "a.png", "sheet": "file", "size": [0, 10]})", "pictures row 1 (a.png): bad size"},
        {"size not two numbers", R"({"name": "a.png", "sheet": "file", "size": [10]})",
         "pictures row 1 (a.png): bad size"},
        {"duplicate name",
         R"({"name": "a.png", "sheet": "s.plist", "size": [4, 4]}, {"name": "a.png", "sheet": "s.plist", "size": [4, 4]})",
         "pictures row 2 (a.png): duplicate name"},
        {"frame in two sheets",
         R"({"name": "a.png", "sheet": "s.plist", "size": [4, 4]}, {"name": "a.png", "sheet": "t.plist", "size": [4, 4]})",
         "pictures row 2 (a.png): frame in two sheets"},
        {"insets past the picture", R"({"name": "a.png", "sheet": "file", "size": [10, 10], "insets": [4, 4, 8, 2]})",
         "pictures row 1 (a.png): cap insets"},
        {"unlisted sheet", R"({"name": "a.png", "sheet": "u.plist", "size": [4, 4]})", "pictures row 1 (a.png): sheet"},
    };
    for (const Case& c : cases) {
        const fs::path path = writableDir() / "manifest.json";
        testing_support::writeTextFile(
            path, std::string(R"({"sheets": ["s.plist", "t.plist"], "pictures": [)") + c.pictures + "]}");
        const auto [status, output] = runTool("--check " + path.string());
        // Non-fatal checks let the remaining cases run after one fails; the fault text tells which
        // it was.
        EXPECT_EQ(status, 1) << c.fault;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.fault << ": " << output;
    }
    // The counterpart of the bad cases: without a manifest that passes, a tool that refused
    // everything would satisfy the loop above.
    testing_support::writeTextFile(
        writableDir() / "good.json",
        R"({"sheets": ["s.plist"], "pictures": [{"name": "a.png", "sheet": "s.plist", "size": [4, 4]}]})");
    EXPECT_EQ(runTool("--check " + (writableDir() / "good.json").string()).first, 0);
}

TEST_F(StandinArtTest, AtlasPagesTakeTheirNameAndSizeFromTheAtlas) {
    const fs::path assets = writableDir() / "assets";
    // One atlas with a size line, one whose page is as large as its regions reach (a turned one too).
    testing_support::writeTextFile(assets / "spine/gift.atlas",
                                   "\ngift.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                                   "box\n  rotate: false\n  xy: 2, 2\n  size: 100, 80\n  orig: 100, 80\n"
                                   "  offset: 0, 0\n  index: -1\n");
    testing_support::writeTextFile(assets / "spine/home/plant.atlas",
                                   "plant.png\nleaf\n  rotate: true\n  xy: 10, 4\n  size: 30, 50\n");
    // The manifest has no rows, so the pages checked below can come just from the atlases.
    testing_support::writeTextFile(writableDir() / "empty.json", "{}");
    const fs::path out = writableDir() / "out";
    const auto [status, output] = runTool("--manifest " + (writableDir() / "empty.json").string() + " --assets " +
                                          assets.string() + " --out " + out.string());
    ASSERT_EQ(status, 0) << output;
    struct Page {
        const char* path;
        int width;
        int height;
    };
    // The first size is copied from the atlas. The second is worked out: the leaf at 10, 4 is 30 x
    // 50 but turned, so it covers 50 x 30 and reaches 10 + 50 = 60 across and 4 + 30 = 34 down.
    for (const Page& page : {Page{"spine/gift.png", 256, 128}, Page{"spine/home/plant.png", 60, 34}}) {
        auto* image = engine::Image::create();
        ASSERT_TRUE(image->initWithImageFile((out / page.path).string())) << page.path;
        EXPECT_EQ(image->getWidth(), page.width) << page.path;
        EXPECT_EQ(image->getHeight(), page.height) << page.path;
    }
    // The region is painted, the rest of the page left clear.
    auto* gift = engine::Image::create();
    ASSERT_TRUE(gift->initWithImageFile((out / "spine/gift.png").string()));
    // The box spans x 2 to 101 and y 2 to 81, so 50, 40 lies inside it and 200, 100 outside. The
    // low byte is the alpha: full in the region, zero on the bare page.
    EXPECT_EQ(gift->pixelAt(50, 40) & 0xff, 0xffu);
    EXPECT_EQ(gift->pixelAt(200, 100) & 0xff, 0u);
}

}  // namespace
