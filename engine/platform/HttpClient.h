#pragma once

#include "engine/base/Singleton.h"
#include "engine/platform/HttpRequest.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// What one finished transfer produced; handed over on the main thread.
struct HttpTransferResult {
    bool completed = false;  // the transfer ran to its end (any status)
    long status = 0;
    std::vector<char> body;  // empty for transfers into a file
    std::string header;
    std::string error;         // the transport's error text when not completed, or the file error
    bool fileWritten = false;  // transfers into a file: the file is in place under its final name
    bool fileFailed = false;   // transfers into a file: the bytes could not be written or moved
};

/// The HTTP client on libcurl. One network thread runs every transfer at once (a libcurl multi handle,
/// which also keeps connections alive between requests). Replies are handed to the main thread through
/// MainLoop::postToMain in the order the transfers finish, so they always arrive at a later step than
/// `send`. Requests are made on the main thread only.
///
/// Time-outs are client-wide: the connect time-out bounds the connection set-up; the read time-out
/// fails a transfer when no byte has moved either way for that long once connected. Compressed
/// replies (gzip, deflate) are decoded. Header lines are sent as given; when the caller gives a header
/// the client would add itself (Accept-Encoding, Content-Length), the caller's line replaces it.
class HttpClient {
public:
    static constexpr int kDefaultConnectTimeout = 30;  // seconds
    static constexpr int kDefaultReadTimeout = 60;     // seconds

    /// The client, created on first use.
    static HttpClient* shared();

    /// Client-wide, in seconds; the next transfers use them.
    void setTimeoutForConnect(int seconds);
    void setTimeoutForRead(int seconds);
    [[nodiscard]] int getTimeoutForConnect() const;
    [[nodiscard]] int getTimeoutForRead() const;

    /// Starts the transfer. Retains the request until its callback has run. Main thread only.
    void send(HttpRequest* request);

    /// For the file downloader: fetches `url` into a temporary file next to `storagePath` and renames
    /// it there when the reply completes with a 2xx status; otherwise no file is left. `onMain` runs
    /// on the main thread at a later step.
    void sendToFile(const std::string& url, const std::string& storagePath,
                    std::function<void(HttpTransferResult&&)> onMain);

    /// Tests: time-outs in milliseconds that win over the setters (nullopt restores the setters').
    void setTimeoutOverrideForTest(std::optional<int> connectMs, std::optional<int> readMs);
    /// Transfers started and not yet delivered.
    [[nodiscard]] std::size_t getPendingCount() const;

    /// Stops the network thread, dropping transfers in flight and their replies (tests, and before the
    /// director goes). Never creates the client.
    static void shutdownIfRunning();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Job;
    struct Transfer;

    friend class Singleton<HttpClient>;

    HttpClient();
    ~HttpClient();
    void shutdown();
    void startJob(std::unique_ptr<Job> job);
    void networkLoop();
    void deliver(std::uint64_t id, HttpTransferResult&& result);

    mutable std::mutex m_mutex;
    int m_connectTimeout = kDefaultConnectTimeout;
    int m_readTimeout = kDefaultReadTimeout;
    std::optional<int> m_connectOverrideMs;
    std::optional<int> m_readOverrideMs;
    std::vector<std::unique_ptr<Job>> m_incoming;
    bool m_stop = false;
    void* m_multi = nullptr;  // CURLM*, alive while the thread runs
    std::thread m_thread;
    std::uint64_t m_nextId = 0;
    std::map<std::uint64_t, HttpRequest*> m_inFlight;  // retained; touched on the main thread only
    std::set<std::uint64_t> m_downloads;               // main thread only
};

}  // namespace engine
