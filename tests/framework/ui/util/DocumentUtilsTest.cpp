/*
 * Feeds good, broken and missing documents to the JSON, MessagePack and zip loaders and checks
 * both the value and the log line that comes back. Failure shows as a null json value, so the log
 * is what tells the causes apart. Zip entries take one of two routes, depending on where the
 * archive resolves: the engine's own reader, or a call to the Java side for archives inside the
 * application package. The helpers write real files into the writable directory, which the loaders
 * then find by relative name. A last test covers small text, path and time functions.
 */
#include "framework/ui/util/DocumentUtils.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/RenderFixtures.h"

#include <zip.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using nlohmann::json;
using testing_support::EngineTest;

class DocumentUtilsTest : public EngineTest {
protected:
    void writeBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        // An ofstream does not create directories, so opening a file in a new subdirectory would
        // fail without this.
        std::filesystem::create_directories((writableDir() / relative).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before a loader reads them.
        std::ofstream(writableDir() / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A real zip archive with the given entries.
    void writeZip(const std::filesystem::path& path, const std::map<std::string, std::vector<std::uint8_t>>& entries) {
        std::filesystem::create_directories(path.parent_path());
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto& [name, bytes] : entries) {
            // The final 0 leaves the buffer with the caller. libzip reads it when the archive is
            // closed, so the entries have to stay alive until zip_close returns.
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
        }
        // The archive is written to disk only here. A failed ASSERT leaves just this helper; the
        // calling test carries on.
        ASSERT_EQ(zip_close(archive), 0);
    }
};

TEST_F(DocumentUtilsTest, ParseJsonFailuresAreNullAndLogAtMost200Characters) {
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(zorvan::parseJson(R"({"a": [1, 2]})"), (json{{"a", {1, 2}}}));
    for (const char* bad : {"", "{", R"({"a": 1,})"}) {
        // Without clearing, the line logged for an earlier text could satisfy the check; for the
        // empty text, any of them would.
        logs().clear();
        EXPECT_TRUE(zorvan::parseJson(bad).is_null()) << bad;
        EXPECT_TRUE(logs().contains(std::string("Invalid json: ") + bad)) << bad;
    }
    logs().clear();
    // The token starts at character 6 + 250 = 256, beyond the 200 that may be logged, and the
    // missing closing brace makes the parse fail.
    std::string body = "{\"x\":\"" + std::string(250, 'a') + "SECRET-TOKEN\"";
    EXPECT_TRUE(zorvan::parseJson(body).is_null());
    EXPECT_TRUE(logs().contains("Invalid json: " + body.substr(0, 200)));
    EXPECT_FALSE(logs().contains("SECRET-TOKEN"));
}

TEST_F(DocumentUtilsTest, JsonAndMsgPackFiles) {
    EXPECT_TRUE(zorvan::parseJsonFile("missing.json").is_null());
    testing_support::writeTextFile(writableDir() / "empty.json", "");
    EXPECT_TRUE(zorvan::parseJsonFile("empty.json").is_null());
    // An empty file gives null without a parse message, as does a missing one; only content that
    // cannot be parsed is logged with its file name.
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
    // Two complete documents back to back: the loader rejects trailing bytes instead of returning
    // the first document.
    two.insert(two.end(), one.begin(), one.end());
    writeBytes("two", two);
    EXPECT_TRUE(zorvan::parseMsgPackFile("two").is_null());
    writeBytes("cut", std::vector<std::uint8_t>(one.begin(), one.end() - 1));
    EXPECT_TRUE(zorvan::parseMsgPackFile("cut").is_null());
    EXPECT_TRUE(zorvan::parseMsgPackFile("missing").is_null());
}

TEST_F(DocumentUtilsTest, MsgPackInZipThroughTheEngineReader) {
    // MessagePack leaves the byte 0xc1 unused, so junk.bin can be read from the archive but not
    // decoded.
    writeZip(writableDir() / "event_cache" / "pack.zip",
             {{"data.bin", json::to_msgpack(json::array({1, 2, 3}))}, {"junk.bin", {0xc1}}});
    EXPECT_EQ(zorvan::loadMsgpackInZip("event_cache/pack.zip", "data.bin"), json::array({1, 2, 3}));
    EXPECT_TRUE(zorvan::loadMsgpackInZip("event_cache/pack.zip", "nope.bin").is_null());
    // An entry that is not there is logged as a load failure, one that cannot be decoded as a
    // parse failure.
    EXPECT_TRUE(logs().contains("Fail to load: nope.bin"));
    EXPECT_TRUE(zorvan::loadMsgpackInZip("event_cache/pack.zip", "junk.bin").is_null());
    EXPECT_TRUE(logs().contains("Fail to parse: junk.bin"));
    EXPECT_TRUE(zorvan::loadMsgpackInZip("missing.zip", "data.bin").is_null());
}

TEST_F(DocumentUtilsTest, MsgPackInZipInsideThePackageAsksTheJavaSide) {
    // An archive that resolves to "assets/..." lies inside the application package.
    writeZip(writableDir() / "assets" / "puzzles.zip", {{"p.bin", json::to_msgpack(json{{"engine", true}})}});
    auto* files = engine::FileUtils::shared();
    const auto previousDir = std::filesystem::current_path();
    // The search path and the asset root are relative, so they point at the test's archive only
    // while this is the working directory.
    std::filesystem::current_path(writableDir());
    files->setSearchPaths({"assets/"});
    files->setAssetRoot("assets/");
    std::string resolved = files->fullPathForFilename("puzzles.zip");

    testing_support::JavaSideRecorder java;
    testing_support::JavaAnswer answer;
    // The Java answer differs from what the archive really holds, so the value shows which route
    // was taken.
    answer.bytes = json::to_msgpack(json{{"java", true}});
    java.handle("com/vornix/fenwa/Fenwa", "readZipEntry", "(Ljava/lang/String;Ljava/lang/String;)[B", answer);
    json value = zorvan::loadMsgpackInZip("puzzles.zip", "p.bin");
    // Restored before the checks, because a failing ASSERT would leave the test and keep the
    // changed directory for later ones.
    std::filesystem::current_path(previousDir);

    ASSERT_EQ(resolved.rfind("assets/", 0), 0u) << resolved;
    EXPECT_EQ(value, (json{{"java", true}}));
    ASSERT_EQ(java.callsOf("readZipEntry").size(), 1u);
    // Java gets the name as the caller gave it, without the assets/ prefix of the resolved path.
    EXPECT_EQ(java.callsOf("readZipEntry")[0].args, (std::vector<std::string>{"\"puzzles.zip\"", "\"p.bin\""}));
}

TEST_F(DocumentUtilsTest, TextFunctions) {
    std::string longText = zorvan::to_string("%s%s", std::string(150, 'x').c_str(), std::string(50, 'y').c_str());
    // The formatted text has 200 characters and is cut to 127, so none of the y's after the first
    // 150 remain.
    EXPECT_EQ(longText.size(), 127u);
    EXPECT_EQ(longText, std::string(127, 'x'));
    EXPECT_EQ(zorvan::to_string("%d-%s", 5, "a"), "5-a");

    struct Case {
        const char* path;
        const char* dir;
        const char* file;
    };
    // Only the forward slash separates. Without one, the whole path counts as the directory and
    // the file is empty. The file part is filled only if the path holds a dot somewhere, even in a
    // directory name, as in the last row.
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
    // The difference is signed: a time 30 s ahead gives -30, not 0.
    EXPECT_EQ(zorvan::elapsed(now + 30), -30.0f);
}

}  // namespace
