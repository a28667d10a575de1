/*
 * Exercises the shared HttpClient against a loopback server, checking both what the server
 * received and what the caller got back. A test first registers canned replies by method and path,
 * then sends, then steps the engine until the response callback has copied its result into a
 * Reply. Network work goes on between frames while callbacks are expected during a step, so
 * waiting for a reply without stepping would not show it. The later tests cover transport
 * failures, the rule that sending belongs to the main thread, and settings held by the client as a
 * whole.
 */
#include "engine/platform/HttpClient.h"

#include "engine/platform/TaskPool.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::EngineTest;
using testing_support::LoopbackServer;

// Copies of what the response callback saw, so a test can check them after the callback has
// returned. `arrived` is kept apart from `succeed` because a failed transfer calls back too:
// arrived true with succeed false is a reported failure, while both false means no reply yet.
struct Reply {
    bool arrived = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    // The director's frame count at the moment of the callback, used to show that delivery belongs
    // to a step.
    std::uint64_t frame = 0;
};

class HttpClientTest : public EngineTest {
protected:
    /// Sends and releases at once, as callers do. The reply lands in `into`.
    void send(HttpRequest::Type type, const std::string& path, Reply& into, std::vector<std::string> headers = {},
              const std::string& body = "", std::function<void()> onReply = {}) {
        // Requests are reference counted, so this one lives on the heap. The creator's reference
        // is dropped right after send, and from then on the pending transfer depends on the
        // client's own hold on the request.
        auto* request = new HttpRequest();
        request->setUrl(server.baseUrl() + path);
        request->setRequestType(type);
        request->setHeaders(std::move(headers));
        // The size is passed along with the pointer, so a body with NUL bytes goes out whole. The
        // default "" gives size 0.
        request->setRequestData(body.data(), body.size());
        // `into` is captured by reference and must outlive the reply, which is why tests declare
        // their Reply locals before sending and wait before returning. `onReply` is captured by
        // value because the parameter is gone once send returns.
        request->setResponseCallback([this, &into, onReply](HttpClient*, HttpResponse* response) {
            into.arrived = true;
            into.succeed = response->isSucceed();
            into.code = response->getResponseCode();
            into.body.assign(response->getResponseData().begin(), response->getResponseData().end());
            into.error = response->getErrorBuffer();
            into.frame = director()->getTotalFrames();
            // Runs last, so the hook sees a filled Reply. The test for emptiness is needed because
            // calling an empty std::function throws.
            if (onReply)
                onReply();
        });
        HttpClient::shared()->send(request);
        request->release();
    }
    /// Steps frames until the condition holds (network threads run meanwhile).
    bool stepUntil(const std::function<bool()>& done) {
        // The condition is checked before each step, so one that already holds costs no frame. The
        // bound stops a lost reply from hanging the run: 5000 rounds of 2 ms are at least 10
        // seconds.
        for (int i = 0; i < 5000 && !done(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more so that running out of rounds returns false and fails the caller's
        // ASSERT_TRUE.
        return done();
    }

    // Built anew with each test's fixture, so requests().at(0) is the first request of that test.
    LoopbackServer server;
};

TEST_F(HttpClientTest, HeaderLinesAndBodyArriveExactlyAndTheReplyComesAtALaterStep) {
    server.on("POST", "/save", LoopbackServer::Reply::with(200, "{\"ok\":1}"));
    Reply reply;
    // The explicit length keeps the embedded NUL: 3 + 1 + 3 = 7 bytes. Built from the literal
    // alone, the string would end after "bin".
    const std::string body("bin\0ary", 7);
    send(HttpRequest::Type::Post, "/save", reply,
         {"X-PKQ-SESSION-TOKEN:tok", "Content-Type:application/octet-stream", "Accept-Encoding:gzip",
          "Content-Length:7"},
         body);
    EXPECT_FALSE(reply.arrived);  // never inside send
    // Waits on the server instead of stepping, so the request is known to be out before the frame
    // number is taken and the reply is still to be delivered.
    ASSERT_TRUE(server.waitForRequests(1));
    auto startFrame = director()->getTotalFrames();
    ASSERT_TRUE(stepUntil([&] { return reply.arrived; }));
    // The frame counter moves at the end of a step, so a reply delivered by the very next step
    // carries the number that step started with.
    EXPECT_GE(reply.frame, startFrame);
    EXPECT_TRUE(reply.succeed);
    EXPECT_EQ(reply.code, 200);
    EXPECT_EQ(reply.body, "{\"ok\":1}");

    auto received = server.requests().at(0);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, body);
    // header() gives a list of values, so comparing with a one-element list checks the value and
    // also that the line was sent just once.
    EXPECT_EQ(received.header("X-PKQ-SESSION-TOKEN"), std::vector<std::string>{"tok"});
    EXPECT_EQ(received.header("Content-Type"), std::vector<std::string>{"application/octet-stream"});
    // The client's own lines never duplicate the caller's.
    EXPECT_EQ(received.header("Accept-Encoding"), std::vector<std::string>{"gzip"});
    EXPECT_EQ(received.header("Content-Length"), std::vector<std::string>{"7"});
    // An Expect line would ask the server for an interim go-ahead before the body is sent.
    EXPECT_TRUE(received.header("Expect").empty());
}

TEST_F(HttpClientTest, MethodsAndStatusesAreReportedAsTheyCame) {
    server.on("GET", "/a", LoopbackServer::Reply::with(200));
    server.on("DELETE", "/a", LoopbackServer::Reply::with(204));
    server.on("GET", "/down", LoopbackServer::Reply::with(503, "busy"));
    Reply get, del, down, missing;
    send(HttpRequest::Type::Get, "/a", get);
    send(HttpRequest::Type::Delete, "/a", del);
    send(HttpRequest::Type::Get, "/down", down);
    // Nothing is registered for this path, and the server is expected to answer 404 by itself.
    send(HttpRequest::Type::Get, "/nothing-here", missing);
    // The four transfers overlap and may finish in any order, so the wait covers all of them
    // before any field is read.
    ASSERT_TRUE(stepUntil([&] { return get.arrived && del.arrived && down.arrived && missing.arrived; }));
    EXPECT_TRUE(get.succeed);
    EXPECT_EQ(get.code, 200);
    EXPECT_EQ(get.body, "");
    EXPECT_EQ(del.code, 204);
    EXPECT_TRUE(down.succeed);  // the transfer completed; the status says the rest
    EXPECT_EQ(down.code, 503);
    EXPECT_EQ(down.body, "busy");
    EXPECT_EQ(missing.code, 404);
    // Overlapping requests may reach the server in any order, so the test counts the DELETE
    // instead of looking for it at a fixed position.
    std::vector<std::string> methods;
    for (const auto& request : server.requests()) methods.push_back(request.method);
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "DELETE"), 1);
}

TEST_F(HttpClientTest, APostWithoutBodySendsAnEmptyBody) {
    server.on("POST", "/empty", LoopbackServer::Reply::with(200, "ok"));
    Reply reply;
    send(HttpRequest::Type::Post, "/empty", reply);
    ASSERT_TRUE(stepUntil([&] { return reply.arrived; }));
    EXPECT_EQ(reply.code, 200);
    auto received = server.requests().at(0);
    EXPECT_EQ(received.body, "");
    // The length line is still expected for an empty body, with the value 0.
    EXPECT_EQ(received.header("Content-Length"), std::vector<std::string>{"0"});
}

TEST_F(HttpClientTest, GzipRepliesAreDecoded) {
    // A body of 2017 characters, mostly spaces, so the compressed form differs greatly from the
    // text. The caller asks for gzip itself and must still receive the decoded text.
    std::string json = "{\"activities\":[" + std::string(2000, ' ') + "]}";
    server.on("GET", "/activity", LoopbackServer::Reply::with(200, json).gzipped());
    Reply reply;
    send(HttpRequest::Type::Get, "/activity", reply, {"Accept-Encoding:gzip"});
    ASSERT_TRUE(stepUntil([&] { return reply.arrived; }));
    EXPECT_EQ(reply.code, 200);
    EXPECT_EQ(reply.body, json);
}

TEST_F(HttpClientTest, ConcurrentRequestsCompleteIndependentlyInCompletionOrder) {
    // A stalled reply is held back by the server until releaseStalls().
    server.on("GET", "/slow", LoopbackServer::Reply::with(200, "slow").stalled());
    server.on("GET", "/fast", LoopbackServer::Reply::with(200, "fast"));
    std::vector<std::string> order;
    Reply slow, fast;
    send(HttpRequest::Type::Get, "/slow", slow, {}, "", [&] { order.push_back("slow"); });
    // Makes sure the slow request has reached the server before the fast one is sent. Otherwise
    // "fast" finishing first could just mean that it started first.
    ASSERT_TRUE(server.waitForRequests(1));
    send(HttpRequest::Type::Get, "/fast", fast, {}, "", [&] { order.push_back("fast"); });
    ASSERT_TRUE(stepUntil([&] { return fast.arrived; }));
    EXPECT_FALSE(slow.arrived);
    server.releaseStalls();
    ASSERT_TRUE(stepUntil([&] { return slow.arrived; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(slow.body, "slow");
    // A request stops counting as pending once its reply has been delivered.
    EXPECT_EQ(HttpClient::shared()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, AStalledServerFailsAfterTheReadTimeOutWithTheTransportsText) {
    server.on("GET", "/stall", LoopbackServer::Reply::with(200, "late").stalled());
    HttpClient::shared()->setTimeoutForConnect(15);
    HttpClient::shared()->setTimeoutForRead(15);
    // The override takes the place of the two limits set above, so the failure comes well inside
    // the bound of stepUntil.
    HttpClient::shared()->setTimeoutOverrideForTest(1000, 200);
    Reply reply;
    send(HttpRequest::Type::Get, "/stall", reply);
    ASSERT_TRUE(stepUntil([&] { return reply.arrived; }));
    EXPECT_FALSE(reply.succeed);
    EXPECT_NE(reply.error.find("timed out"), std::string::npos) << reply.error;
    EXPECT_EQ(reply.body, "");
    // Lets the held reply go before the fixture takes the server down.
    server.releaseStalls();
}

TEST_F(HttpClientTest, TransportFailuresCarryTheErrorText) {
    int closedPort = 0;
    {
        // Borrows a port from a server that is gone at the end of this block, so the connection
        // attempt below finds no listener there.
        LoopbackServer gone;
        closedPort = gone.port();
    }
    Reply refused, noMethod;
    // Built by hand because the fixture's send() puts the live server's base URL in front of the
    // path.
    auto* request = new HttpRequest();
    request->setUrl("http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    request->setRequestType(HttpRequest::Type::Get);
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        refused.arrived = true;
        refused.succeed = response->isSucceed();
        refused.error = response->getErrorBuffer();
    });
    HttpClient::shared()->send(request);
    request->release();
    // A request without a usable method fails too, and that failure must take the same route as a
    // network error: through the callback at a later step, not from inside send.
    send(HttpRequest::Type::Unknown, "/x", noMethod);
    EXPECT_FALSE(noMethod.arrived);
    ASSERT_TRUE(stepUntil([&] { return refused.arrived && noMethod.arrived; }));
    EXPECT_FALSE(refused.succeed);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_FALSE(noMethod.succeed);
    EXPECT_FALSE(noMethod.error.empty());
}

TEST_F(HttpClientTest, WorkOnTheIOQueueHandsTheSendToTheMainThread) {
    server.on("GET", "/activity", LoopbackServer::Reply::with(200, "{}"));
    // Sending from the worker is misuse and sends nothing.
    expectCheckFailure("HttpClient: requests are sent from the main thread only");
    // The creator still releases its reference here, although send refuses the request.
    engine::TaskPool::shared()->enqueueIO([this] {
        auto* request = new HttpRequest();
        request->setUrl(server.baseUrl() + "/activity");
        request->setRequestType(HttpRequest::Type::Get);
        HttpClient::shared()->send(request);
        request->release();
    });
    // Waits for the queued work, so the check failure it raised can be read on the next line.
    engine::TaskPool::shared()->drainIO();
    EXPECT_EQ(checkFailures().size(), 1u);  // at once, not only by the end of the test
    EXPECT_EQ(HttpClient::shared()->getPendingCount(), 0u);
    // The sound form: prepare on the worker, send from the completion on the main thread.
    Reply reply;
    std::string path;
    // The first function runs on the worker and the second follows as its completion. `path` is
    // written before the completion reads it, so that order takes the place of a lock.
    engine::TaskPool::shared()->enqueueIO([&] { path = "/activity"; },
                                          [&] { send(HttpRequest::Type::Get, path, reply); });
    engine::TaskPool::shared()->drainIO();
    ASSERT_TRUE(stepUntil([&] { return reply.arrived; }));
    EXPECT_EQ(reply.code, 200);
    // One request in total: the one from the completion. The refused one did not reach the server.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpClientTest, UrlIsCutAtTheFirstNul) {
    HttpRequest request;  // on the stack: never sent, so never shared
    // The length counts 18 characters of URL, the NUL and 4 of "junk", 23 in all. getUrl() must
    // give back just the first 18.
    request.setUrl(std::string("http://127.0.0.1/a\0junk", 23));
    EXPECT_EQ(request.getUrl(), "http://127.0.0.1/a");
}

TEST_F(HttpClientTest, TimeOutsAreClientWide) {
    // Two different numbers, so a getter that read the other limit would show.
    HttpClient::shared()->setTimeoutForConnect(15);
    HttpClient::shared()->setTimeoutForRead(20);
    EXPECT_EQ(HttpClient::shared()->getTimeoutForConnect(), 15);
    EXPECT_EQ(HttpClient::shared()->getTimeoutForRead(), 20);
}

}  // namespace

namespace {

// Transports often add a Content-Type of their own to a POST. Here the server must see the
// caller's X-Only line and neither a content type nor an accepted encoding that the caller did not
// give.
TEST_F(HttpClientTest, PostWithoutTypeOrEncodingCarriesNoTransportDefaults) {
    server.on("POST", "/upload", LoopbackServer::Reply::with(200, "ok"));
    Reply reply;
    send(HttpRequest::Type::Post, "/upload", reply, {"X-Only:this"}, "payload");
    ASSERT_TRUE(stepUntil([&] { return reply.arrived; }));
    auto received = server.requests().at(0);
    EXPECT_TRUE(received.header("Content-Type").empty());
    EXPECT_TRUE(received.header("Accept-Encoding").empty());
    EXPECT_EQ(received.header("X-Only"), std::vector<std::string>{"this"});
    EXPECT_EQ(received.body, "payload");
}

}  // namespace
