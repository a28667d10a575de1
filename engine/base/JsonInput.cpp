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
    auto bigEndian = [&](std::size_t width, std::uint64_t& out) {
        if (size - at < width)
            return false;
        out = 0;
        for (std::size_t k = 0; k < width; ++k) out = out << 8 | bytes[at + k];
        at += width;
        return true;
    };
    auto skip = [&](std::uint64_t count) {
        if (size - at < count)
            return false;
        at += static_cast<std::size_t>(count);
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
        const std::uint8_t head = bytes[at++];
        std::uint64_t count = 0;  // elements of a container
        bool container = false;
        std::uint64_t length = 0;
        if (head <= 0x7f || head >= 0xe0 || head == 0xc0 || head == 0xc2 || head == 0xc3) {
            // fixint, nil, false, true
        } else if (head <= 0x8f) {
            container = true;
            count = 2u * (head & 0x0fu);
        } else if (head <= 0x9f) {
            container = true;
            count = head & 0x0fu;
        } else if (head <= 0xbf) {
            if (!skip(head & 0x1fu))
                return false;
        } else {
            switch (head) {
                case 0xc4: case 0xd9: if (!bigEndian(1, length) || !skip(length)) return false; break;  // bin8, str8
                case 0xc5: case 0xda: if (!bigEndian(2, length) || !skip(length)) return false; break;  // bin16, str16
                case 0xc6: case 0xdb: if (!bigEndian(4, length) || !skip(length)) return false; break;  // bin32, str32
                case 0xc7: if (!bigEndian(1, length) || !skip(length + 1)) return false; break;          // ext8
                case 0xc8: if (!bigEndian(2, length) || !skip(length + 1)) return false; break;          // ext16
                case 0xc9: if (!bigEndian(4, length) || !skip(length + 1)) return false; break;          // ext32
                case 0xcc: case 0xd0: if (!skip(1)) return false; break;
                case 0xcd: case 0xd1: if (!skip(2)) return false; break;
                case 0xca: case 0xce: case 0xd2: if (!skip(4)) return false; break;
                case 0xcb: case 0xcf: case 0xd3: if (!skip(8)) return false; break;
                case 0xd4: if (!skip(2)) return false; break;  // fixext 1 .. 16: a type byte, then the data
                case 0xd5: if (!skip(3)) return false; break;
                case 0xd6: if (!skip(5)) return false; break;
                case 0xd7: if (!skip(9)) return false; break;
                case 0xd8: if (!skip(17)) return false; break;
                case 0xdc: container = true; if (!bigEndian(2, count)) return false; break;  // array16
                case 0xdd: container = true; if (!bigEndian(4, count)) return false; break;  // array32
                case 0xde: container = true; if (!bigEndian(2, count)) return false; count *= 2; break;  // map16
                case 0xdf: container = true; if (!bigEndian(4, count)) return false; count *= 2; break;  // map32
                default: return false;  // 0xc1 is never used
            }
        }
        if (container && count > 0) {
            if (open.size() > limit)  // the bottom entry is no container
                return false;
            open.push_back(count);
        }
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
