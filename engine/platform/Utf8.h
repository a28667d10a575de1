#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Reads the sequence starting at text[pos] (pos < size) into `code` and returns its length in bytes: 0 for a
/// bad lead or continuation byte or a sequence cut short. Overlong forms and surrogates are read as they come.
[[nodiscard]] std::size_t readUtf8(std::string_view text, std::size_t pos, char32_t& code);
/// Appends the bytes of one code point; the caller decides what to do with surrogates and values above U+10FFFF.
void appendUtf8(std::string& out, char32_t code);

/// UTF-8 to UTF-32. False (and `out` left empty) for malformed input: bad lead or continuation bytes,
/// truncated sequences, overlong forms, surrogates and code points above U+10FFFF.
[[nodiscard]] bool utf8ToUtf32(const std::string& utf8, std::u32string& out);
/// UTF-32 to UTF-8. False for surrogates and values above U+10FFFF.
[[nodiscard]] bool utf32ToUtf8(const std::u32string& utf32, std::string& out);

}  // namespace engine
