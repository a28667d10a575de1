// 100 sequential GETs to a loopback server through the engine's client against the same GETs through one bare
// libcurl easy handle. Both sides put the same request lines on the wire (no Accept-Encoding, so the server
// answers plainly to both); the label names the header lines the server saw. The engine side waits for each
// reply as a frame loop does: asleep until something is posted to the main thread, then one step.
#include "engine/base/MainLoop.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

constexpr int kGets = 100;

struct Server {
    Server() {
        server.Get("/ping", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex);
                for (const auto& [name, value] : request.headers) {
                    // The server's own notes about the connection, not lines the client sent.
                    if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
                        seen.insert(name + ": " + value);
                }
            }
            response.set_content("{\"ok\":1}", "application/json");
        });
        server.set_tcp_nodelay(true);  // else Nagle and delayed ACKs dominate both sides alike
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        server.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/ping"; }

    /// The header lines seen since the last call, joined; clears them.
    std::string takeSeen() {
        std::lock_guard lock(mutex);
        std::string joined;
        for (const std::string& line : seen) joined += (joined.empty() ? "" : " | ") + line;
        seen.clear();
        return joined;
    }

    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::set<std::string> seen;
    int port = 0;
};

Server& server() {
    static Server instance;
    return instance;
}

void BM_EngineClient100Gets(benchmark::State& state) {
    std::string url = server().url();
    server().takeSeen();
    auto* director = engine::Director::shared();
    auto* loop = engine::MainLoop::shared();
    auto* client = engine::HttpClient::shared();
    for (auto _ : state) {
        for (int i = 0; i < kGets; ++i) {
            bool done = false;
            auto* request = new engine::HttpRequest();
            request->setUrl(url);
            request->setRequestType(engine::HttpRequest::Type::Get);
            request->setResponseCallback([&done](engine::HttpClient*, engine::HttpResponse* response) {
                benchmark::DoNotOptimize(response->getResponseData().size());
                done = true;
            });
            client->send(request);
            request->release();
            while (!done) {
                loop->waitForPosted(std::chrono::milliseconds(16));
                director->step(0.0f);
            }
        }
    }
    engine::HttpClient::shutdownIfRunning();
    state.SetLabel(server().takeSeen());
}
BENCHMARK(BM_EngineClient100Gets)->Unit(benchmark::kMillisecond);

void BM_BareCurl100Gets(benchmark::State& state) {
    std::string url = server().url();
    server().takeSeen();
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
            static_cast<std::string*>(user)->append(data, size * count);
            return size * count;
        });
    for (auto _ : state) {
        for (int i = 0; i < kGets; ++i) {
            body.clear();
            curl_easy_perform(easy);
            benchmark::DoNotOptimize(body.size());
        }
    }
    curl_easy_cleanup(easy);
    state.SetLabel(server().takeSeen());
}
BENCHMARK(BM_BareCurl100Gets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
