/*
 * Builds the request path for a bonus token and reads and writes the token file. The path keeps a
 * short list of plain bytes and percent-encodes the rest, while the file functions share one
 * MessagePack shape and leave the storing of tokens to the caller.
 */
#include "app/BonusTokens.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/DocumentUtils.h"

#include <nlohmann/json.hpp>

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

}  // namespace

std::optional<std::string> bonusConsumePath(const std::string& token, const std::string& suffix) {
    // "." and ".." consist of unreserved bytes, so encoding would leave them as path steps.
    if (token.empty() || token == "." || token == ".." || token.size() > kMaxBonusTokenLength) {
        engine::log("[Bonus] refused a token of %zu bytes", token.size());
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string path = "bonus/consume/";
    // The byte must be unsigned, or one from 0x80 up could give a negative index into kHex. "/" is
    // 0x2F and becomes "%2F".
    for (const unsigned char c : token) {
        if (isUnreserved(c)) {
            path += static_cast<char>(c);
        } else {
            path += '%';
            path += kHex[c >> 4];
            path += kHex[c & 0x0f];
        }
    }
    return path + suffix;
}

void readBonusTokenFile(const std::string& path, const std::function<void(const std::string&)>& add) {
    const nlohmann::json doc = zorvan::parseMsgPackFile(path);
    if (!doc.is_object())
        return;
    const auto tokens = doc.find("tokens");
    if (tokens == doc.end() || !tokens->is_array())
        return;
    for (const nlohmann::json& token : *tokens) {
        if (!token.is_string())
            return;
        add(token.get<std::string>());
    }
}

bool writeBonusTokenFile(const std::string& path, const std::vector<std::string>& tokens) {
    // The inner braces form a key and value pair, which makes the outer list an object and not an
    // array.
    const std::vector<std::uint8_t> bytes = nlohmann::json::to_msgpack(nlohmann::json{{"tokens", tokens}});
    return engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), path);
}
