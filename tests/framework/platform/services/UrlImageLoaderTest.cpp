/*
 * Runs the shared UrlImageLoader against a loopback server and checks three things together: what
 * the callbacks report, which files end up in the image cache and how many requests reached the
 * server. A test registers a reply, calls loadUrl with a callback from record(), then lets
 * stepUntil() run frames until enough answers have arrived. Answers are kept in order of arrival,
 * so their index also shows which callback ran first. An answer that must come within loadUrl
 * itself is checked without any step in between.
 */
#include "framework/platform/services/UrlImageLoader.h"

#include "engine/platform/Digest.h"
#include "engine/platform/FileUtils.h"
#include "framework/platform/services/FileCache.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using testing_support::LoopbackServer;
using zorvan::FileCache;
using zorvan::UrlImageLoader;

struct Answer {
    std::string tag;
    bool ok = false;
    std::string path;
};

class UrlImageLoaderTest : public testing_support::EngineTest {
protected:
    UrlImageLoader* loader() { return UrlImageLoader::getInstance(); }
    UrlImageLoader::Callback record(const std::string& tag) {
        // The tag is copied into the callback, but the answer goes to the fixture through this, so
        // the fixture has to outlive the load.
        return [this, tag](bool ok, const std::string& path) { answers.push_back({tag, ok, path}); };
    }
    bool stepUntil(std::size_t count) {
        // Sleeps for at least 10 seconds in total (5000 rounds of 2 ms) before giving up. The
        // final test is for equality, so an answer too many fails as well as one too few.
        for (int i = 0; i < 5000 && answers.size() < count; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return answers.size() == count;
    }
    // The name is the MD5 of the whole address, query included, worked out here independently of
    // the loader.
    std::string cachedPath(const std::string& url) { return FileCache::getImages()->getFullName(engine::md5Hex(url)); }

    LoopbackServer server;
    std::vector<Answer> answers;
};

TEST_F(UrlImageLoaderTest, OneDownloadServesEveryWaiterInOrder) {
    server.on("GET", "/pic.png", LoopbackServer::Reply::with(200, "PICTURE"));
    const std::string url = server.baseUrl() + "/pic.png";
    loader()->loadUrl(url, record("first"));
    loader()->loadUrl(url, record("second"));
    EXPECT_TRUE(answers.empty());
    // A count of one with two callers waiting shows that the second joined the running download.
    EXPECT_EQ(loader()->getRunningCount(), 1u);
    ASSERT_TRUE(stepUntil(2));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(answers[0].tag, "first");
    EXPECT_EQ(answers[1].tag, "second");
    for (const Answer& answer : answers) {
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.path, cachedPath(url));
    }
    EXPECT_EQ(testing_support::readFileBytes(cachedPath(url)), "PICTURE");
    EXPECT_EQ(engine::md5Hex(url).size(), 32u);

    // Now a cache hit: answered before loadUrl returns, without the network.
    loader()->loadUrl(url, record("hit"));
    // No step has run since the call, so the third answer can only have come from inside loadUrl.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].path, cachedPath(url));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UrlImageLoaderTest, AddressesDifferingInTheQueryAreTwoFiles) {
    server.on("GET", "/pic.png", LoopbackServer::Reply::with(200, "P"));
    loader()->loadUrl(server.baseUrl() + "/pic.png?v=1", record("a"));
    loader()->loadUrl(server.baseUrl() + "/pic.png?v=2", record("b"));
    ASSERT_TRUE(stepUntil(2));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_NE(answers[0].path, answers[1].path);
}

TEST_F(UrlImageLoaderTest, FailedDownloadTellsEveryWaiterAndTheNextRequestTriesAgain) {
    // No reply is registered for this path, so the download fails.
    const std::string url = server.baseUrl() + "/missing.png";
    loader()->loadUrl(url, record("a"));
    loader()->loadUrl(url, record("b"));
    ASSERT_TRUE(stepUntil(2));
    for (const Answer& answer : answers) {
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.path, "");
    }
    EXPECT_FALSE(std::filesystem::exists(cachedPath(url)));
    EXPECT_EQ(loader()->getRunningCount(), 0u);
    loader()->loadUrl(url, record("again"));
    ASSERT_TRUE(stepUntil(3));
    // One request served the first two waiters and one the retry, so the failure was not
    // remembered.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(UrlImageLoaderTest, InterruptedDownloadLeavesNoPartialPicture) {
    server.on("GET", "/cut.png", LoopbackServer::Reply::with(200, std::string(100000, 'x')).cutHalfway());
    const std::string url = server.baseUrl() + "/cut.png";
    loader()->loadUrl(url, record("cut"));
    ASSERT_TRUE(stepUntil(1));
    EXPECT_FALSE(answers[0].ok);
    EXPECT_FALSE(std::filesystem::exists(cachedPath(url)));
    // Counting the entries of the whole folder also catches a leftover under a temporary name,
    // which the check of the final path would miss.
    std::size_t files = 0;
    for (auto it = std::filesystem::directory_iterator(writableDir() / "imgCache"); it != decltype(it)(); ++it) ++files;
    EXPECT_EQ(files, 0u);
}

TEST_F(UrlImageLoaderTest, EmptyAddressAndBuiltinPicturesAnswerAtOnce) {
    loader()->loadUrl("", record("empty"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);

    testing_support::writeTextFile(writableDir() / "res/avatar/img_portrait_3.png", "built in");
    testing_support::writeTextFile(writableDir() / "secret.png", "outside");
    const std::string prefix = server.baseUrl() + "/common/";
    loader()->setBuiltinCache(prefix, (writableDir() / "res/avatar/").string());
    loader()->loadUrl(prefix + "img_portrait_3.png", record("builtin"));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].path, (writableDir() / "res/avatar/img_portrait_3.png").string());
    // The path climbs from res/avatar/ to the secret.png written above. That file exists, so the
    // empty result comes from refusing the climb and not from a missing file.
    EXPECT_EQ(loader()->getBuiltinFile(prefix + "../../secret.png"), "");
    EXPECT_EQ(loader()->getBuiltinFile(prefix + "img_portrait_9.png"), "");
    EXPECT_TRUE(server.requests().empty());

    loader()->setBuiltinCacheCallback([](const std::string& url) { return url == "x" ? "/resolved" : ""; });
    EXPECT_EQ(loader()->getBuiltinFile("x"), "/resolved");

    // A built-in address whose file is missing goes on to the network.
    server.on("GET", "/common/img_portrait_9.png", LoopbackServer::Reply::with(200, "P"));
    loader()->loadUrl(prefix + "img_portrait_9.png", record("network"));
    ASSERT_TRUE(stepUntil(3));
    EXPECT_TRUE(answers[2].ok);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UrlImageLoaderTest, QuotaPassAfterADownloadKeepsTheNewFile) {
    FileCache* cache = FileCache::getImages();
    const std::string old = cache->getFullName("0123456789abcdef0123456789abcdef");
    std::ofstream(old).put('x');
    // One byte over the quota, so this file alone forces the pass to delete something.
    std::filesystem::resize_file(old, FileCache::kImagesQuota + 1);  // sparse: cheap to make
    // Gives the old file a time of 1 and every other file its real one, so the old file is the
    // first candidate whatever the clock's resolution.
    engine::FileUtils::shared()->setStatFunctionForTest(
        [old](const std::string& path) -> std::optional<engine::FileUtils::FileStat> {
            struct stat info {};
            if (::stat(path.c_str(), &info) != 0)
                return std::nullopt;
            return engine::FileUtils::FileStat{info.st_size, path == old ? 1 : info.st_ctime};
        });
    server.on("GET", "/new.png", LoopbackServer::Reply::with(200, "NEW"));
    const std::string url = server.baseUrl() + "/new.png";
    // The pass has made room before a waiting callback runs, so a callback can rely on the quota.
    std::vector<bool> oldWasThere;
    loader()->loadUrl(url, [&](bool ok, const std::string& path) {
        oldWasThere.push_back(std::filesystem::exists(old));
        answers.push_back({"new", ok, path});
    });
    // This callback adds nothing to answers, so stepUntil(1) may return once the first one has
    // run. The two expected entries therefore also require both callbacks to run in the same step.
    loader()->loadUrl(url, [&](bool, const std::string&) { oldWasThere.push_back(std::filesystem::exists(old)); });
    ASSERT_TRUE(stepUntil(1));
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(oldWasThere, (std::vector<bool>{false, false}));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(cachedPath(url)));
}

}  // namespace
