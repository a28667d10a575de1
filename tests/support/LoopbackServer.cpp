/*
 * Runs a scripted HTTP server on its own thread, so that client code can be tested over a real
 * socket. Requests of the three routed methods all enter handle(), which records the request,
 * wakes waiting tests and looks up the reply set with on(). One mutex guards routes, requests and
 * the stall flag, and one condition variable serves both waitForRequests() and stalled handlers.
 * Scripts should be set before the client sends, since an unknown path is answered at once.
 */
#include "tests/support/LoopbackServer.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace testing_support {
namespace {

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter because tolower() is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::vector<std::string> LoopbackServer::Request::header(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (equalsIgnoreCase(key, name))
            values.push_back(value);
    }
    return values;
}

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>()) {
    auto route = [this](const char* method) {
        return [this, method](const httplib::Request& request, httplib::Response& response) {
            handle(method, &request, &response);
        };
    };
    m_server->Get(".*", route("GET"));
    m_server->Post(".*", route("POST"));
    m_server->Delete(".*", route("DELETE"));
    m_server->set_tcp_nodelay(true);
    // Binding before the thread starts makes the port known to baseUrl() and lets a failure throw
    // in the constructor.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("cannot bind a loopback port");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waits for the listening thread, so that later calls, stop() included, meet a running server.
    // It gives up after 500 pauses of 2 ms, about a second, and goes on without an error.
    for (int i = 0; i < 500 && !m_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

LoopbackServer::~LoopbackServer() {
    stop();
}

std::string LoopbackServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void LoopbackServer::on(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(m_mutex);
    // A second script for the same method and path replaces the first.
    m_routes[method + " " + path] = std::move(reply);
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LoopbackServer::waitForRequests(std::size_t count) const {
    std::unique_lock lock(m_mutex);
    // Returns at once if enough requests are already recorded, and false if ten seconds pass
    // first. The count covers all requests since the start, not just new ones.
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_requests.size() >= count; });
}

void LoopbackServer::releaseStalls() {
    std::lock_guard lock(m_mutex);
    // The flag is never reset, so stalled replies requested after this no longer wait.
    m_stallsReleased = true;
    m_changed.notify_all();
}

void LoopbackServer::stop() {
    // Stalled handlers must be let go first, or the join below could wait for them forever. The
    // joinable() test lets the destructor call stop() again after a test has done so.
    releaseStalls();
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

void LoopbackServer::handle(const std::string& method, const void* requestPtr, void* responsePtr) {
    const auto& request = *static_cast<const httplib::Request*>(requestPtr);
    auto& response = *static_cast<httplib::Response*>(responsePtr);
    Reply reply;
    bool found = false;
    {
        // The lock covers only the recording and the lookup. The reply is copied out, so on() may
        // replace the route while this answer is still being sent.
        std::lock_guard lock(m_mutex);
        Request recorded{method, request.path, {}, request.body, request.target};
        for (const auto& [key, value] : request.headers) {
            // httplib adds these itself; they were not sent.
            if (key == "REMOTE_ADDR" || key == "REMOTE_PORT" || key == "LOCAL_ADDR" || key == "LOCAL_PORT")
                continue;
            recorded.headers.emplace_back(key, value);
        }
        m_requests.push_back(std::move(recorded));
        m_changed.notify_all();
        // The lookup uses the path without its query, so "/a?x=1" matches a script for "/a"; the
        // query stays visible in target.
        auto it = m_routes.find(method + " " + request.path);
        if (it != m_routes.end()) {
            reply = it->second;
            found = true;
        }
    }
    if (!found) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    if (reply.stall) {
        std::unique_lock lock(m_mutex);
        // The wait gives up the mutex, so other requests can be recorded while this one hangs.
        m_changed.wait(lock, [this] { return m_stallsReleased; });
    }
    response.status = reply.status;
    for (const auto& [key, value] : reply.headers) response.set_header(key, value);
    if (reply.resetAfterHalf) {
        // The provider runs after this function has returned, so it shares ownership of the body.
        // For 10 bytes it announces 10, sends 5, and is called again at offset 5, where false ends
        // the connection. This branch returns before the gzip one, so a reply with both flags goes
        // out uncompressed.
        auto body = std::make_shared<std::string>(reply.body);
        response.set_content_provider(body->size(), "application/octet-stream",
                                      [body](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset > 0)
                                              return false;  // drop the connection
                                          sink.write(body->data(), body->size() / 2);
                                          return true;
                                      });
        return;
    }
    if (reply.gzip) {
        response.set_header("Content-Encoding", "gzip");
        response.set_content(gzip(reply.body), "application/json");
    } else {
        response.set_content(reply.body, "application/octet-stream");
    }
}

std::string LoopbackServer::gzip(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // The buffer is sized for the worst case, so a single deflate() with Z_FINISH can complete; it
    // is then cut to the bytes really written.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace testing_support
