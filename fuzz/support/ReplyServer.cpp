#include "fuzz/support/ReplyServer.h"

#include <httplib.h>

#include <chrono>

namespace fuzz_support {

ReplyServer::ReplyServer() : m_server(std::make_unique<httplib::Server>()) {
    auto answer = [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(m_mutex);
        response.status = m_status;
        if (m_claimGzip)
            response.set_header("Content-Encoding", "gzip");
        response.set_content(m_body, "application/json");
    };
    m_server->Get(".*", answer);
    m_server->Post(".*", answer);
    m_server->Delete(".*", answer);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // The socket listens from bind on; early connections wait in its backlog.
}

ReplyServer::~ReplyServer() {
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string ReplyServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void ReplyServer::setReply(int status, std::string body, bool claimGzip) {
    std::lock_guard lock(m_mutex);
    m_status = status;
    m_body = std::move(body);
    m_claimGzip = claimGzip;
}

}  // namespace fuzz_support
