#pragma once

#include <optional>
#include <string>

namespace engine {

/// UTF-8 to UTF-32. False (and `out` left empty) for malformed input: bad lead or continuation bytes,
/// truncated sequences, overlong forms, surrogates and code points above U+10FFFF.
[[nodiscard]] bool utf8ToUtf32(const std::string& utf8, std::u32string& out);
/// UTF-32 to UTF-8. False for surrogates and values above U+10FFFF.
[[nodiscard]] bool utf32ToUtf8(const std::u32string& utf32, std::string& out);

}  // namespace engine
