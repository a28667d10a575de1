#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace fuzz_support {

/// An HTTP server on 127.0.0.1 that answers every request with the reply set last. It keeps no record
/// of requests, so millions of inputs cost no memory.
class ReplyServer {
public:
    ReplyServer();
    ~ReplyServer();
    ReplyServer(const ReplyServer&) = delete;
    ReplyServer& operator=(const ReplyServer&) = delete;

    /// "http://127.0.0.1:<port>".
    [[nodiscard]] std::string baseUrl() const;
    /// The next replies: the status, the body bytes as given and, when `claimGzip`, a
    /// "Content-Encoding: gzip" header over them (whether or not they are gzip).
    void setReply(int status, std::string body, bool claimGzip);

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    int m_status = 200;
    std::string m_body;
    bool m_claimGzip = false;
};

/// The process's reply server, made on first use with the engine set up and the game server's address
/// pointed at it ("<server>/api/"); it lives for the process.
ReplyServer& gameReplyServer();

/// Steps the director until `done` is set (replies come back through the main-thread queue), giving the
/// network threads time between steps; traps when it never is, a reply that never reaches its callback.
void waitForReply(const bool& done);

}  // namespace fuzz_support
