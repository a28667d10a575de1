#pragma once

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zorvan {

/// Line-reader cutting: empty pieces between delimiters stay, a trailing delimiter adds nothing, and
/// the empty text gives no piece.
template <class OutputIt>
void split(const std::string& text, char delimiter, OutputIt out) {
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) *out++ = piece;
}
[[nodiscard]] std::vector<std::string> split(const std::string& text, char delimiter);

/// Replaces every occurrence of `from` in place, left to right, resuming after each inserted text, so
/// a replacement that contains `from` is not expanded again. An empty `from` changes nothing.
void replaceAll(std::string& text, const std::string& from, const std::string& to);
[[nodiscard]] bool hasPrefix(const std::string& text, const std::string& prefix);
[[nodiscard]] bool hasSuffix(const std::string& text, const std::string& suffix);

}  // namespace zorvan
