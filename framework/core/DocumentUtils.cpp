/*
 * Reads JSON and MessagePack into JSON values and adds small helpers for formatting, paths and
 * elapsed time. The readers turn the parser's discarded value into null, so callers have one
 * failure to test for, and a document that is itself null looks the same to them.
 */
#include "framework/core/DocumentUtils.h"

#include "engine/base/Clock.h"
#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace zorvan {
namespace {

// An int because it is passed as the precision of "%.*s", which counts bytes.
constexpr int kLoggedTextLimit = 200;

nlohmann::json decodeMsgPack(const engine::Data& data) {
    nlohmann::json value = engine::parseMsgpackInput(data.getBytes(), data.getSize());
    return value.is_discarded() ? nlohmann::json() : value;
}

}  // namespace

nlohmann::json parseJson(const std::string& text) {
    nlohmann::json value = engine::parseJsonInput(text);
    if (value.is_discarded()) {
        engine::log("Invalid json: %.*s", kLoggedTextLimit, text.c_str());
        return nullptr;
    }
    return value;
}

nlohmann::json parseJsonFile(const std::string& path) {
    std::string text = engine::FileUtils::shared()->getStringFromFile(path);
    if (text.empty())
        return nullptr;
    nlohmann::json value = engine::parseJsonInput(text);
    if (value.is_discarded()) {
        engine::log("Fail to parse: %s", path.c_str());
        return nullptr;
    }
    return value;
}

nlohmann::json parseMsgPackFile(const std::string& path) {
    engine::Data data = engine::FileUtils::shared()->getDataFromFile(path);
    if (data.isNull())
        return nullptr;
    return decodeMsgPack(data);
}

std::string to_string(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // Only a negative result is a failure; for output that was cut, vsnprintf returns the full
    // length, and the buffer is still terminated.
    if (written < 0)
        return {};
    return buffer;
}

std::string basename(const std::string& path) {
    std::size_t pos = path.find_last_of("/\\");
    if (pos == std::string::npos)
        return path;
    // Keeps the directory, not the name: "a/b/c.png" gives "a/b".
    return path.substr(0, pos);
}

std::string baseFileName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size())
        return {};
    // The dot may stand anywhere in the path: "a.b/c" gives "c", while "a/c" gives "".
    if (path.find('.') == std::string::npos)
        return {};
    return path.substr(slash + 1);
}

float elapsed(std::int64_t t) {
    // A float holds whole seconds exactly up to 16777216, about 194 days; longer spans are
    // rounded.
    return static_cast<float>(std::difftime(engine::Clock::shared()->wallSeconds(), static_cast<std::time_t>(t)));
}

}  // namespace zorvan
