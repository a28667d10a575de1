#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

/// A straight-alpha colour, components 0..1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    [[nodiscard]] Rgba mixedWith(const Rgba& other, float amount) const;
    [[nodiscard]] Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

/// "#RRGGBB" or "#RRGGBBAA"; false when the text is not a colour.
[[nodiscard]] bool parseHexColor(const std::string& text, Rgba& out);

/// A picture being painted: straight-alpha RGBA floats, row 0 at the top. Shapes are drawn with
/// analytic coverage (a signed distance per pixel centre), so edges are smooth and every run paints
/// the same bytes.
class Canvas {
public:
    Canvas(int width, int height);

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

    /// Blends `color` over the pixel with the given coverage (0..1).
    void blend(int x, int y, const Rgba& color, float coverage);
    /// A rectangle with rounded corners, in pixels (radius 0: square corners).
    void fillRoundRect(float x, float y, float w, float h, float radius, const Rgba& color);
    void fillEllipse(float cx, float cy, float rx, float ry, const Rgba& color);
    /// An ellipse whose alpha falls from the centre to nothing at its rim.
    void fillGlow(float cx, float cy, float rx, float ry, const Rgba& color);
    /// A segment with round ends, `radius` thick on each side.
    void fillCapsule(float x0, float y0, float x1, float y1, float radius, const Rgba& color);
    /// An alpha mask (row-major, maskWidth wide) placed with its top left at (x, y), tinted.
    void blendMask(const std::vector<float>& mask, int maskWidth, int maskHeight, int x, int y, const Rgba& color);
    /// Copies another canvas in at (x, y).
    void paste(const Canvas& source, int x, int y);

    /// Writes an 8-bit RGBA PNG; false (with a message on stderr) when it cannot be written.
    [[nodiscard]] bool writePng(const std::string& path) const;

private:
    template <class Coverage>
    void fillByCoverage(float minX, float minY, float maxX, float maxY, const Rgba& color, Coverage coverage);

    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
};

}  // namespace standin
