#pragma once

#include <string>

namespace zorvan {

/// Base64 (standard, padded: 24 characters) of the MD5 digest of the text's bytes.
[[nodiscard]] std::string computeMD5(const std::string& text);
/// The same for a file's bytes, resolved like every engine file name; "" when it cannot be read.
[[nodiscard]] std::string computeFileMD5(const std::string& path);

}  // namespace zorvan
