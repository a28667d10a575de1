#pragma once

#include "engine/base/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

/// Captures every engine log line while alive; restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> lines() const;
    /// True when some line contains the text.
    [[nodiscard]] bool contains(const std::string& text) const;
    [[nodiscard]] std::size_t count(const std::string& text) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    engine::LogSink m_previous;
};

}  // namespace testing_support
