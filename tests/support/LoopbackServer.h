#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

/// An HTTP server on 127.0.0.1 in the test process, on a free port. Started by the constructor,
/// stopped by the destructor (or stop()). Records every request; each route answers as scripted.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool gzip = false;            // the body is sent gzip-compressed with "Content-Encoding: gzip"
        bool stall = false;           // the handler waits until releaseStalls() or stop(), then answers
        bool resetAfterHalf = false;  // announces the whole length, sends half, drops the connection

        static Reply with(int status, std::string body = "") {
            Reply reply;
            reply.status = status;
            reply.body = std::move(body);
            return reply;
        }
        Reply& gzipped() {
            gzip = true;
            return *this;
        }
        Reply& stalled() {
            stall = true;
            return *this;
        }
        Reply& cutHalfway() {
            resetAfterHalf = true;
            return *this;
        }
    };
    struct Request {
        std::string method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;  // as received, in no fixed order
        std::string body;
        std::string target;  // the path with its query, as sent
        /// The values of the header `name` (case-insensitive); more than one means a duplicate.
        [[nodiscard]] std::vector<std::string> header(const std::string& name) const;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// "http://127.0.0.1:<port>" without a trailing slash.
    [[nodiscard]] std::string baseUrl() const;
    [[nodiscard]] int port() const { return m_port; }

    /// Scripts the answer to `method` (GET, POST, DELETE) on `path`; unscripted paths answer 404.
    void on(const std::string& method, const std::string& path, Reply reply);
    [[nodiscard]] std::vector<Request> requests() const;
    /// Blocks until `count` requests have arrived (the handler has started), at most a few seconds.
    bool waitForRequests(std::size_t count) const;
    void releaseStalls();
    void stop();

    /// gzip-compresses bytes (the server's own encoder, also useful to build expected bodies).
    static std::string gzip(const std::string& bytes);

private:
    void handle(const std::string& method, const void* request, void* response);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, Reply> m_routes;  // "METHOD path"
    std::vector<Request> m_requests;
    bool m_stallsReleased = false;
};

}  // namespace testing_support
