/*
 * Runs a local HTTP server on its own thread and serves one stored reply to GET, POST and DELETE
 * on any path. The request handler and setReply share the status, body and gzip flag under one
 * mutex, while baseUrl gives the bound port. Fuzz code obtains the process-wide instance, sets a
 * reply, triggers a request, then lets waitForReply run engine steps until the callback has set
 * its flag.
 */
#include "fuzz/support/ReplyServer.h"

#include "framework/core/AppSettings.h"
#include "fuzz/support/FuzzSupport.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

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
    // Binding before the thread starts means the port is already known when the constructor
    // returns, so baseUrl needs no waiting.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // The socket listens from bind on; early connections wait in its backlog.
}

ReplyServer::~ReplyServer() {
    // stop() makes listen_after_bind return; without it the join would block, and destroying a
    // joinable thread would terminate the process.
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

ReplyServer& gameReplyServer() {
    // The lambda runs once, on the first call; setUp comes first because the settings file and
    // AppSettings are used right after it.
    static auto* instance = [] {
        setUp();
        auto* created = new ReplyServer();  // lives for the process
        const std::string settings =
            writeFile("fuzz_app_settings.json", nlohmann::json{{"base_url", created->baseUrl() + "/api/"}}.dump());
        if (!zorvan::AppSettings::shared()->useOverrideFile(settings))
            __builtin_trap();  // without the server's address no reply would ever be read
        return created;
    }();
    return *instance;
}

void waitForReply(const bool& done) {
    // At most 20000 rounds with 100 microseconds of sleep each, so at least two seconds pass
    // before the trap.
    for (int i = 0; i < 20000 && !done; ++i) {
        step();
        if (!done)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!done)
        __builtin_trap();  // a reply that never reaches its callback
}

}  // namespace fuzz_support
