/*
 * Downloads from a local loopback server into the test's writable directory and checks both the
 * reported outcome and the files on disk. Requests finish in the background, but the handlers run
 * only from step(), so tests pump steps until the expected number of results has arrived. The
 * handlers add up everything in one Outcome that is not reset within a test. Between request and
 * rename the data may sit in a ".part" file, which must be gone once the result is reported.
 */
#include "engine/platform/FileDownloader.h"

#include "engine/platform/HttpClient.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using engine::DownloadTask;
using engine::FileDownloader;
using testing_support::EngineTest;
using testing_support::LoopbackServer;
using testing_support::readFileBytes;
namespace fs = std::filesystem;

// The counts and identifiers accumulate, while the codes and the text hold only the latest error.
struct Outcome {
    int successes = 0;
    int errors = 0;
    int errorCode = 0;
    int internalCode = 0;
    std::string errorText;
    std::vector<std::string> identifiers;
};

class FileDownloaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        downloader = std::make_unique<FileDownloader>();
        // Each handler notes the identifier as well, so the list shows the order in which the
        // results were delivered.
        downloader->onFileTaskSuccess = [this](const DownloadTask& task) {
            outcome.successes++;
            outcome.identifiers.push_back(task.identifier);
        };
        downloader->onTaskError = [this](const DownloadTask& task, int code, int internal, const std::string& text) {
            outcome.errors++;
            outcome.errorCode = code;
            outcome.internalCode = internal;
            outcome.errorText = text;
            outcome.identifiers.push_back(task.identifier);
        };
        // The target directory has to exist beforehand: a download into a missing one ends in a
        // file error.
        fs::create_directories(writableDir() / "event_cache");
    }
    void TearDown() override {
        // The downloader goes first, while the engine it works with is still set up.
        downloader.reset();
        EngineTest::TearDown();
    }
    // The count is the total since the start of the test, not the number of new results. Up to
    // 5000 rounds with 2 ms of sleep allow at least ten seconds before it gives up and returns
    // false; more results than asked for also return false.
    bool stepUntilDone(int count) {
        for (int i = 0; i < 5000 && outcome.successes + outcome.errors < count; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome.successes + outcome.errors == count;
    }
    std::vector<std::string> leftovers() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(writableDir() / "event_cache")) {
            std::string name = entry.path().filename().string();
            // Matches ".part" anywhere in the name, so a temporary file with a further suffix is
            // found too.
            if (name.find(".part") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }

    // Declared before the downloader, so the server is destroyed after it and outlasts any request
    // the downloader still holds.
    LoopbackServer server;
    std::unique_ptr<FileDownloader> downloader;
    Outcome outcome;
};

TEST_F(FileDownloaderTest, AFinishedDownloadLandsWholeUnderItsName) {
    std::string zip(100000, 'z');
    server.on("GET", "/7.zip", LoopbackServer::Reply::with(200, zip));
    auto task = downloader->createDownloadFileTask(server.baseUrl() + "/7.zip", "event_cache/7.zip", "seven");
    EXPECT_EQ(task->requestURL, server.baseUrl() + "/7.zip");
    EXPECT_EQ(task->storagePath, "event_cache/7.zip");
    EXPECT_EQ(outcome.successes, 0);  // never inside the call
    ASSERT_TRUE(stepUntilDone(1));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.identifiers, std::vector<std::string>{"seven"});
    EXPECT_EQ(readFileBytes(writableDir() / "event_cache/7.zip"), zip);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(engine::HttpClient::shared()->getPendingCount(), 0u);
}

TEST_F(FileDownloaderTest, FailedDownloadsLeaveNoFileAndKeepAnOldOne) {
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
        int expectedCode;
    };
    const Case cases[] = {
        {"cut halfway", LoopbackServer::Reply::with(200, std::string(200000, 'p')).cutHalfway(),
         FileDownloader::kErrorNetwork},
        {"not found", LoopbackServer::Reply::with(404, "no such file"), FileDownloader::kErrorHttpStatus},
        {"server error", LoopbackServer::Reply::with(500, "boom"), FileDownloader::kErrorHttpStatus},
    };
    // The stream is a temporary that closes at the end of this statement, so "previous" is on disk
    // before a download starts.
    std::ofstream(writableDir() / "event_cache/old.zip") << "previous";
    int done = 0;
    for (const auto& c : cases) {
        std::string path = "/case" + std::to_string(done);
        server.on("GET", path, c.reply);
        // The same bad reply is aimed at a name that does not exist yet and at one that does: the
        // first must stay absent, the second unchanged.
        downloader->createDownloadFileTask(server.baseUrl() + path, "event_cache/new.zip");
        downloader->createDownloadFileTask(server.baseUrl() + path, "event_cache/old.zip");
        // Two more results are due per case, so the totals to wait for are 2, 4 and 6.
        done += 2;
        ASSERT_TRUE(stepUntilDone(done)) << c.name;
        // Both downloads of a case get the same reply, so checking the code of the one reported
        // last is enough to name the failure.
        EXPECT_EQ(outcome.errorCode, c.expectedCode) << c.name << ": " << outcome.errorText;
        EXPECT_FALSE(outcome.errorText.empty()) << c.name;
        EXPECT_FALSE(fs::exists(writableDir() / "event_cache/new.zip")) << c.name;
        EXPECT_EQ(readFileBytes(writableDir() / "event_cache/old.zip"), "previous") << c.name;
        EXPECT_TRUE(leftovers().empty()) << c.name;
    }
    EXPECT_EQ(outcome.successes, 0);
}

TEST_F(FileDownloaderTest, OnlyWebAddressesAreFetched) {
    // The local file really exists and can be read, so the error has to come from the address
    // scheme and not from a missing source.
    std::ofstream(writableDir() / "secret.txt") << "local";
    downloader->createDownloadFileTask("file://" + (writableDir() / "secret.txt").string(), "event_cache/copy");
    ASSERT_TRUE(stepUntilDone(1));
    // A refused scheme is reported through the error handler, with the network code, like a failed
    // connection.
    EXPECT_EQ(outcome.errorCode, FileDownloader::kErrorNetwork);
    EXPECT_FALSE(fs::exists(writableDir() / "event_cache/copy"));
}

TEST_F(FileDownloaderTest, AnUnwritableTargetIsAFileError) {
    server.on("GET", "/a.png", LoopbackServer::Reply::with(200, "png"));
    // The server answers with 200 here; only storing the result can fail, which separates the file
    // error from the network and status errors.
    downloader->createDownloadFileTask(server.baseUrl() + "/a.png", "no/such/dir/a.png");
    ASSERT_TRUE(stepUntilDone(1));
    EXPECT_EQ(outcome.errorCode, FileDownloader::kErrorFile);
}

TEST_F(FileDownloaderTest, TwoDownloadsToOnePathEachLandWholeAndTheLastRenameWins) {
    // The two bodies differ in both length and fill, so a mixed or shortened file would equal
    // neither of them.
    std::string first(50000, '1');
    std::string second(70000, '2');
    server.on("GET", "/first", LoopbackServer::Reply::with(200, first));
    server.on("GET", "/second", LoopbackServer::Reply::with(200, second));
    downloader->createDownloadFileTask(server.baseUrl() + "/first", "event_cache/9.zip", "a");
    downloader->createDownloadFileTask(server.baseUrl() + "/second", "event_cache/9.zip", "b");
    ASSERT_TRUE(stepUntilDone(2));
    EXPECT_EQ(outcome.successes, 2);
    std::string landed = readFileBytes(writableDir() / "event_cache/9.zip");
    // Completion order decides; the reply handed over last names the winner.
    EXPECT_EQ(landed, outcome.identifiers.back() == "a" ? first : second);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(FileDownloaderTest, NoHandlerRunsAfterTheDownloaderIsGone) {
    server.on("GET", "/late", LoopbackServer::Reply::with(200, "x"));
    downloader->createDownloadFileTask(server.baseUrl() + "/late", "event_cache/late");
    // Destroyed without waiting for the result, so the reply can come in when there is no
    // downloader left to receive it.
    downloader.reset();
    // Proves that the request reached the server. Otherwise the silence checked below could simply
    // mean that nothing was sent.
    ASSERT_TRUE(server.waitForRequests(1));
    // Fifty rounds give the reply about 100 ms to come in and be handed over, if anything still
    // did so.
    for (int i = 0; i < 50; ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(outcome.successes + outcome.errors, 0);
}

}  // namespace
