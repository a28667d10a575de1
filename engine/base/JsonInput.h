#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// How deep documents from outside may nest (JSON arrays and objects, MessagePack containers, XML
/// elements). Readers and the code after them walk documents recursively; a deeper one is refused whole.
constexpr std::size_t kMaxDocumentDepth = 256;

/// Parses JSON text from outside (files, server bodies): the discarded value when it is not JSON or nests
/// deeper than kMaxDocumentDepth. Never throws.
[[nodiscard]] nlohmann::json parseJsonInput(std::string_view text);
/// Decodes exactly one MessagePack value (nothing may follow it): the discarded value when the bytes are not
/// one value or nest deeper than kMaxDocumentDepth. Never throws.
[[nodiscard]] nlohmann::json parseMsgpackInput(const std::uint8_t* bytes, std::size_t size);

/// True when the JSON text opens at most `limit` arrays and objects inside each other. Linear, allocates nothing.
[[nodiscard]] bool jsonNestsWithin(std::string_view text, std::size_t limit);
/// True when the bytes are one complete MessagePack value (what follows it is not looked at) whose containers
/// nest at most `limit` deep. Linear in the size, whatever counts the headers claim.
[[nodiscard]] bool msgpackNestsWithin(const std::uint8_t* bytes, std::size_t size, std::size_t limit);

/// A number (a float truncated toward zero) or a boolean as a 32-bit integer, saturated at the range;
/// nullopt for NaN and for values of other kinds. `saturated`, when given, tells whether the value was cut.
[[nodiscard]] std::optional<std::int32_t> jsonToInt32(const nlohmann::json& value, bool* saturated = nullptr);
/// The same for 64-bit integers.
[[nodiscard]] std::optional<std::int64_t> jsonToInt64(const nlohmann::json& value, bool* saturated = nullptr);

}  // namespace engine
