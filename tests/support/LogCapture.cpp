/*
 * Collects engine log lines through a sink that the constructor installs and the destructor swaps
 * for the previous one. The mutex lets lines arrive from other threads while a test reads.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture() {
    m_previous = engine::setLogSink([this](const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    engine::setLogSink(std::move(m_previous));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(const std::string& text) const {
    // Must not lock here: count() takes the mutex, which is not recursive.
    return count(text) > 0;
}

std::size_t LogCapture::count(const std::string& text) const {
    std::lock_guard lock(m_mutex);
    // Counts lines, so a text found twice in one line counts once.
    return static_cast<std::size_t>(std::count_if(
        m_lines.begin(), m_lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void LogCapture::clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

}  // namespace testing_support
