#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

/// Standard Base64 (RFC 4648 alphabet, with '=' padding), through OpenSSL.
[[nodiscard]] std::string base64Encode(const unsigned char* bytes, std::size_t size);
[[nodiscard]] std::string base64Encode(const std::string& bytes);
/// The decoded bytes, or nullopt when the text is not padded standard Base64.
[[nodiscard]] std::optional<std::string> base64Decode(const std::string& text);

/// MD5 (RFC 1321) as 32 lower-case hex characters, through OpenSSL.
[[nodiscard]] std::string md5Hex(const unsigned char* bytes, std::size_t size);
[[nodiscard]] std::string md5Hex(const std::string& bytes);
/// The raw 16 digest bytes.
[[nodiscard]] std::string md5Raw(const std::string& bytes);

}  // namespace engine
