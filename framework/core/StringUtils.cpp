/*
 * Splits strings, replaces text in them and tests their ends, comparing bytes exactly, case
 * included.
 */
#include "framework/core/StringUtils.h"

namespace zorvan {

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    // The template overload does the cutting: "a,,b," gives "a", "" and "b".
    split(text, delimiter, std::back_inserter(pieces));
    return pieces;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty())
        return;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

bool hasPrefix(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool hasSuffix(const std::string& text, const std::string& suffix) {
    // The size test must come first, as the subtraction would wrap for a shorter text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace zorvan
