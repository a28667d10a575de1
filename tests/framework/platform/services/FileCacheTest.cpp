#include "framework/platform/services/FileCache.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <map>

namespace {

using zorvan::FileCache;

// Tests cannot set st_ctime, so change times come from a table while sizes are the real ones.
class FileCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::shared()->setStatFunctionForTest(
            [this](const std::string& path) -> std::optional<engine::FileUtils::FileStat> {
                std::error_code error;
                auto status = std::filesystem::status(path, error);
                if (error || !std::filesystem::exists(status))
                    return std::nullopt;
                engine::FileUtils::FileStat stat;
                stat.size = std::filesystem::is_directory(status)
                                ? 4096
                                : static_cast<std::int64_t>(std::filesystem::file_size(path));
                auto it = m_times.find(std::filesystem::path(path).filename().string());
                stat.changeTime = it == m_times.end() ? 0 : it->second;
                return stat;
            });
    }

    void put(FileCache& cache, const std::string& name, std::size_t size, std::int64_t changeTime) {
        std::ofstream(cache.getFullName(name), std::ios::binary) << std::string(size, 'x');
        m_times[name] = changeTime;
    }
    bool has(FileCache& cache, const std::string& name) { return cache.isExists(name); }

    std::map<std::string, std::int64_t> m_times;
};

TEST_F(FileCacheTest, SharedCachesNameTheirDirectories) {
    FileCache* images = FileCache::getImages();
    EXPECT_EQ(images, FileCache::getImages());
    EXPECT_EQ(images->getQuota(), 20971520);
    EXPECT_EQ(FileCache::getLevels()->getQuota(), 2097152);
    const std::string digest = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(images->getFullName(digest), (writableDir() / "imgCache").string() + "/" + digest);
    EXPECT_TRUE(std::filesystem::is_directory(writableDir() / "imgCache"));
    EXPECT_TRUE(std::filesystem::is_directory(writableDir() / "lvCache"));
    EXPECT_FALSE(images->isExists(digest));
}

TEST_F(FileCacheTest, WithinQuotaNothingIsRemoved) {
    FileCache cache("c", 100);
    for (int i = 0; i < 50; ++i) put(cache, "f" + std::to_string(i), 2, i);
    cache.checkQuota();
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(has(cache, "f" + std::to_string(i)));
}

TEST_F(FileCacheTest, OldestGoFirstUntilTheQuotaHolds) {
    FileCache cache("c", 100);
    put(cache, "old", 40, 10);
    put(cache, "mid", 40, 20);
    put(cache, "new", 40, 30);
    cache.checkQuota();
    EXPECT_FALSE(has(cache, "old"));
    EXPECT_TRUE(has(cache, "mid"));
    EXPECT_TRUE(has(cache, "new"));
}

TEST_F(FileCacheTest, NewestStaysEvenAloneAboveTheQuota) {
    FileCache cache("c", 100);
    put(cache, "a", 30, 1);
    put(cache, "empty", 0, 0);
    put(cache, "b", 30, 2);
    put(cache, "huge", 500, 3);
    std::filesystem::create_directory(writableDir() / "c" / "keep.");  // listed as ".../keep./"
    cache.checkQuota();
    EXPECT_FALSE(has(cache, "a"));
    EXPECT_FALSE(has(cache, "b"));
    EXPECT_TRUE(has(cache, "huge"));
    EXPECT_TRUE(has(cache, "empty"));  // size 0 is never removed
    EXPECT_TRUE(std::filesystem::is_directory(writableDir() / "c" / "keep."));
}

}  // namespace
