#pragma once

#include <functional>
#include <string>

namespace engine {

/// Where log lines go. The default sink writes to standard error; tests install a capturing sink.
using LogSink = std::function<void(const std::string& line)>;

/// printf-style engine log. The line is passed to the sink without a trailing newline.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The platform log: a priority (Android's numbering: 3 debug, 4 info, 5 warn, 6 error) and a tag.
/// The sink receives "<tag>: <message>".
void platformLog(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Replaces the sink and returns the previous one. Safe from any thread.
LogSink setLogSink(LogSink sink);

/// Called when an ENGINE_CHECK fails, after the log line. Tests replace it to assert on misuse.
using AssertHook = std::function<void(const char* tag, const char* message)>;
AssertHook setAssertHook(AssertHook hook);
void reportCheckFailure(const char* tag, const char* message);

}  // namespace engine

/// For misuse: logs "[tag] message", calls the assert hook, and returns from the caller
/// (with the given value, if any) so the state stays intact.
#define ENGINE_CHECK(cond, tag, message, ...)               \
    do {                                                    \
        if (!(cond)) {                                      \
            ::engine::reportCheckFailure((tag), (message)); \
            return __VA_ARGS__;                             \
        }                                                   \
    } while (0)
