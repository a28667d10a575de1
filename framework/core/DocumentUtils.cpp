#include "framework/core/DocumentUtils.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace zorvan {
namespace {

constexpr int kLoggedTextLimit = 200;

nlohmann::json decodeMsgPack(const engine::Data& data) {
    try {
        return nlohmann::json::from_msgpack(data.bytes(), true, true);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

nlohmann::json parseJson(const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception&) {
        engine::log("Invalid json: %.*s", kLoggedTextLimit, text.c_str());
        return nullptr;
    }
}

nlohmann::json parseJsonFile(const std::string& path) {
    std::string text = engine::FileUtils::shared()->getStringFromFile(path);
    if (text.empty())
        return nullptr;
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception&) {
        engine::log("Fail to parse: %s", path.c_str());
        return nullptr;
    }
}

nlohmann::json parseMsgPackFile(const std::string& path) {
    engine::Data data = engine::FileUtils::shared()->getDataFromFile(path);
    if (data.isNull())
        return nullptr;
    nlohmann::json value = decodeMsgPack(data);
    return value.is_discarded() ? nlohmann::json() : value;
}

std::string to_string(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0)
        return {};
    return buffer;
}

std::string basename(const std::string& path) {
    std::size_t pos = path.find_last_of("/\\");
    if (pos == std::string::npos)
        return path;
    return path.substr(0, pos);
}

std::string baseFileName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size())
        return {};
    if (path.find('.') == std::string::npos)
        return {};
    return path.substr(slash + 1);
}

float elapsed(std::int64_t t) {
    return static_cast<float>(std::difftime(engine::Clock::shared()->wallSeconds(), static_cast<std::time_t>(t)));
}

}  // namespace zorvan
