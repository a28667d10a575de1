/*
 * Formats numbers for action files through a stack buffer and std::to_chars, which ignores the
 * locale, so the decimal sign is always a point: (1.5, -2) becomes "1.500000,-2.000000", or
 * "1.500000, -2.000000" when spaced.
 */
#include "game/board/ActionParams.h"

#include <charconv>

namespace {

void append(std::string& text, double value) {
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 6);
    text.append(digits, result.ptr);
}

}  // namespace

std::string sixDecimals(double value) {
    std::string text;
    append(text, value);
    return text;
}

std::string sixDecimals(const engine::Vec2& point, bool spaced) {
    std::string text;
    text.reserve(32);
    append(text, point.x);
    text += spaced ? ", " : ",";
    append(text, point.y);
    return text;
}
