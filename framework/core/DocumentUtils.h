#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace zorvan {

// Readers of server bodies and saved files: every failure gives the JSON null value, never a throw.

/// Parses JSON text; on error logs "Invalid json: " with at most the first 200 characters of the text
/// (bodies may hold tokens) and gives null.
[[nodiscard]] nlohmann::json parseJson(const std::string& text);
/// A missing or empty file gives null silently; a parse error logs "Fail to parse: <path>".
[[nodiscard]] nlohmann::json parseJsonFile(const std::string& path);
/// Exactly one MessagePack value (strict); a missing, empty or undecodable file gives null silently.
[[nodiscard]] nlohmann::json parseMsgPackFile(const std::string& path);

/// printf-style formatting into at most 127 characters (longer output is cut).
[[nodiscard]] std::string to_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The directory part: the text before the last '/' or '\'; "" when the only separator is the first
/// character; the whole path when it has none.
[[nodiscard]] std::string basename(const std::string& path);
/// The file name after the last '/', when that '/' is not the last character and the path holds a '.';
/// "" otherwise.
[[nodiscard]] std::string baseFileName(const std::string& path);
/// Seconds from t (calendar seconds) to now; negative when t lies ahead.
[[nodiscard]] float elapsed(std::int64_t t);

}  // namespace zorvan
