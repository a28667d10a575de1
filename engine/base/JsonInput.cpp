#include "engine/base/JsonInput.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

template <class Int>
std::optional<Int> toSaturated(const nlohmann::json& value, bool* saturated) {
    constexpr Int kMax = std::numeric_limits<Int>::max();
    constexpr Int kMin = std::numeric_limits<Int>::min();
    bool cut = false;
    std::optional<Int> result;
    if (value.is_boolean()) {
        result = value.get<bool>() ? 1 : 0;
    } else if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        cut = v > static_cast<std::uint64_t>(kMax);
        result = cut ? kMax : static_cast<Int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        cut = v > kMax || v < kMin;
        result = v > kMax ? kMax : v < kMin ? kMin : static_cast<Int>(v);
    } else if (value.is_number_float()) {
        const double v = value.get<double>();
        if (std::isnan(v))
            return std::nullopt;
        // Compared as doubles: kMax itself may round up to the first value out of range.
        const double top = static_cast<double>(kMax);
        const double bottom = static_cast<double>(kMin);
        cut = v >= top + 1.0 || v <= bottom - 1.0;
        result = v >= top ? kMax : v <= bottom ? kMin : static_cast<Int>(v);
    }
    if (saturated)
        *saturated = cut;
    return result;
}

/// What follows a MessagePack head byte: `fixed` bytes of payload, or a big-endian length of `lengthBytes`
/// counting the payload bytes (strings, binaries; an ext adds its type byte) or a container's elements.
struct MsgpackHead {
    bool valid = true;
    bool container = false;
    bool pairs = false;           // a map: two values per element
    std::uint64_t count = 0;      // the elements of a fixarray or fixmap
    std::uint64_t fixed = 0;      // payload bytes of fixed-size values
    std::uint64_t extra = 0;      // the type byte of an ext
    std::size_t lengthBytes = 0;  // width of the length that follows the head
};

MsgpackHead msgpackHead(std::uint8_t byte) {
    MsgpackHead head;
    if (byte <= 0x7f || byte >= 0xe0 || byte == 0xc0 || byte == 0xc2 || byte == 0xc3)
        return head;  // fixints, nil, false, true
    if (byte <= 0x9f) {
        head.container = true;
        head.pairs = byte <= 0x8f;
        head.count = byte & 0x0fu;
        return head;
    }
    if (byte <= 0xbf) {
        head.fixed = byte & 0x1fu;  // fixstr
        return head;
    }
    switch (byte) {
        case 0xc4:  // bin 8, 16, 32
        case 0xd9:  // str 8, 16, 32
            head.lengthBytes = 1;
            break;
        case 0xc5:
        case 0xda:
            head.lengthBytes = 2;
            break;
        case 0xc6:
        case 0xdb:
            head.lengthBytes = 4;
            break;
        case 0xc7:  // ext 8, 16, 32
        case 0xc8:
        case 0xc9:
            head.lengthBytes = std::size_t{1} << (byte - 0xc7);
            head.extra = 1;
            break;
        case 0xcc:  // uint 8, int 8
        case 0xd0:
            head.fixed = 1;
            break;
        case 0xcd:
        case 0xd1:
            head.fixed = 2;
            break;
        case 0xca:  // float 32, uint 32, int 32
        case 0xce:
        case 0xd2:
            head.fixed = 4;
            break;
        case 0xcb:
        case 0xcf:
        case 0xd3:
            head.fixed = 8;
            break;
        case 0xd4:  // fixext 1, 2, 4, 8, 16: a type byte, then the data
        case 0xd5:
        case 0xd6:
        case 0xd7:
        case 0xd8:
            head.fixed = 1 + (std::uint64_t{1} << (byte - 0xd4));
            break;
        case 0xdc:  // array 16, 32; map 16, 32
        case 0xdd:
        case 0xde:
        case 0xdf:
            head.container = true;
            head.pairs = byte >= 0xde;
            head.lengthBytes = (byte - 0xdc) % 2 == 0 ? 2 : 4;
            break;
        default:
            head.valid = false;  // 0xc1 is never used
    }
    return head;
}

}  // namespace

bool jsonNestsWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

bool msgpackNestsWithin(const std::uint8_t* bytes, std::size_t size, std::size_t limit) {
    // Values still to read in each open container; the bottom entry is the one top-level value.
    std::vector<std::uint64_t> open{1};
    std::size_t at = 0;
    auto readLength = [&](std::size_t width, std::uint64_t& out) {
        if (size - at < width)
            return false;
        out = 0;
        for (std::size_t k = 0; k < width; ++k) out = out << 8 | bytes[at + k];
        at += width;
        return true;
    };
    while (!open.empty()) {
        if (open.back() == 0) {
            open.pop_back();
            continue;
        }
        --open.back();
        if (at >= size)
            return false;
        const MsgpackHead head = msgpackHead(bytes[at++]);
        if (!head.valid)
            return false;
        std::uint64_t length = head.count;
        if (head.lengthBytes > 0 && !readLength(head.lengthBytes, length))
            return false;
        if (head.container) {
            const std::uint64_t values = head.pairs ? 2 * length : length;
            if (values > 0) {
                if (open.size() > limit)  // the bottom entry is no container
                    return false;
                open.push_back(values);
            }
            continue;
        }
        // Every element takes at least a byte, so counts beyond the bytes fail here, in linear time.
        const std::uint64_t payload = head.fixed + head.extra + (head.lengthBytes > 0 ? length : 0);
        if (size - at < payload)
            return false;
        at += static_cast<std::size_t>(payload);
    }
    return true;
}

nlohmann::json parseJsonInput(std::string_view text) {
    if (!jsonNestsWithin(text, kMaxDocumentDepth))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    } catch (const std::exception&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

nlohmann::json parseMsgpackInput(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || !msgpackNestsWithin(bytes, size, kMaxDocumentDepth))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    try {
        return nlohmann::json::from_msgpack(bytes, bytes + size, true, false);
    } catch (const std::exception&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

std::optional<std::int32_t> jsonToInt32(const nlohmann::json& value, bool* saturated) {
    return toSaturated<std::int32_t>(value, saturated);
}

std::optional<std::int64_t> jsonToInt64(const nlohmann::json& value, bool* saturated) {
    return toSaturated<std::int64_t>(value, saturated);
}

}  // namespace engine
