/*
 * Paints shapes and masks into a grid of float pixels and saves the result as an 8-bit PNG. Each
 * shape supplies a coverage function; a shared loop samples it at pixel centres within a clipped
 * box and hands the result to the blend step, which composites over what is already there. Later
 * calls therefore cover earlier ones. Pasting is the exception, as it overwrites pixels without
 * blending.
 */
#include "tools/standin/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace standin {
namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Clamps before scaling so that values outside 0..1 cannot wrap around in the byte; 0.5 becomes
// 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

// Alpha stays this colour's own; only r, g and b move towards `other`, reaching it at amount 1.
Rgba Rgba::mixedWith(const Rgba& other, float amount) const {
    return {r + (other.r - r) * amount, g + (other.g - g) * amount, b + (other.b - b) * amount, a};
}

// `out` is left untouched on failure, so a caller keeps whatever colour it had.
bool parseHexColor(const std::string& text, Rgba& out) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    // The digit test has to come before strtoul, which would accept leading spaces and signs.
    if ((hex.size() != 6 && hex.size() != 8) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
    // Eight digits carry alpha in the low byte: "ff800040" splits into rgb ff8000 and alpha 0x40,
    // about 0.25.
    const unsigned long rgb = hex.size() == 8 ? value >> 8 : value;
    out.r = static_cast<float>((rgb >> 16) & 0xff) / 255.0f;
    out.g = static_cast<float>((rgb >> 8) & 0xff) / 255.0f;
    out.b = static_cast<float>(rgb & 0xff) / 255.0f;
    out.a = hex.size() == 8 ? static_cast<float>(value & 0xff) / 255.0f : 1.0f;
    return true;
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

// Pixels off the canvas are ignored, so callers may draw shapes and masks that hang over an edge.
void Canvas::blend(int x, int y, const Rgba& color, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float a = clamp01(color.a * coverage);
    if (a <= 0.0f)
        return;
    Rgba& d = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    const float outA = a + d.a * (1.0f - a);
    if (outA <= 0.0f)
        return;
    // Colours are weighted by alpha and divided by the resulting alpha, because pixels are not
    // premultiplied. Half-covered white over opaque black gives 0.5 grey at alpha 1; over an empty
    // pixel it stays pure white at alpha 0.5, with no dark fringe.
    d.r = (color.r * a + d.r * d.a * (1.0f - a)) / outA;
    d.g = (color.g * a + d.g * d.a * (1.0f - a)) / outA;
    d.b = (color.b * a + d.b * d.a * (1.0f - a)) / outA;
    d.a = outA;
}

template <class Coverage>
void Canvas::fillByCoverage(float minX, float minY, float maxX, float maxY, const Rgba& color, Coverage coverage) {
    // The box is a pixel wider than the shape on each side because a soft edge reaches half a
    // pixel past the outline. Clipping to the canvas keeps large shapes from looping over pixels
    // that blend would drop.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(maxX)) + 1);
    const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(maxY)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            blend(x, y, color, coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, const Rgba& color) {
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float cx = x + w * 0.5f;
    const float cy = y + h * 0.5f;
    // A radius above half the shorter side is cut to that half, which keeps bx and by from going
    // negative.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const float bx = w * 0.5f - r;
    const float by = h * 0.5f - r;
    fillByCoverage(x, y, x + w, y + h, color, [&](float px, float py) {
        const float qx = std::fabs(px - cx) - bx;
        const float qy = std::fabs(py - cy) - by;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Signed distance to the edge: `outside` works beyond the inner box, and the min term
        // supplies the negative depth within it. For a square-cornered 10 by 10 box at the origin,
        // a centre at x 9.5 is at -0.5 and fully covered, while 10.5 is at 0.5 and gets nothing.
        const float distance = outside + std::min(std::max(qx, qy), 0.0f) - r;
        return clamp01(0.5f - distance);
    });
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, const Rgba& color) {
    if (rx <= 0.0f || ry <= 0.0f)
        return;
    const float scale = std::min(rx, ry);
    fillByCoverage(cx - rx, cy - ry, cx + rx, cy + ry, color, [&](float px, float py) {
        // An approximate distance, exact only for circles. With radii 10 and 5, one pixel past the
        // end of the long axis gives (1.1 - 1) * 5 = 0.5, but past the short axis it gives 1, so
        // the long ends are softer.
        const float distance = (std::hypot((px - cx) / rx, (py - cy) / ry) - 1.0f) * scale;
        return clamp01(0.5f - distance);
    });
}

void Canvas::fillGlow(float cx, float cy, float rx, float ry, const Rgba& color) {
    if (rx <= 0.0f || ry <= 0.0f)
        return;
    fillByCoverage(cx - rx, cy - ry, cx + rx, cy + ry, color, [&](float px, float py) {
        const float t = clamp01(1.0f - std::hypot((px - cx) / rx, (py - cy) / ry));
        // Squaring makes the fade steeper near the centre: halfway out, coverage is 0.25.
        return t * t;
    });
}

void Canvas::fillCapsule(float x0, float y0, float x1, float y1, float radius, const Rgba& color) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float lengthSq = dx * dx + dy * dy;
    fillByCoverage(std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius,
                   std::max(y0, y1) + radius, color, [&](float px, float py) {
                       // Projects the pixel onto the segment and stops at its ends, which makes
                       // them round. Equal end points would divide by zero, so they use t = 0 and
                       // draw a disc.
                       const float t = lengthSq > 0.0f ? clamp01(((px - x0) * dx + (py - y0) * dy) / lengthSq) : 0.0f;
                       const float distance = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - radius;
                       return clamp01(0.5f - distance);
                   });
}

void Canvas::blendMask(const std::vector<float>& mask, int maskWidth, int maskHeight, int x, int y, const Rgba& color) {
    for (int row = 0; row < maskHeight; ++row)
        for (int col = 0; col < maskWidth; ++col)
            blend(x + col, y + row, color, mask[static_cast<std::size_t>(row) * maskWidth + col]);
}

void Canvas::paste(const Canvas& source, int x, int y) {
    for (int row = 0; row < source.m_height; ++row) {
        for (int col = 0; col < source.m_width; ++col) {
            const int tx = x + col;
            const int ty = y + row;
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            // Transparent source pixels are copied too, and erase what was underneath.
            m_pixels[static_cast<std::size_t>(ty) * m_width + tx] =
                source.m_pixels[static_cast<std::size_t>(row) * source.m_width + col];
        }
    }
}

bool Canvas::writePng(const std::string& path) const {
    std::error_code ec;
    // A failure here is not reported on its own; it shows up when the PNG write below fails.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(m_width) * m_height * 4);
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const Rgba& p = m_pixels[i];
        // A fully transparent pixel is written as four zeros, whatever colour it still holds.
        const bool clear = p.a <= 0.0f;
        bytes[i * 4 + 0] = clear ? 0 : toByte(p.r);
        bytes[i * 4 + 1] = clear ? 0 : toByte(p.g);
        bytes[i * 4 + 2] = clear ? 0 : toByte(p.b);
        bytes[i * 4 + 3] = toByte(p.a);
    }
    png_image image;
    // libpng's simplified API expects the structure zeroed, with the version set, before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed, as `bytes` is.
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    if (!ok)
        std::fprintf(stderr, "standin: cannot write %s: %s\n", path.c_str(), image.message);
    png_image_free(&image);
    return ok;
}

}  // namespace standin
