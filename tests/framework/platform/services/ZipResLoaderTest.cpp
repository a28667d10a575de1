/*
 * Builds a small zip in the test's writable directory and reads it back through the loader, by
 * direct calls and by asynchronous loads. Asynchronous results arrive inside settle(), which waits
 * for the IO worker and then steps the engine, so a test queues loads, settles and then checks
 * what the callbacks stored. The loader is reference counted: the fixture owns one reference and
 * each pending load holds another until it is delivered. Two tests go through a free function that
 * takes the archive's name instead of a loader.
 */
#include "framework/platform/services/ZipResLoader.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/RenderFixtures.h"

#include <zip.h>
#include <nlohmann/json.hpp>

#include <list>

namespace {

using zorvan::ZipResLoader;

// One 4x4 frame at the origin of an 8x8 sheet, the size of the sheet.png written in SetUp. The
// archive holds this text twice: sheet.plist has an image beside it, lonely.plist has none.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>zip/one.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{4,4}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{0,0},{4,4}}</string>
            <key>sourceSize</key><string>{4,4}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>size</key><string>{8,8}</string>
    </dict>
</dict>
</plist>
)";

class ZipResLoaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "a.png", 4, 2));
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "sheet.png", 8, 8));
        const std::vector<std::uint8_t> packed = nlohmann::json::to_msgpack(nlohmann::json{{"a", 1}});
        std::string msgpack(packed.begin(), packed.end());

        m_path = (writableDir() / "res.zip").string();
        int error = 0;
        zip_t* archive = zip_open(m_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        zip_dir_add(archive, "img", ZIP_FL_ENC_UTF_8);
        zip_dir_add(archive, "img/sub", ZIP_FL_ENC_UTF_8);
        add(archive, "img/a.png", testing_support::readFileBytes(writableDir() / "a.png"));
        add(archive, "img/b.webp", "not really a picture");
        add(archive, "img/readme.txt", "text");
        add(archive, "img/xpng", "x");
        add(archive, "img/PIC.PNG", "x");
        add(archive, "img/sub/c.jpg", "x");
        add(archive, "img/.svn/d.png", "x");
        add(archive, "data.msgpack", msgpack);
        add(archive, "trailing.msgpack", msgpack + "\x01");
        add(archive, "notmsg", "hello");
        add(archive, "empty.png", "");
        add(archive, "sheet.plist", kSheet);
        add(archive, "sheet.png", testing_support::readFileBytes(writableDir() / "sheet.png"));
        add(archive, "lonely.plist", kSheet);
        // The archive reaches the disk only here, so the loader is made after it and m_contents
        // must live until this returns.
        ASSERT_EQ(zip_close(archive), 0);
        m_loader = new ZipResLoader(m_path);
    }
    void TearDown() override {
        // Null when a test has already given up the fixture's reference; a second release would be
        // one too many.
        if (m_loader)
            m_loader->release();
        EngineTest::TearDown();
    }
    void add(zip_t* archive, const char* name, const std::string& content) {
        m_contents.push_back(content);  // libzip reads the buffer at zip_close
        zip_source_t* source = zip_source_buffer(archive, m_contents.back().data(), m_contents.back().size(), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    // The IO worker finishes, then the step delivers what it posted (a second step for chained loads).
    void settle() {
        for (int i = 0; i < 4; ++i) {
            engine::TaskPool::shared()->drainIO();
            step();
        }
    }

    std::string m_path;
    // A list, since its elements stay put as it grows. A vector could move short strings, and the
    // pointers already handed to libzip would dangle.
    std::list<std::string> m_contents;
    ZipResLoader* m_loader = nullptr;
};

TEST_F(ZipResLoaderTest, ImageSuffixIsAByteExactEnding) {
    // The endings carry no dot, hence xpng passes. Case counts, so a.PNG fails, and a.jpeg fails
    // because its last three bytes are peg, not jpg.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a.webp", true}, {"a.astc", true},  {"a.png", true},      {"a.jpg", true}, {"xpng", true},
        {"a.PNG", false}, {"a.jpeg", false}, {"a.png.txt", false}, {"", false},     {"dir/", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(m_loader->hasImageSuffix(name), expected) << name;
}

TEST_F(ZipResLoaderTest, ListingsSkipSvnAndKeepListingOrder) {
    // Names come in byte order, not in the order they were added: img/sub/c.jpg went in after
    // img/xpng but is listed before it. The .svn entry is skipped, and PIC.PNG fails on case.
    EXPECT_EQ(m_loader->listImageFiles("img/", true),
              (std::vector<std::string>{"img/a.png", "img/b.webp", "img/sub/c.jpg", "img/xpng"}));
    EXPECT_EQ(m_loader->listImageFiles("img/", false),
              (std::vector<std::string>{"img/a.png", "img/b.webp", "img/xpng"}));
    // The overload without a prefix does not skip .svn; its entry sorts first in img/ because '.'
    // is below the letters. empty.png is listed by name alone, though it holds no bytes.
    const std::vector<std::string> all = {"empty.png",     "img/.svn/d.png", "img/a.png", "img/b.webp",
                                          "img/sub/c.jpg", "img/xpng",       "sheet.png"};
    EXPECT_EQ(m_loader->listImageFiles(true), all);  // directory entries add no repeats
    EXPECT_EQ(m_loader->listImageFiles(false), all);
}

TEST_F(ZipResLoaderTest, SynchronousLoads) {
    EXPECT_TRUE(m_loader->isFileExist("img/readme.txt"));
    EXPECT_FALSE(m_loader->isFileExist("missing"));
    EXPECT_EQ(m_loader->getFileSize("img/readme.txt"), 4);
    EXPECT_EQ(m_loader->loadText("img/readme.txt"), "text");
    EXPECT_EQ(m_loader->loadText("missing"), "");
    EXPECT_TRUE(m_loader->loadData("missing").isNull());

    EXPECT_EQ(m_loader->loadMsgPack("data.msgpack"), (nlohmann::json{{"a", 1}}));
    EXPECT_TRUE(m_loader->loadMsgPack("trailing.msgpack").is_null());
    // The letter h is 0x68, which msgpack reads as the integer 104, so the first byte alone is a
    // valid value. The four bytes left over make the result null.
    EXPECT_TRUE(m_loader->loadMsgPack("notmsg").is_null());
    EXPECT_TRUE(m_loader->loadMsgPack("missing").is_null());

    engine::Image* image = m_loader->loadImage("img/a.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(m_loader->loadImage("missing"), nullptr);
    EXPECT_EQ(m_loader->loadImage("empty.png"), nullptr);
    // Bytes that are present but cannot be decoded still give an Image, one without pixels, so a
    // null check alone does not prove a usable picture.
    engine::Image* undecodable = m_loader->loadImage("img/b.webp");
    ASSERT_NE(undecodable, nullptr);
    EXPECT_FALSE(undecodable->hasPixels());
}

TEST_F(ZipResLoaderTest, UnopenableArchiveReadsAsEmpty) {
    auto* loader = new ZipResLoader((writableDir() / "none.zip").string());
    EXPECT_FALSE(loader->isFileExist("a"));
    EXPECT_EQ(loader->getFileSize("a"), -1);
    EXPECT_TRUE(loader->listImageFiles(true).empty());
    EXPECT_TRUE(loader->loadMsgPack("a").is_null());
    std::string text = "unset";
    loader->loadTextAsync("a", [&](const std::string& t) { text = t; });
    loader->release();
    settle();
    EXPECT_EQ(text, "");
}

TEST_F(ZipResLoaderTest, AsyncTextArrivesOnALaterStepAndKeepsTheLoaderAlive) {
    std::vector<std::string> got;
    m_loader->loadTextAsync("img/readme.txt", [&](const std::string& text) { got.push_back(text); });
    m_loader->loadTextAsync("missing", [&](const std::string& text) { got.push_back("[" + text + "]"); });
    EXPECT_TRUE(got.empty());
    // One reference of the fixture plus one for each of the two queued loads.
    EXPECT_EQ(m_loader->getReferenceCount(), 3u);
    m_loader->release();  // the owner lets go; the loads still finish
    m_loader = nullptr;
    settle();
    EXPECT_EQ(got, (std::vector<std::string>{"text", "[]"}));
}

TEST_F(ZipResLoaderTest, AsyncImageAndTexture) {
    // Stays -1 if the callback never runs and becomes -2 if it runs with null.
    int width = -1;
    bool missingWasNull = false;
    engine::Texture2D* kept = nullptr;
    m_loader->loadImageAsync("img/a.png", [&](engine::Image* image) { width = image ? image->getWidth() : -2; });
    m_loader->loadImageAsync("missing", [&](engine::Image* image) { missingWasNull = image == nullptr; });
    m_loader->loadTextureAsync("img/a.png", [&](engine::Texture2D* texture) {
        kept = texture;
        if (kept)
            kept->retain();
    });
    settle();
    EXPECT_EQ(width, 4);
    EXPECT_TRUE(missingWasNull);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getPixelsWide(), 4);
    EXPECT_EQ(kept->getReferenceCount(), 1u);  // only the callback's own reference is left
    kept->release();
    EXPECT_EQ(m_loader->getReferenceCount(), 1u);
}

TEST_F(ZipResLoaderTest, SpriteFramesRegisterOverTheZippedTexture) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::shared();
    engine::Texture2D* got = nullptr;
    bool called = false;
    m_loader->loadSpriteFramesAsync("sheet.plist", ".png", cache, [&](engine::Texture2D* texture) {
        called = true;
        got = texture;
    });
    settle();
    ASSERT_TRUE(called);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getPixelsWide(), 8);
    ASSERT_TRUE(cache->hasSpriteFrame("zip/one.png"));

    called = false;
    // A non-null marker that is never dereferenced; the null seen later must come from the
    // callback.
    got = reinterpret_cast<engine::Texture2D*>(1);
    m_loader->loadSpriteFramesAsync("lonely.plist", ".webp", cache, [&](engine::Texture2D* texture) {
        called = true;
        got = texture;
    });
    settle();
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(m_loader->getReferenceCount(), 1u);
}

TEST_F(ZipResLoaderTest, MsgPackInZipThroughTheEngineReader) {
    EXPECT_EQ(zorvan::loadMsgpackInZip("res.zip", "data.msgpack"), (nlohmann::json{{"a", 1}}));
    EXPECT_TRUE(zorvan::loadMsgpackInZip("res.zip", "nope.bin").is_null());
    // The two failures differ only in the log: an entry that cannot be read and one that cannot be
    // parsed both return null.
    EXPECT_TRUE(logs().contains("Fail to load: nope.bin"));
    EXPECT_TRUE(zorvan::loadMsgpackInZip("res.zip", "notmsg").is_null());
    EXPECT_TRUE(logs().contains("Fail to parse: notmsg"));
    EXPECT_TRUE(zorvan::loadMsgpackInZip("missing.zip", "data.msgpack").is_null());
}

TEST_F(ZipResLoaderTest, MsgPackInZipInsideThePackageAsksTheJavaSide) {
    // An archive that resolves to "assets/..." lies inside the application package: only the Java side
    // opens it, so the file here needs no content.
    testing_support::writeTextFile(writableDir() / "assets" / "puzzles.zip", "");
    auto* files = engine::FileUtils::shared();
    // The search path and asset root are relative, so the working directory must hold assets/
    // while the name is resolved and loaded.
    const auto previousDir = std::filesystem::current_path();
    std::filesystem::current_path(writableDir());
    files->setSearchPaths({"assets/"});
    files->setAssetRoot("assets/");
    std::string resolved = files->fullPathForFilename("puzzles.zip");

    testing_support::JavaSideRecorder java;
    testing_support::JavaAnswer answer;
    answer.bytes = nlohmann::json::to_msgpack(nlohmann::json{{"java", true}});
    java.handle("com/vornix/fenwa/Fenwa", "readZipEntry", "(Ljava/lang/String;Ljava/lang/String;)[B", answer);
    nlohmann::json value = zorvan::loadMsgpackInZip("puzzles.zip", "p.bin");
    // Restored before the first assertion that could leave the test early; otherwise later tests
    // would run in this directory.
    std::filesystem::current_path(previousDir);

    ASSERT_EQ(resolved.rfind("assets/", 0), 0u) << resolved;
    EXPECT_EQ(value, (nlohmann::json{{"java", true}}));
    ASSERT_EQ(java.callsOf("readZipEntry").size(), 1u);
    // The Java side gets the name as the caller gave it, without the assets/ prefix. The recorder
    // shows strings in quotes.
    EXPECT_EQ(java.callsOf("readZipEntry")[0].args, (std::vector<std::string>{"\"puzzles.zip\"", "\"p.bin\""}));
}

TEST_F(ZipResLoaderTest, WorkerAndMainThreadShareTheArchive) {
    int done = 0;
    for (int i = 0; i < 50; ++i) {
        // done needs no lock: callbacks run during the step, on the thread that calls settle().
        // Only a correct text adds one, so 50 means none was lost or damaged.
        m_loader->loadTextAsync("img/readme.txt", [&](const std::string& text) { done += text == "text"; });
    }
    for (int i = 0; i < 200; ++i) EXPECT_EQ(m_loader->loadText("img/readme.txt"), "text");
    settle();
    EXPECT_EQ(done, 50);
}

}  // namespace
