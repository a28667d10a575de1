/*
 * Formats printf-style messages into strings and hands them to one replaceable sink. Both log
 * functions format on the caller's side first and take the sink mutex only to deliver. Failed
 * checks go through the same log path before the assert hook sees them.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return sink;
}

AssertHook& currentAssertHook() {
    static AssertHook hook;
    return hook;
}

std::string formatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // Measuring uses up a va_list, so it works on a copy and leaves args for the real write below.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The sink runs with the mutex held, which keeps lines from interleaving; a sink must therefore
// not log or replace itself. An empty sink drops the line.
void emit(const std::string& line) {
    std::lock_guard lock(sinkMutex());
    if (currentSink())
        currentSink()(line);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatV(format, args);
    va_end(args);
    emit(line);
}

// The priority doesn't affect the output, and a null tag counts as empty.
void platformLog(int /*priority*/, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = formatV(format, args);
    va_end(args);
    emit(std::string(tag ? tag : "") + ": " + message);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

AssertHook setAssertHook(AssertHook hook) {
    AssertHook previous = std::move(currentAssertHook());
    currentAssertHook() = std::move(hook);
    return previous;
}

void reportCheckFailure(const char* tag, const char* message) {
    log("[%s] %s", tag, message);
    if (currentAssertHook())
        currentAssertHook()(tag, message);
}

}  // namespace engine
