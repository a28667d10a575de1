/*
 * Checks the helpers that turn text and files into JSON documents, along with small text, path and
 * time functions. Parsing reports failure through a null document and not an exception, so the
 * tests look at is_null(), in places together with the log. File names are relative to the
 * writable directory, where the tests put their input first.
 */
#include "framework/core/DocumentUtils.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using nlohmann::json;
using testing_support::EngineTest;

class DocumentUtilsTest : public EngineTest {
protected:
    // An ofstream does not create directories, so the parent comes first. The temporary stream
    // closes at the end of its statement, so the bytes are written out before a parser opens the
    // file.
    void writeBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories((writableDir() / relative).parent_path());
        std::ofstream(writableDir() / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(DocumentUtilsTest, ParseJsonFailuresAreNullAndLogAtMost200Characters) {
    EXPECT_EQ(zorvan::parseJson(R"({"a": [1, 2]})"), (json{{"a", {1, 2}}}));
    for (const char* bad : {"", "{", R"({"a": 1,})"}) {
        logs().clear();
        EXPECT_TRUE(zorvan::parseJson(bad).is_null()) << bad;
        EXPECT_TRUE(logs().contains(std::string("Invalid json: ") + bad)) << bad;
    }
    logs().clear();
    // Without a closing brace this cannot parse. Six characters precede the 250 letters, so a log
    // cut at 200 characters ends within the letters, and the token at offset 256 has to stay out
    // of it.
    std::string body = "{\"x\":\"" + std::string(250, 'a') + "SECRET-TOKEN\"";
    EXPECT_TRUE(zorvan::parseJson(body).is_null());
    EXPECT_TRUE(logs().contains("Invalid json: " + body.substr(0, 200)));
    EXPECT_FALSE(logs().contains("SECRET-TOKEN"));
}

TEST_F(DocumentUtilsTest, JsonAndMsgPackFiles) {
    EXPECT_TRUE(zorvan::parseJsonFile("missing.json").is_null());
    testing_support::writeTextFile(writableDir() / "empty.json", "");
    EXPECT_TRUE(zorvan::parseJsonFile("empty.json").is_null());
    EXPECT_FALSE(logs().contains("Fail to parse"));
    testing_support::writeTextFile(writableDir() / "ok.json", R"({"n": 1})");
    EXPECT_EQ(zorvan::parseJsonFile("ok.json")["n"], 1);
    testing_support::writeTextFile(writableDir() / "bad.json", "{oops");
    EXPECT_TRUE(zorvan::parseJsonFile("bad.json").is_null());
    EXPECT_TRUE(logs().contains("Fail to parse: bad.json"));

    std::vector<std::uint8_t> one = json::to_msgpack(json{{"coins", 5}});
    writeBytes("state", one);
    EXPECT_EQ(zorvan::parseMsgPackFile("state"), (json{{"coins", 5}}));
    std::vector<std::uint8_t> two = one;
    two.insert(two.end(), one.begin(), one.end());
    writeBytes("two", two);
    EXPECT_TRUE(zorvan::parseMsgPackFile("two").is_null());
    // The map takes 8 bytes and the last one is the value 5, so the cut file holds a key without
    // its value.
    writeBytes("cut", std::vector<std::uint8_t>(one.begin(), one.end() - 1));
    EXPECT_TRUE(zorvan::parseMsgPackFile("cut").is_null());
    EXPECT_TRUE(zorvan::parseMsgPackFile("missing").is_null());
}

TEST_F(DocumentUtilsTest, TextFunctions) {
    std::string longText = zorvan::to_string("%s%s", std::string(150, 'x').c_str(), std::string(50, 'y').c_str());
    EXPECT_EQ(longText.size(), 127u);
    EXPECT_EQ(longText, std::string(127, 'x'));
    EXPECT_EQ(zorvan::to_string("%d-%s", 5, "a"), "5-a");

    struct Case {
        const char* path;
        const char* dir;
        const char* file;
    };
    // Only the forward slash separates, and without one the whole path comes back as the
    // directory. The file part is expected only when the path has a dot somewhere: /sdcard/pic
    // gives none, while /data/app.dir/pic gives pic because of the dot in the directory.
    const Case cases[] = {
        {"a/b\\c.txt", "a/b", "b\\c.txt"},
        {"/x", "", ""},
        {"pic.jpg", "pic.jpg", ""},
        {"", "", ""},
        {"/sdcard/DCIM/pic.jpg", "/sdcard/DCIM", "pic.jpg"},
        {"/sdcard/DCIM/", "/sdcard/DCIM", ""},
        {"/sdcard/pic", "/sdcard", ""},
        {"/data/app.dir/pic", "/data/app.dir", "pic"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zorvan::basename(c.path), c.dir) << c.path;
        EXPECT_EQ(zorvan::baseFileName(c.path), c.file) << c.path;
    }
    auto now = static_cast<std::int64_t>(kStartWallTime);
    EXPECT_EQ(zorvan::elapsed(now - 90), 90.0f);
    EXPECT_EQ(zorvan::elapsed(now + 30), -30.0f);
}

}  // namespace
