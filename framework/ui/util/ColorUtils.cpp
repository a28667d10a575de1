/*
 * Parses hex colour text into byte colours and converts sRGB colours to CIE L*a*b*. The length of
 * the text picks the layout, and text of another length or without a leading '#' becomes opaque
 * white. The functions keep no state.
 */
#include "framework/ui/util/ColorUtils.h"

#include "framework/ui/documents/AttributeReaders.h"

#include <cmath>

namespace zorvan {
namespace {

// Characters that are not hexadecimal digits count as 0.
std::uint8_t hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return 0;
}

// Reads two characters, so at + 1 must lie inside the text; toColor4B ensures this by checking the
// length first.
std::uint8_t hexPair(const std::string& text, std::size_t at) {
    return static_cast<std::uint8_t>(hexDigit(text[at]) * 16 + hexDigit(text[at + 1]));
}

float linearise(float c) {
    return c > 0.04045f ? std::pow((c + 0.055f) / 1.055f, 2.4f) : c / 12.92f;
}

float labCurve(float t) {
    // The straight piece near black meets the cube root at the threshold, where both give about
    // 0.2069.
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
}

}  // namespace

engine::Color4B toColor4B(const std::string& text) {
    if (text.size() < 4 || text[0] != '#')
        return {255, 255, 255, 255};
    switch (text.size()) {
        case 4:
            // Multiplying by 17 repeats the digit: '8' gives 136, which is 0x88, and 'F' gives
            // 255.
            return {static_cast<std::uint8_t>(hexDigit(text[1]) * 17),
                    static_cast<std::uint8_t>(hexDigit(text[2]) * 17),
                    static_cast<std::uint8_t>(hexDigit(text[3]) * 17), 255};
        case 7:
            return {hexPair(text, 1), hexPair(text, 3), hexPair(text, 5), 255};
        case 9:
            // Alpha comes first in the text but last in the result: "#80FF0000" gives {255, 0, 0,
            // 128}.
            return {hexPair(text, 3), hexPair(text, 5), hexPair(text, 7), hexPair(text, 1)};
        default:
            return {255, 255, 255, 255};
    }
}

engine::Color4B getColor(const nlohmann::json& element, const std::string& key) {
    return toColor4B(getString(element, key));
}

engine::Color4F rgb2lab(const engine::Color4F& color) {
    float r = linearise(color.r);
    float g = linearise(color.g);
    float b = linearise(color.b);
    // Dividing by the white point brings white to about 1 on each axis, so it ends at L near 100
    // with a and b near 0.
    float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    float fx = labCurve(x);
    float fy = labCurve(y);
    float fz = labCurve(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz), color.a};
}

}  // namespace zorvan
