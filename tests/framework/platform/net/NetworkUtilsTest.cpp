/*
 * Sends real HTTP requests through NetworkUtils to servers on the local machine and checks both
 * the bytes that go out and the results that come back. RawHttpRecorder keeps requests as they
 * were written, for the tests on addresses, header lines and bodies; LoopbackServer gives chosen
 * replies, for the tests on status codes, sign-out and timeouts. Base address, account token and
 * Java-side ids come from shared state, so a test sets them before it sends. Callbacks run while
 * frames are stepped, never inside the call, so the usual course is send, stepUntil(), compare.
 */
#include "framework/platform/net/NetworkUtils.h"

#include "engine/platform/HttpClient.h"
#include "framework/platform/bridge/Fenwa.h"
#include "online/AccountStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RawHttpRecorder.h"
#include "tests/support/RenderFixtures.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <thread>

// The resolver headers that cpp-httplib pulls in define DELETE as a macro.
#ifdef DELETE
#undef DELETE
#endif

namespace {

using testing_support::JavaAnswer;
using testing_support::LoopbackServer;
using testing_support::RawHttpRecorder;
using zorvan::NetworkUtils;

// What one callback was given; the fixture collects these in the order the callbacks ran.
struct Reply {
    bool ok = false;
    std::string text;
};

class NetworkUtilsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The closing slash matters: the path is appended as it stands, so without it
        // "user/register" would run into "api".
        setBaseUrl(recorder.baseUrl() + "/api/");
    }
    void TearDown() override {
        // The client is stopped first, while the fixture's members still exist, because callbacks
        // made by keep() write into replies through this.
        engine::HttpClient::shutdownIfRunning();
        EngineTest::TearDown();
    }
    // The deployment setting, read at the first request.
    void setBaseUrl(const std::string& url) { useAppSettings(nlohmann::json{{"base_url", url}}.dump()); }
    // Sets the answer of a bridge method that takes nothing and returns a String. A later call for
    // the same method replaces the answer, which the offline test relies on.
    void answerText(const std::string& method, const std::string& text) {
        JavaAnswer answer;
        answer.text = text;
        java.handle(fenwa::kBridgeClass, method, "()Ljava/lang/String;", answer);
    }
    // The account store reads "guid" (MessagePack) when first used and again on loadData().
    void signIn(const std::string& token) {
        const auto bytes = nlohmann::json::to_msgpack(nlohmann::json{{"id", 5}, {"token", token}});
        // MessagePack is binary, so the string is built from the whole range of bytes and not from
        // a C string, which would end at the first zero.
        testing_support::writeTextFile(writableDir() / "guid", std::string(bytes.begin(), bytes.end()));
        // Without this a second signIn() in the same test would leave the earlier account in
        // memory.
        AccountStore::shared()->loadData();
    }
    // The callback holds a pointer to the fixture, so it must not run after the fixture is gone;
    // TearDown() sees to that.
    zorvan::NetworkCallback keep() {
        return [this](bool ok, const std::string& text) { replies.push_back({ok, text}); };
    }
    // The count is the total in replies, not the number of new ones, so a second request in a test
    // waits for 2. It gives up after 3000 rounds of at least 2 ms, about 6 seconds, and also
    // returns false when more replies came than asked for.
    bool stepUntil(std::size_t count) {
        for (int i = 0; i < 3000 && replies.size() < count; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return replies.size() == count;
    }
    // The request as our code wrote it: the lines HTTP itself needs (always with a blank after the
    // colon, which none of ours but the multipart type has) are left out.
    static std::vector<std::string> ourLines(const RawHttpRecorder::Request& request) {
        // The blank is what tells the two apart: "Content-Length: 0" from the transport is
        // dropped, while "Content-Length:3" from our code stays.
        static const std::vector<std::string> transportOwn = {"Host: ", "Accept: ", "Content-Length: 0"};
        std::vector<std::string> lines;
        for (const std::string& line : request.headerLines) {
            bool own = false;
            // rfind() with position 0 can match only at the start, so this asks whether the line
            // begins with the prefix.
            for (const std::string& prefix : transportOwn) own = own || line.rfind(prefix, 0) == 0;
            if (!own)
                lines.push_back(line);
        }
        return lines;
    }

    RawHttpRecorder recorder;
    testing_support::JavaSideRecorder java;
    std::vector<Reply> replies;
};

TEST_F(NetworkUtilsTest, AddressJoinsTheBaseWithoutTouchingThePath) {
    // Path and expected request line. Joining adds and removes no slash, so "/lead" gives
    // "/api//lead". The recorder's own full address is used whole, while "HTTPx" is still an
    // ordinary path.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"user/register", "GET /api/user/register HTTP/1.1"},
        {"/lead", "GET /api//lead HTTP/1.1"},
        {"abc", "GET /api/abc HTTP/1.1"},
        {recorder.baseUrl() + "/whole?x=1", "GET /whole?x=1 HTTP/1.1"},
        {"HTTPx", "GET /api/HTTPx HTTP/1.1"},
    };
    for (const auto& [path, line] : cases) NetworkUtils::GET(path, keep());
    ASSERT_TRUE(stepUntil(cases.size()));
    std::vector<std::string> lines;
    for (const auto& request : recorder.requests()) lines.push_back(request.requestLine);
    // The requests were sent together and may arrive in any order, so each line is searched for
    // and not compared by position.
    for (const auto& [path, line] : cases) EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << path;
}

TEST_F(NetworkUtilsTest, HeadersGoInTheirFixedOrder) {
    // The caller's entries are given as b, a and go out as a, b: sorted by name, and ahead of the
    // common ones.
    NetworkUtils::GET("h", {{"b", "2"}, {"a", "1"}}, keep());
    EXPECT_TRUE(replies.empty());  // never inside the call
    ASSERT_TRUE(stepUntil(1));
    // No account and no Java answers: no token entry, empty ids left out, X-CLIENT with empty parts.
    EXPECT_EQ(ourLines(recorder.requests().at(0)),
              (std::vector<std::string>{"a:1", "b:2", "Accept-Encoding:gzip", "X-CLIENT:android//"}));
    // Sending an ordinary request sets both timeouts on the shared client; the raw POST tested
    // further down leaves them alone.
    EXPECT_EQ(engine::HttpClient::shared()->getTimeoutForConnect(), 15);
    EXPECT_EQ(engine::HttpClient::shared()->getTimeoutForRead(), 15);

    // A token with a line break inside. Only the CR and LF go, the rest stays, so it is sent as
    // the single value "tokX-Evil:1".
    signIn("tok\r\nX-Evil:1");
    answerText("getVersion", "1.2.3");
    answerText("getBuild", "45");
    answerText("getAdjustId", "adj\nX-Injected:1");
    answerText("getGoogleAdId", "gaid");
    answerText("getCountry", "DE");
    // The std::string overload sends raw bytes, hence application/octet-stream; the content
    // entries follow the common ones.
    NetworkUtils::POST("p", std::string("x"), keep());
    ASSERT_TRUE(stepUntil(2));
    // CR and LF from outside values are dropped, so no value can start a header line of its own.
    EXPECT_EQ(
        ourLines(recorder.requests().at(1)),
        (std::vector<std::string>{"Accept-Encoding:gzip", "X-PKQ-SESSION-TOKEN:tokX-Evil:1",
                                  "X-CLIENT:android/1.2.3/45", "X-DEVICE-AD-ID:adjX-Injected:1", "X-GOOGLE-ID:gaid",
                                  "X-COUNTRY:DE", "Content-Type:application/octet-stream", "Content-Length:1"}));
    // The common list leaves out Accept-Encoding and the content entries, which belong to a single
    // request.
    EXPECT_EQ(NetworkUtils::getCommonHeaders(),
              (std::vector<std::string>{"X-PKQ-SESSION-TOKEN:tokX-Evil:1", "X-CLIENT:android/1.2.3/45",
                                        "X-DEVICE-AD-ID:adjX-Injected:1", "X-GOOGLE-ID:gaid", "X-COUNTRY:DE"}));
}

TEST_F(NetworkUtilsTest, OfflineOnlyForTheExactWord) {
    // With no answer from the Java side the device counts as online.
    EXPECT_FALSE(NetworkUtils::isOffline());
    // Neither case nor blanks are forgiven: "Offline" and "offline " both count as online.
    for (const auto& [status, offline] : std::vector<std::pair<std::string, bool>>{
             {"offline", true}, {"Offline", false}, {"wifi", false}, {"offline ", false}}) {
        answerText("getNetworkStatus", status);
        EXPECT_EQ(NetworkUtils::isOffline(), offline) << status;
    }
}

TEST_F(NetworkUtilsTest, BodiesAndTheirContentEntries) {
    // The call is kept as a function because the cases use different overloads of POST, and DELETE
    // too, which a table of plain values could not hold.
    struct Case {
        std::function<void()> send;
        std::string body;
        std::vector<std::string> contentLines;
    };
    const std::vector<std::string> none;
    // Null, {} and [] count as no body and get no content entries. The values 0 and "" do count:
    // they are sent as 0, one byte, and as a pair of quotes, two bytes.
    std::vector<Case> cases = {
        {[this] { NetworkUtils::POST("p", nlohmann::json(), keep()); }, "", none},
        {[this] { NetworkUtils::POST("p", nlohmann::json::object(), keep()); }, "", none},
        {[this] { NetworkUtils::POST("p", nlohmann::json::array(), keep()); }, "", none},
        {[this] { NetworkUtils::POST("p", nlohmann::json(0), keep()); },
         "0",
         {"Content-Type:application/json", "Content-Length:1"}},
        {[this] { NetworkUtils::POST("p", nlohmann::json(""), keep()); },
         "\"\"",
         {"Content-Type:application/json", "Content-Length:2"}},
        {[this] {
             // The byte 0xFF is never valid UTF-8 and is left out, while the two-byte é stays:
             // {"k":"abé","n":1} is 18 bytes. The literal is split because b is a hex digit and
             // would otherwise be read as part of the escape.
             NetworkUtils::POST("p",
                                nlohmann::json{{"k",
                                                "a\xff"
                                                "b\xc3\xa9"},
                                               {"n", 1}},
                                keep());
         },
         "{\"k\":\"ab\xc3\xa9\",\"n\":1}",
         {"Content-Type:application/json", "Content-Length:18"}},
        {[this] { NetworkUtils::POST("p", std::string(), keep()); }, "", none},
        {[this] { NetworkUtils::POST("p", std::vector<unsigned char>{}, keep()); }, "", none},
        {[this] { NetworkUtils::POST("p", std::string("a\0b", 3), keep()); },
         std::string("a\0b", 3),
         {"Content-Type:application/octet-stream", "Content-Length:3"}},
        {[this] {
             // The byte vector overload behaves like the string one: the same content type, and
             // nothing at all for an empty vector.
             NetworkUtils::POST("p", std::vector<unsigned char>{1, 2}, keep());
         },
         "\x01\x02",
         {"Content-Type:application/octet-stream", "Content-Length:2"}},
        {[this] { NetworkUtils::DELETE("p", keep()); }, "", none},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Emptied for each case, so that stepUntil(1) waits for this case's reply and not an
        // earlier one.
        replies.clear();
        cases[i].send();
        ASSERT_TRUE(stepUntil(1)) << i;
        const RawHttpRecorder::Request request = recorder.requests().back();
        EXPECT_EQ(request.body, cases[i].body) << i;
        std::vector<std::string> lines = ourLines(request);
        std::vector<std::string> content;
        for (const std::string& line : lines) {
            if (line.rfind("Content-", 0) == 0)
                content.push_back(line);
        }
        // A "Content-Length: 0" from the transport was already removed by ourLines(), so an empty
        // body must leave no content line here.
        if (cases[i].contentLines.empty()) {
            EXPECT_TRUE(content.empty()) << i;
        } else {
            EXPECT_EQ(content, cases[i].contentLines) << i;
            EXPECT_EQ(lines.back(), cases[i].contentLines.back()) << i;  // after the common entries
        }
    }
    // DELETE stands last in the table, so the newest request is its own.
    EXPECT_EQ(recorder.requests().back().requestLine, "DELETE /api/p HTTP/1.1");
}

TEST_F(NetworkUtilsTest, EmptyBaseAddressSendsNothing) {
    setBaseUrl("");
    // No request object is made, and this callback is not called either: the two replies counted
    // below belong to GET and POST.
    EXPECT_EQ(zorvan::createRequest("p", {}, keep()), nullptr);
    NetworkUtils::GET("p", keep());
    NetworkUtils::POST("p", nlohmann::json{{"a", 1}}, keep());
    EXPECT_TRUE(replies.empty());
    // A fixed number of frames instead of stepUntil(2), so that a surplus third reply would also
    // be noticed.
    stepFrames(20);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_FALSE(replies[0].ok);
    EXPECT_EQ(replies[0].text, "");
    EXPECT_TRUE(recorder.requests().empty());
}

TEST_F(NetworkUtilsTest, RawPostCarriesOnlyTheCallersEntries) {
    const std::string url = recorder.baseUrl() + "/raw";
    // 7 differs from the 15 an ordinary request sets, so the check below can tell whether the raw
    // POST touched it.
    engine::HttpClient::shared()->setTimeoutForRead(7);
    // This overload takes a full address, finished header lines, and the body as pointer and
    // length; no common entries are added.
    NetworkUtils::POST(url, {"X-A:1"}, "abc", 3, keep());
    ASSERT_TRUE(stepUntil(1));
    EXPECT_EQ(engine::HttpClient::shared()->getTimeoutForRead(), 7);
    // The length decides, not the pointer: with 0 the body is empty, and the test expects the
    // caller's X-A line to be absent as well.
    NetworkUtils::POST(url, {"X-A:1"}, "abc", 0, keep());
    ASSERT_TRUE(stepUntil(2));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(ourLines(requests[0]), (std::vector<std::string>{"X-A:1", "Content-Length:3"}));
    EXPECT_EQ(requests[0].body, "abc");
    EXPECT_TRUE(ourLines(requests[1]).empty());
    EXPECT_EQ(requests[1].body, "");
}

class NetworkRepliesTest : public NetworkUtilsTest {
protected:
    void SetUp() override {
        NetworkUtilsTest::SetUp();
        // Replaces the recorder's address set by the base class. This still works because the
        // setting is not read until the first request.
        setBaseUrl(server.baseUrl() + "/api/");
    }
    LoopbackServer server;
};

TEST_F(NetworkRepliesTest, ForbiddenSignsOutOnlyTheAccountThatSentTheToken) {
    server.on("GET", "/api/me", LoopbackServer::Reply::with(403, "no"));
    signIn("tok");
    // Starts as "unset", so an empty text afterwards proves that the callback ran and found the
    // account already signed out.
    std::string tokenSeenByCallback = "unset";
    NetworkUtils::GET("me", [&](bool ok, const std::string& text) {
        tokenSeenByCallback = AccountStore::shared()->getToken();
        replies.push_back({ok, text});
    });
    ASSERT_TRUE(stepUntil(1));
    EXPECT_FALSE(replies[0].ok);
    EXPECT_EQ(replies[0].text, "no");
    EXPECT_EQ(tokenSeenByCallback, "");  // signed out before the callback

    // A late 403 for a token that has since been replaced leaves the new account alone.
    signIn("old");
    NetworkUtils::GET("me", keep());
    // Swapped before any frame is stepped. The request belongs to "old", so its 403 no longer
    // matches the account and "new" stays signed in.
    signIn("new");
    ASSERT_TRUE(stepUntil(2));
    EXPECT_EQ(AccountStore::shared()->getToken(), "new");

    // Without a token a 403 is an ordinary failure.
    AccountStore::shared()->signOut();
    NetworkUtils::GET("me", keep());
    // Signing in while the reply is under way must not make the 403 count against the new account.
    signIn("later");
    ASSERT_TRUE(stepUntil(3));
    EXPECT_EQ(AccountStore::shared()->getToken(), "later");
}

TEST_F(NetworkRepliesTest, OkOnlyOnStatus200) {
    server.on("GET", "/api/empty", LoopbackServer::Reply::with(200, ""));
    server.on("GET", "/api/nocontent", LoopbackServer::Reply::with(204, ""));
    server.on("GET", "/api/error", LoopbackServer::Reply::with(500, "{\"e\":1}"));
    server.on("GET", "/api/zipped", LoopbackServer::Reply::with(200, "{\"long\":\"body body body\"}").gzipped());
    // One request at a time, each awaited, so that the positions in replies match the order of
    // sending.
    NetworkUtils::GET("empty", keep());
    ASSERT_TRUE(stepUntil(1));
    NetworkUtils::GET("nocontent", keep());
    ASSERT_TRUE(stepUntil(2));
    NetworkUtils::GET("error", keep());
    ASSERT_TRUE(stepUntil(3));
    NetworkUtils::GET("zipped", keep());
    ASSERT_TRUE(stepUntil(4));
    EXPECT_TRUE(replies[0].ok);
    EXPECT_EQ(replies[0].text, "");
    // 204 is a success in HTTP but not here: only 200 counts as ok.
    EXPECT_FALSE(replies[1].ok);
    EXPECT_EQ(replies[1].text, "");
    EXPECT_FALSE(replies[2].ok);
    // A failed reply still hands its body to the callback, so the caller can read the error.
    EXPECT_EQ(replies[2].text, "{\"e\":1}");
    EXPECT_TRUE(replies[3].ok);
    // The gzip encoding is undone before the callback gets the text.
    EXPECT_EQ(replies[3].text, "{\"long\":\"body body body\"}");
}

TEST_F(NetworkRepliesTest, StalledServerFailsWithTheTransportsText) {
    server.on("GET", "/api/stall", LoopbackServer::Reply::with(200, "late").stalled());
    // Shorter limits for the shared client, so that the failure arrives well within the rounds
    // stepUntil() allows.
    engine::HttpClient::shared()->setTimeoutOverrideForTest(2000, 200);
    NetworkUtils::GET("stall", keep());
    ASSERT_TRUE(stepUntil(1));
    // Lets the held reply go once the client has given up, so that the server has nothing left to
    // wait for.
    server.releaseStalls();
    EXPECT_FALSE(replies[0].ok);
    EXPECT_FALSE(replies[0].text.empty());
    // The text describes the failure and comes from the transport; the body that never arrived
    // must not be in it.
    EXPECT_EQ(replies[0].text.find("late"), std::string::npos);
    engine::HttpClient::shared()->setTimeoutOverrideForTest(std::nullopt, std::nullopt);
}

TEST_F(NetworkRepliesTest, RawPostFailureReportsNoText) {
    // The address is taken while the server is running; after stop() the connection finds nobody
    // there.
    const std::string url = server.baseUrl() + "/gone";
    server.stop();
    NetworkUtils::POST(url, {}, "x", 1, keep());
    ASSERT_TRUE(stepUntil(1));
    EXPECT_FALSE(replies[0].ok);
    // Differs from GET, which passes on the transport's own text when it fails.
    EXPECT_EQ(replies[0].text, "");
}

// ---- Multipart upload

const std::string kBoundary = NetworkUtils::kBoundary;
// The file part comes first, then the fields sorted by name. Every delimiter starts with CR LF,
// even the first, and a field value has a CR LF of its own before that, so two line ends follow
// it. Nothing comes after the closing "--". The length 5 is given because the file content holds a
// zero byte.
const std::string kGoldenUploadBody = "\r\n--" + kBoundary +
                                      "\r\n"
                                      "Content-Disposition: form-data; name=\"file\"; filename=\"pic.jpg\"\r\n"
                                      "Content-Type: application/octet-stream\r\n"
                                      "\r\n" +
                                      std::string("PIC\x00\xff", 5) + "\r\n--" + kBoundary +
                                      "\r\n"
                                      "Content-Disposition: form-data; name=\"access\"\r\n"
                                      "\r\n"
                                      "2\r\n"
                                      "\r\n--" +
                                      kBoundary +
                                      "\r\n"
                                      "Content-Disposition: form-data; name=\"token\"\r\n"
                                      "\r\n"
                                      "T\r\n"
                                      "\r\n--" +
                                      kBoundary + "--";

class UploadTest : public NetworkUtilsTest {
protected:
    // Returns the full path, since UPLOAD opens the file by the path it is given.
    std::string writeFile(const std::string& relative, const std::string& bytes) {
        testing_support::writeTextFile(writableDir() / relative, bytes);
        return (writableDir() / relative).string();
    }
};

TEST_F(UploadTest, BodyMatchesTheGoldenBytes) {
    ASSERT_NE(kGoldenUploadBody.find('\0'), std::string::npos);  // the literal keeps its zero byte
    const std::string path = writeFile("pics/pic.jpg", std::string("PIC\x00\xff", 5));
    // The fields are given as token, access and must come out as access, token, as in the golden
    // body.
    NetworkUtils::UPLOAD(recorder.baseUrl() + "/upload", {"file", path}, {{"token", "T"}, {"access", "2"}}, keep());
    ASSERT_TRUE(stepUntil(1));
    const auto request = recorder.requests().at(0);
    EXPECT_EQ(request.requestLine, "POST /upload HTTP/1.1");
    EXPECT_EQ(request.body, kGoldenUploadBody);
    // These two lines are all: an upload to a full address carries none of the common entries, not
    // even X-CLIENT.
    EXPECT_EQ(ourLines(request),
              (std::vector<std::string>{"Content-Type: multipart/form-data; boundary=" + kBoundary,
                                        "Content-Length:" + std::to_string(kGoldenUploadBody.size())}));
}

TEST_F(UploadTest, PartHeadersCannotBeBrokenAndOddPathsNameNothing) {
    // A quote or line break in a name could end the quoted value or the header line early. They
    // are dropped, so this file is sent as "pic.png", the part name as "file" and the field name
    // as "token".
    const std::string odd = writeFile("pics/p\"i\rc.png", "");
    const std::string plain = writeFile("noext", "X");
    NetworkUtils::UPLOAD(recorder.baseUrl() + "/u", {"fi\"le\r\n", odd}, {{"to\"k\ren", "v"}, {"e", ""}}, keep());
    ASSERT_TRUE(stepUntil(1));
    // The overload with extra header lines; they go out after the multipart content type, hence
    // position 1 below.
    NetworkUtils::UPLOAD(recorder.baseUrl() + "/u", {"file", plain}, std::vector<std::string>{"X-Extra:1"}, {}, keep());
    ASSERT_TRUE(stepUntil(2));
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The empty file and the empty field "e" still get their parts: the first has no content
    // bytes, the second just the line end that follows a value.
    EXPECT_EQ(requests[0].body, "\r\n--" + kBoundary +
                                    "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"pic.png\"\r\n"
                                    "Content-Type: application/octet-stream\r\n\r\n"
                                    "\r\n--" +
                                    kBoundary +
                                    "\r\nContent-Disposition: form-data; name=\"e\"\r\n\r\n\r\n"
                                    "\r\n--" +
                                    kBoundary +
                                    "\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nv\r\n"
                                    "\r\n--" +
                                    kBoundary + "--");
    // A file name without an extension is sent as an empty filename, but the part itself stays.
    EXPECT_NE(requests[1].body.find("name=\"file\"; filename=\"\"\r\n"), std::string::npos);
    EXPECT_EQ(ourLines(requests[1]).at(1), "X-Extra:1");
}

TEST_F(UploadTest, UnreadableFileFailsWithoutSending) {
    // This file is never written, so reading it fails before there is anything to send. The
    // callback still comes later, not inside the call.
    NetworkUtils::UPLOAD(recorder.baseUrl() + "/u", {"file", (writableDir() / "none.jpg").string()}, {}, keep());
    EXPECT_TRUE(replies.empty());
    ASSERT_TRUE(stepUntil(1));
    EXPECT_FALSE(replies[0].ok);
    EXPECT_EQ(replies[0].text, "");
    // Some more frames after the failure, so that a request sent late would still reach the
    // recorder.
    stepFrames(10);
    EXPECT_TRUE(recorder.requests().empty());
}

// cpp-httplib's parser insists on a line end after the close delimiter, which RFC 2046 leaves optional (and
// which the upload does not send), so the recorded body is handed on with that one CR LF added.
TEST_F(UploadTest, AStandardMultipartParserSeesTheParts) {
    const std::string path = writeFile("pics/pic.jpg", "PICTURE");
    NetworkUtils::UPLOAD(recorder.baseUrl() + "/upload", {"file", path}, {{"access", "2"}, {"token", "T"}}, keep());
    ASSERT_TRUE(stepUntil(1));
    const RawHttpRecorder::Request recorded = recorder.requests().at(0);

    httplib::Server parser;
    std::string fileName, fileContent, access, token;
    // Runs on the server's thread and writes to the locals above; they are read only after join(),
    // so no lock is needed.
    parser.Post("/upload", [&](const httplib::Request& request, httplib::Response& response) {
        if (request.has_file("file")) {
            fileName = request.get_file_value("file").filename;
            fileContent = request.get_file_value("file").content;
        }
        if (request.has_file("access"))
            access = request.get_file_value("access").content;
        if (request.has_file("token"))
            token = request.get_file_value("token").content;
        response.set_content("stored", "text/plain");
    });
    // Binding comes before the thread starts, so the port is known here. The wait below then makes
    // sure that the server runs before the client connects and before stop() is called.
    int port = parser.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { parser.listen_after_bind(); });
    while (!parser.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post("/upload", recorded.body + "\r\n", "multipart/form-data; boundary=" + kBoundary);
    // Stop and join come before the first ASSERT: a failed one returns at once, and destroying a
    // thread that was not joined ends the whole test program.
    parser.stop();
    serving.join();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "stored");
    EXPECT_EQ(fileName, "pic.jpg");
    EXPECT_EQ(fileContent, "PICTURE");
    // Each field value is followed by its own line end and the delimiter's, so a receiver keeps one CR LF.
    EXPECT_EQ(access, "2\r\n");
    EXPECT_EQ(token, "T\r\n");
}

}  // namespace
