/*
 * Runs a loopback HTTP listener on one background thread. The constructor binds and starts it; the
 * thread then accepts one connection at a time, reads and stores the request, and sends the
 * scripted reply. The script, the stored requests and the stop flag are shared with the test's
 * thread under one mutex. A reply takes the status and body in force once its request has been
 * read, so answer() has to come before the client sends.
 */
#include "tests/support/RawHttpRecorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_support {

RawHttpRecorder::RawHttpRecorder() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so parallel test runs don't collide; getsockname
    // below reads the choice back for baseUrl().
    address.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    ::listen(m_listen, 16);
    // Started last, since serve() polls the listening socket at once.
    m_thread = std::thread([this] { serve(); });
}

RawHttpRecorder::~RawHttpRecorder() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Joined with the mutex released: serve() needs it to see m_stop, so holding it here would
    // deadlock. The socket is closed after the join, when the thread no longer polls it.
    m_thread.join();
    ::close(m_listen);
}

void RawHttpRecorder::answer(int status, std::string body) {
    std::lock_guard lock(m_mutex);
    m_status = status;
    m_body = std::move(body);
}

std::vector<RawHttpRecorder::Request> RawHttpRecorder::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RawHttpRecorder::serve() {
    while (true) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        pollfd waiting{m_listen, POLLIN, 0};
        // The 20 ms limit bounds how long an idle thread takes to notice m_stop.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int client = ::accept(m_listen, nullptr, nullptr);
        if (client >= 0)
            handle(client);
    }
}

void RawHttpRecorder::handle(int client) {
    std::string data;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    while (true) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::size_t at = data.find("\r\nContent-Length:");
                // 17 is the length of the searched text, line break included; strtoul skips the
                // space after it. The comparison with headEnd ignores a match inside the body.
                if (at != std::string::npos && at < headEnd)
                    wanted = std::strtoul(data.c_str() + at + 17, nullptr, 10);
            }
        }
        // With the blank line found at 100 and a length of 5, reading stops at 109 bytes.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted)
            break;
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, 2000) <= 0)
            break;
        ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    Request request;
    if (headEnd != std::string::npos) {
        std::size_t pos = 0;
        bool first = true;
        while (pos < headEnd) {
            // This search succeeds even for the last header line, because headEnd is itself the
            // position of a line break.
            std::size_t end = data.find("\r\n", pos);
            std::string line = data.substr(pos, end - pos);
            if (first) {
                request.requestLine = line;
                first = false;
            } else {
                request.headerLines.push_back(line);
            }
            pos = end + 2;
        }
        request.body = data.substr(headEnd + 4);
    }
    std::string reply;
    {
        std::lock_guard lock(m_mutex);
        // Stored before the reply goes out, so a client that has its answer already finds its
        // request in requests().
        m_requests.push_back(request);
        reply = "HTTP/1.1 " + std::to_string(m_status) +
                " Scripted\r\nContent-Length: " + std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                m_body;
    }
    ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(client);
}

}  // namespace testing_support
