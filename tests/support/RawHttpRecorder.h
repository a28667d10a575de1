#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

/// A bare HTTP/1.1 listener on 127.0.0.1 that keeps every request head exactly as it arrived (header lines in
/// their order) and answers each with one scripted status and body, closing the connection.
class RawHttpRecorder {
public:
    struct Request {
        std::string requestLine;
        std::vector<std::string> headerLines;  // in arrival order
        std::string body;
    };

    RawHttpRecorder();
    ~RawHttpRecorder();
    RawHttpRecorder(const RawHttpRecorder&) = delete;
    RawHttpRecorder& operator=(const RawHttpRecorder&) = delete;

    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    void answer(int status, std::string body);
    [[nodiscard]] std::vector<Request> requests() const;

private:
    void serve();
    void handle(int client);

    int m_listen = -1;
    int m_port = 0;
    bool m_stop = false;
    int m_status = 200;
    std::string m_body;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

}  // namespace testing_support
