/*
 * Exercises file access through the shared FileUtils on a fresh directory per test, with an asset
 * root and an extra search directory set up inside it. Relative names are looked up in the
 * writable directory first, then in the search paths, then in the asset root; writes with relative
 * names go to the writable directory. Several tests rest on how a write works: the bytes go to a
 * temporary file that is then renamed over the target, so a failure or a kill before the rename
 * leaves the old content whole. Results are often checked with plain filesystem calls, so that
 * FileUtils does not vouch for itself.
 */
#include "engine/platform/FileUtils.h"

#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <thread>

namespace {

using engine::Data;
using engine::FileUtils;
using testing_support::EngineTest;
using testing_support::readFileBytes;
using testing_support::writeTextFile;
namespace fs = std::filesystem;

class FileUtilsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_assets = writableDir() / "assets-root";
        m_extra = writableDir() / "extra";
        fs::create_directories(m_assets);
        fs::create_directories(m_extra);
        // The root and the search list are separate settings: the first is the last resort, the
        // second can be replaced without touching it.
        files()->setAssetRoot(m_assets.string());
        files()->setSearchPaths({m_assets.string()});
    }

    static FileUtils* files() { return FileUtils::shared(); }
    std::vector<std::string> entriesOf(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path m_assets;
    fs::path m_extra;
};

TEST_F(FileUtilsTest, WritablePathIsTheFixtureDirectoryWithSeparator) {
    std::string path = files()->getWritablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    // Appending an empty part gives the expected path a trailing separator; without it the two
    // paths would compare as different.
    EXPECT_EQ(fs::path(path), writableDir() / "");
}

TEST_F(FileUtilsTest, RelativeNamesResolveWritableThenSearchPathsThenAssets) {
    writeTextFile(writableDir() / "both.txt", "writable");
    writeTextFile(m_extra / "both.txt", "extra");
    writeTextFile(m_extra / "extra_only.txt", "extra");
    writeTextFile(m_assets / "layout/game/game_scene.xml", "asset");
    writeTextFile(m_assets / "extra_only.txt", "asset");
    // Appended behind the asset root, which SetUp put into the list, so the extra directory is
    // searched after it.
    files()->addSearchPath(m_extra.string());

    struct Case {
        const char* name;
        std::string expected;
    };
    // "both.txt" lies in the writable and the extra directory, and the writable copy wins. A
    // relative name that is found nowhere yields an empty string.
    const Case cases[] = {
        {"both.txt", (writableDir() / "both.txt").string()},
        {"extra_only.txt", m_assets.string() + "/extra_only.txt"},  // the asset root is searched first
        {"layout/game/game_scene.xml", m_assets.string() + "/layout/game/game_scene.xml"},
        {"missing.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(files()->fullPathForFilename(c.name), c.expected) << c.name;

    // Replaces the whole list. With the asset root no longer in front, the same name now resolves
    // to the extra directory.
    files()->setSearchPaths({m_extra.string()});
    EXPECT_EQ(files()->fullPathForFilename("extra_only.txt"), m_extra.string() + "/extra_only.txt");
    // The asset directory stays the last resort even when the search paths no longer name it.
    EXPECT_EQ(files()->fullPathForFilename("layout/game/game_scene.xml"),
              m_assets.string() + "/layout/game/game_scene.xml");
    // Search paths are stored with a closing slash, even if they were set without one.
    EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{m_extra.string() + "/"});
}

TEST_F(FileUtilsTest, AbsolutePathsPassThrough) {
    // An absolute path comes back without a look at the disk, so a non-empty result does not prove
    // that the file exists.
    EXPECT_EQ(files()->fullPathForFilename("/nowhere/at/all.txt"), "/nowhere/at/all.txt");
    EXPECT_FALSE(files()->isFileExist("/nowhere/at/all.txt"));
    writeTextFile(m_extra / "a.txt", "x");
    EXPECT_TRUE(files()->isFileExist((m_extra / "a.txt").string()));
    EXPECT_FALSE(files()->isDirectoryExist((m_extra / "a.txt").string()));
    EXPECT_TRUE(files()->isDirectoryExist(m_extra.string()));
}

TEST_F(FileUtilsTest, MissingFilesReadEmptyAndLogUnlessNoticesAreOff) {
    EXPECT_EQ(files()->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files()->getDataFromFile("missing.txt").isNull());
    EXPECT_TRUE(logs().contains("missing.txt"));
    // Cleared so that the next check cannot be answered by the message from the first read.
    logs().clear();
    files()->setPopupNotify(false);
    EXPECT_EQ(files()->getStringFromFile("missing.txt"), "");
    EXPECT_FALSE(logs().contains("missing.txt"));
    // A directory is not a readable file.
    EXPECT_TRUE(files()->getDataFromFile(m_extra.string()).isNull());
}

TEST_F(FileUtilsTest, WritesReplaceAndReadBackBytesExactly) {
    // The explicit length of 5 keeps the bytes after the NUL; a plain literal would end at "a".
    std::string binary("a\0b\xff\n", 5);
    ASSERT_TRUE(files()->writeStringToFile("old", "state"));
    ASSERT_TRUE(files()->writeDataToFile(Data(binary), "state"));
    EXPECT_EQ(files()->getStringFromFile("state"), binary);
    // The same file is read by its absolute path, which has to lead to the same bytes as the
    // relative name.
    EXPECT_EQ(files()->getDataFromFile(files()->getWritablePath() + "state").toString(), binary);
    EXPECT_EQ(files()->getFileSize("state"), 5);
    // Writing an empty string is a real write: it shrinks the file to zero bytes instead of being
    // skipped.
    ASSERT_TRUE(files()->writeStringToFile("", "state"));
    EXPECT_EQ(files()->getFileSize("state"), 0);
    // No temporary files remain beside the target.
    for (const auto& name : entriesOf(writableDir())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(files()->writeStringToFile("precious", "data"));
    // The rename cannot replace a directory, so this write fails after its bytes are written.
    fs::create_directories(writableDir() / "blocked");
    EXPECT_FALSE(files()->writeStringToFile("new", "blocked"));
    EXPECT_TRUE(fs::is_directory(writableDir() / "blocked"));
    // Here the failure comes earlier, since there is no directory in which to create the file.
    EXPECT_FALSE(files()->writeStringToFile("new", "no/such/dir/data"));
    EXPECT_EQ(files()->getStringFromFile("data"), "precious");
    for (const auto& name : entriesOf(writableDir())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(FileUtilsTest, KilledWriterLeavesTheOldFileWhole) {
    // Old and new content differ in length and fill, so a partly replaced file could not pass as
    // the old one.
    const std::string oldContent(100000, 'o');
    ASSERT_TRUE(files()->writeStringToFile(oldContent, "DropState"));
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // Only the child enters this block, and it leaves by the signal or by _exit, so it does not go
    // on to run the rest of the test program.
    if (child == 0) {
        // The new bytes are all in the temporary file when the process dies, before the rename.
        files()->setBeforeRenameHookForTest([](const std::string&) { ::raise(SIGKILL); });
        files()->writeStringToFile(std::string(200000, 'n'), "DropState");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the hook had not run, the child would have finished its write and exited normally. This
    // check keeps the test from passing without the kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(readFileBytes(writableDir() / "DropState"), oldContent);
}

TEST_F(FileUtilsTest, ThreadsReadingAndWritingDifferentFilesStayClean) {
    // An assertion that fails in here returns from the lambda only; the test itself goes on to the
    // joins and the size checks.
    auto worker = [](const std::string& name, char fill) {
        for (int i = 0; i < 50; ++i) {
            // The length grows by one each round, from 1000 to 1049, so reading back the previous
            // round's content would be noticed.
            std::string content(1000 + i, fill);
            ASSERT_TRUE(FileUtils::shared()->writeStringToFile(content, name));
            ASSERT_EQ(FileUtils::shared()->getStringFromFile(name), content);
            ASSERT_TRUE(FileUtils::shared()->isFileExist(name));
        }
    };
    std::thread a(worker, "first", 'a');
    std::thread b(worker, "second", 'b');
    a.join();
    b.join();
    // 1049 is the length from the last round, i = 49.
    EXPECT_EQ(files()->getFileSize("first"), 1049);
    EXPECT_EQ(files()->getFileSize("second"), 1049);
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedListedRenamedAndRemoved) {
    // Creates the missing parents as well; "event_cache" and "7" did not exist before.
    ASSERT_TRUE(files()->createDirectory("event_cache/7/sub"));
    writeTextFile(writableDir() / "event_cache/7/a.json", "{}");
    writeTextFile(writableDir() / "event_cache/7/sub/b.png", "png");
    ASSERT_TRUE(files()->createDirectory("event_cache"));  // existing: untouched
    EXPECT_TRUE(fs::exists(writableDir() / "event_cache/7/a.json"));

    std::string dir = files()->getWritablePath() + "event_cache/7";
    // Entries are full paths, and directories end in a slash. The listing stays on one level, so
    // sub/b.png does not appear.
    EXPECT_EQ(files()->listFiles(dir), (std::vector<std::string>{dir + "/a.json", dir + "/sub/"}));
    EXPECT_TRUE(files()->listFiles(dir + "/missing").empty());

    // Both names are relative, so the file moves up from the cache directory to the top of the
    // writable directory.
    ASSERT_TRUE(files()->renameFile("event_cache/7/a.json", "moved.json"));
    EXPECT_EQ(files()->getStringFromFile("moved.json"), "{}");
    // The source has moved away, so renaming it a second time fails.
    EXPECT_FALSE(files()->renameFile("event_cache/7/a.json", "again.json"));

    EXPECT_FALSE(files()->removeFile("event_cache"));  // a directory is not a file
    EXPECT_TRUE(files()->removeFile("moved.json"));
    EXPECT_FALSE(files()->removeFile("moved.json"));
    // Removes the whole tree, including "7/sub" and the image still in it.
    EXPECT_TRUE(files()->removeDirectory("event_cache"));
    EXPECT_FALSE(fs::exists(writableDir() / "event_cache"));
}

TEST_F(FileUtilsTest, AppendCreatesThenExtends) {
    // The file does not exist yet, so the first append has to create it.
    ASSERT_TRUE(files()->appendStringToFile("one\n", "event_achv"));
    ASSERT_TRUE(files()->appendStringToFile("two\n", "event_achv"));
    EXPECT_EQ(files()->getStringFromFile("event_achv"), "one\ntwo\n");
}

TEST_F(FileUtilsTest, StatIsRealUntilReplaced) {
    writeTextFile(writableDir() / "img", "12345");
    auto real = files()->statFile((writableDir() / "img").string());
    ASSERT_TRUE(real.has_value());
    EXPECT_EQ(real->size, 5);
    EXPECT_FALSE(files()->statFile((writableDir() / "none").string()).has_value());
    // The replacement answers by name alone: paths ending in "img" get size 99 and change time
    // 1234, all others are reported as missing.
    files()->setStatFunctionForTest([](const std::string& path) -> std::optional<FileUtils::FileStat> {
        if (path.ends_with("img"))
            return FileUtils::FileStat{99, 1234};
        return std::nullopt;
    });
    auto fake = files()->statFile((writableDir() / "img").string());
    ASSERT_TRUE(fake.has_value());
    // The value comes from the replacement, so code that depends on change times can be tested
    // without touching the file.
    EXPECT_EQ(fake->changeTime, 1234);
}

TEST_F(FileUtilsTest, CommandLineOptionSetsTheWritablePath) {
    std::string first = (writableDir() / "cli-one").string();
    std::string second = (writableDir() / "cli-two").string();
    // Kept in a named string because the argument array below holds only a pointer into it.
    std::string joined = "--writable-dir=" + second;
    // The unknown "--other" is passed over, and the value is taken from the argument that follows
    // the option.
    const char* spaced[] = {"prog", "--other", "--writable-dir", first.c_str()};
    files()->applyCommandLine(4, spaced);
    // Neither argument ends in a slash; the setter adds it and also creates the directory.
    EXPECT_EQ(files()->getWritablePath(), first + "/");
    EXPECT_TRUE(fs::is_directory(first));
    const char* equals[] = {"prog", joined.c_str()};
    files()->applyCommandLine(2, equals);
    EXPECT_EQ(files()->getWritablePath(), second + "/");
}

TEST_F(FileUtilsTest, ARelativeWritablePathIsTakenFromTheCurrentDirectoryOnce) {
    // Names built from the writable path are written through it again: a relative one would nest.
    const fs::path before = fs::current_path();
    // The current directory belongs to the whole process, so it is changed only around the setter
    // and put back at once.
    fs::current_path(writableDir());
    files()->setWritablePath("relative-home");
    fs::current_path(before);
    const std::string path = files()->getWritablePath();
    // The path was made absolute when it was set, so changing the current directory back does not
    // move it.
    EXPECT_EQ(fs::path(path), writableDir() / "relative-home" / "");
    // The name is absolute and passes through unchanged. Had the path stayed relative, it would be
    // placed under the writable directory again, as relative-home/relative-home/state.
    ASSERT_TRUE(files()->writeStringToFile("kept", path + "state"));
    EXPECT_EQ(files()->getStringFromFile(path + "state"), "kept");
    EXPECT_TRUE(fs::is_regular_file(writableDir() / "relative-home" / "state"));
}

}  // namespace
