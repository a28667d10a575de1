#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// An RGBA frame: premultiplied 8-bit pixels packed R | G << 8 | B << 16 | A << 24, row 0 at the top.
class Framebuffer {
public:
    /// Resizes (contents undefined) and fills with a colour.
    void reset(int width, int height, const Color4B& clearColor);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    [[nodiscard]] std::uint32_t* data() { return m_pixels.data(); }
    [[nodiscard]] const std::vector<std::uint32_t>& pixels() const { return m_pixels; }

    /// The pixel un-premultiplied; transparent black outside the frame.
    [[nodiscard]] Color4B pixelAt(int x, int y) const;
    /// Straight-alpha RGBA bytes, row by row (what a PNG or a window texture takes).
    [[nodiscard]] std::vector<unsigned char> toRgba() const;
    /// Encodes the frame as an RGBA PNG; empty when it cannot be encoded.
    [[nodiscard]] std::vector<unsigned char> encodePng() const;
    /// Writes the PNG through the file utilities (a temporary name renamed over the old file).
    [[nodiscard]] bool writePng(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

}  // namespace engine
