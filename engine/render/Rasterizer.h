#pragma once

#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine::raster {

/// A premultiplied colour, each channel 0..255 (packed like the framebuffer's pixels).
using Pixel = std::uint32_t;

[[nodiscard]] inline constexpr std::uint32_t div255(std::uint32_t v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

/// Premultiplies a straight colour.
[[nodiscard]] inline Pixel premultiplied(const Color4B& c) {
    return div255(c.r * c.a) | div255(c.g * c.a) << 8 | div255(c.b * c.a) << 16 | std::uint32_t(c.a) << 24;
}
[[nodiscard]] inline Pixel premultiplied(const Color4F& c) {
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return premultiplied(Color4B(byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
}

/// Every channel times w / 256 (w 0..256), two channels per multiply.
[[nodiscard]] inline Pixel scaled(Pixel p, std::uint32_t w) {
    const std::uint32_t rb = ((p & 0x00ff00ffu) * w >> 8) & 0x00ff00ffu;
    const std::uint32_t ga = (((p >> 8) & 0x00ff00ffu) * w >> 8) & 0x00ff00ffu;
    return rb | ga << 8;
}

/// Each channel times the matching channel of m / 255 (a tint with its opacity, premultiplied).
[[nodiscard]] inline Pixel modulated(Pixel p, Pixel m) {
    return div255((p & 0xff) * (m & 0xff)) | div255(((p >> 8) & 0xff) * ((m >> 8) & 0xff)) << 8 |
           div255(((p >> 16) & 0xff) * ((m >> 16) & 0xff)) << 16 | div255((p >> 24) * (m >> 24)) << 24;
}

/// Premultiplied "source over".
inline void blendOver(Pixel& d, Pixel s) {
    const std::uint32_t a = s >> 24;
    if (a == 255) {
        d = s;
        return;
    }
    if (s == 0)
        return;
    const std::uint32_t inv = 255 - a;
    const std::uint32_t r = std::min(255u, (s & 0xff) + div255((d & 0xff) * inv));
    const std::uint32_t g = std::min(255u, ((s >> 8) & 0xff) + div255(((d >> 8) & 0xff) * inv));
    const std::uint32_t b = std::min(255u, ((s >> 16) & 0xff) + div255(((d >> 16) & 0xff) * inv));
    const std::uint32_t al = std::min(255u, a + div255((d >> 24) * inv));
    d = r | g << 8 | b << 16 | al << 24;
}

/// Where commands draw: the colour pixels, limited by the clip mask when there is one; or, while a
/// clipping node's stencil is drawn, the stencil mask instead of the colour.
struct Target {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    const std::uint8_t* allowed = nullptr;  // clip: draw only where non-zero
    std::uint8_t* stencil = nullptr;        // set: mark pixels that pass instead of drawing
    float alphaThreshold = 1.0f;            // stencil: alpha a pixel must pass (1: the shape alone)

    /// Writes one pixel: `source` premultiplied with coverage applied, `coverage` 0..1 on its own.
    void write(int x, int y, Pixel source, float coverage) const {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (stencil) {
            if (coverage < 0.5f)
                return;
            // The pixel's own alpha (before coverage) against the threshold, without dividing.
            const float alpha = static_cast<float>(source >> 24);
            if (alphaThreshold >= 1.0f ? alpha > 0.0f : alpha > alphaThreshold * 255.0f * coverage)
                stencil[i] = 255;
            return;
        }
        if (allowed && !allowed[i])
            return;
        blendOver(pixels[i], source);
    }
};

/// A shader of one premultiplied colour. fillQuad writes the pixels well inside the quad's edges without working
/// out their (s, t): the same pixels, for the large flat areas (backdrops, the middles of nine-slices).
struct FlatShader {
    Pixel color = 0;
    Pixel operator()(float, float) const { return color; }
};

/// Fills a rectangle of node space under a node-to-device transform with analytic edge coverage.
/// `shader(s, t)` gives the premultiplied colour at s (0 left to 1 right) and t (0 top to 1 bottom).
template <class Shader>
void fillQuad(const Target& target, const AffineTransform& nodeToDevice, const Rect& rect, Shader&& shader) {
    constexpr bool kFlat = std::is_same_v<std::decay_t<Shader>, FlatShader>;
    if (!(rect.size.width > 0.0f) || !(rect.size.height > 0.0f))
        return;
    const float det = nodeToDevice.a * nodeToDevice.d - nodeToDevice.b * nodeToDevice.c;
    if (!(std::fabs(det) > 1e-12f))
        return;
    const Vec2 corners[4] = {
        nodeToDevice.apply({rect.getMinX(), rect.getMinY()}), nodeToDevice.apply({rect.getMaxX(), rect.getMinY()}),
        nodeToDevice.apply({rect.getMinX(), rect.getMaxY()}), nodeToDevice.apply({rect.getMaxX(), rect.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1)
        return;

    // Device to (s, t): both linear in the pixel position.
    const AffineTransform inv = nodeToDevice.inverse();
    const float sA = inv.a / rect.size.width, sB = inv.c / rect.size.width;
    const float sC = (inv.tx - rect.origin.x) / rect.size.width;
    const float tA = -inv.b / rect.size.height, tB = -inv.d / rect.size.height;
    const float tC = (rect.getMaxY() - inv.ty) / rect.size.height;
    const float gs = std::hypot(sA, sB);  // change of s per pixel
    const float gt = std::hypot(tA, tB);
    const float padS = 0.5f * gs, padT = 0.5f * gt;

    // The columns of a row where a linear function v0 + dv * x stays within (lo, hi).
    auto span = [](float v0, float dv, float lo, float hi, float& from, float& to) {
        if (std::fabs(dv) < 1e-12f) {
            if (v0 <= lo || v0 >= hi)
                return false;
            return true;
        }
        float a = (lo - v0) / dv, b = (hi - v0) / dv;
        if (a > b)
            std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
        return from <= to;
    };

    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float sRow = sB * py + sC + sA * 0.5f;
        const float tRow = tB * py + tC + tA * 0.5f;
        float from = static_cast<float>(x0), to = static_cast<float>(x1);
        if (!span(sRow, sA, -padS, 1.0f + padS, from, to) || !span(tRow, tA, -padT, 1.0f + padT, from, to))
            continue;
        const int xa = std::max(x0, static_cast<int>(std::floor(from)));
        const int xb = std::min(x1, static_cast<int>(std::ceil(to)));
        // The columns a whole pixel inside both pairs of edges have full coverage.
        int innerFrom = xb + 1;
        int innerTo = xb;
        if constexpr (kFlat) {
            float inFrom = static_cast<float>(x0), inTo = static_cast<float>(x1);
            if (span(sRow, sA, padS, 1.0f - padS, inFrom, inTo) && span(tRow, tA, padT, 1.0f - padT, inFrom, inTo)) {
                innerFrom = static_cast<int>(std::ceil(inFrom)) + 1;
                innerTo = static_cast<int>(std::floor(inTo)) - 1;
            }
        }
        for (int x = xa; x <= xb; ++x) {
            if constexpr (kFlat) {
                if (x >= innerFrom && x <= innerTo) {
                    if (shader.color != 0 || target.stencil)
                        target.write(x, y, shader.color, 1.0f);
                    continue;
                }
            }
            const float s = sRow + sA * static_cast<float>(x);
            const float t = tRow + tA * static_cast<float>(x);
            float coverage = 1.0f;
            if (s < padS || s > 1.0f - padS)
                coverage *= std::clamp(s / gs + 0.5f, 0.0f, 1.0f) * std::clamp((1.0f - s) / gs + 0.5f, 0.0f, 1.0f);
            if (t < padT || t > 1.0f - padT)
                coverage *= std::clamp(t / gt + 0.5f, 0.0f, 1.0f) * std::clamp((1.0f - t) / gt + 0.5f, 0.0f, 1.0f);
            if (coverage <= 0.0f)
                continue;
            const Pixel color = shader(std::clamp(s, 0.0f, 1.0f), std::clamp(t, 0.0f, 1.0f));
            if (color == 0 && !target.stencil)
                continue;
            const Pixel covered =
                coverage >= 1.0f ? color : scaled(color, static_cast<std::uint32_t>(std::lround(coverage * 256.0f)));
            target.write(x, y, covered, coverage);
        }
    }
}

/// True when a transform neither turns nor mirrors: x maps to x, y down stays y down.
[[nodiscard]] inline bool isUpright(const AffineTransform& m) {
    return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0.0f && m.d < 0.0f;
}

/// Fills a device-space rectangle (edges anywhere) with one premultiplied colour; edge pixels get the
/// share of their square the rectangle covers.
void fillDeviceRect(const Target& target, float left, float top, float right, float bottom, Pixel color);

/// Fills closed contours in device space by the non-zero rule (four sub-rows per pixel row, exact
/// horizontal coverage). The colour is premultiplied.
void fillContours(const Target& target, const std::vector<std::vector<Vec2>>& contours, Pixel color);

/// Bilinear sampling of premultiplied texels, clamped inside a rectangle of the texture (so a frame
/// never bleeds into its neighbours in a sheet).
struct TextureSampler {
    const Pixel* texels = nullptr;
    int textureWidth = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;  // texel centres that may be read

    [[nodiscard]] Pixel sample(float u, float v) const {
        const float x = std::clamp(u - 0.5f, minX, maxX);
        const float y = std::clamp(v - 0.5f, minY, maxY);
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        const auto fx = static_cast<std::uint32_t>((x - static_cast<float>(ix)) * 256.0f);
        const auto fy = static_cast<std::uint32_t>((y - static_cast<float>(iy)) * 256.0f);
        const int ix1 = static_cast<float>(ix) < maxX ? ix + 1 : ix;
        const int iy1 = static_cast<float>(iy) < maxY ? iy + 1 : iy;
        const Pixel* row0 = texels + static_cast<std::size_t>(iy) * textureWidth;
        const Pixel* row1 = texels + static_cast<std::size_t>(iy1) * textureWidth;
        const Pixel top = lerp(row0[ix], row0[ix1], fx);
        const Pixel bottom = lerp(row1[ix], row1[ix1], fx);
        return lerp(top, bottom, fy);
    }

    [[nodiscard]] static Pixel lerp(Pixel a, Pixel b, std::uint32_t f) {
        if (f == 0 || a == b)
            return a;
        const std::uint32_t g = 256 - f;
        const std::uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
        const std::uint32_t ga = ((((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
        return rb | ga << 8;
    }
};

}  // namespace engine::raster
