// Text for the software renderer: labels, rich text and bitmap-font labels.

#include "engine/render/BitmapFont.h"
#include "engine/render/FontFace.h"
#include "engine/render/Label.h"
#include "engine/render/RichText.h"
#include "engine/render/SoftwareRenderer.h"

#include <cmath>

namespace engine {
namespace {

/// Device pixels per node unit under a transform (its area scale).
float pixelsPerUnit(const AffineTransform& m) {
    // The absolute value keeps a mirrored transform usable: a = 2, d = -2 has determinant -4 and
    // gives 2.
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

/// A colour with its alpha scaled by an opacity.
Color4B withOpacity(const Color4B& color, std::uint8_t opacity) {
    // The product is computed as int, so it cannot overflow a byte before the division, which
    // rounds down: alpha 200 at opacity 128 becomes 100.
    return Color4B(color.r, color.g, color.b, static_cast<std::uint8_t>(color.a * opacity / 255));
}

}  // namespace

// Takes one of two paths: an unturned, evenly scaled glyph is copied pixel for pixel, and anything
// else is resampled through a quad. Both expect a picture rasterised at the device size, which is
// why callers multiply the font size by the same scale they pass here.
void SoftwareRenderer::drawGlyph(const raster::Target& target, const GlyphCache::Bitmap& glyph,
                                 const AffineTransform& nodeToDevice, float scale, const Vec2& origin,
                                 raster::Pixel color) {
    if (glyph.width <= 0 || glyph.height <= 0 || !(scale > 0.0f))
        return;
    // Upright means no turn or shear, and equal scales with y flipped, since node space points up
    // and device rows run down. So a = 2, d = -2 passes, while a = 2, d = -3 is resampled.
    const bool upright = std::fabs(nodeToDevice.b) < 1e-4f && std::fabs(nodeToDevice.c) < 1e-4f &&
                         nodeToDevice.a > 0.0f && nodeToDevice.d < 0.0f &&
                         std::fabs(nodeToDevice.a + nodeToDevice.d) < 1e-4f;
    if (upright) {
        // Unturned text lands on whole pixels, exactly as FreeType drew it.
        const Vec2 pen = nodeToDevice.apply(origin);
        // The pen is rounded before the whole-pixel bearings are applied, so glyphs sharing a
        // baseline stay on the same row. A pen at (10.4, 20.6) with left 1 and top 8 starts at
        // column 11, row 13.
        const int x0 = static_cast<int>(std::lround(pen.x)) + glyph.left;
        const int y0 = static_cast<int>(std::lround(pen.y)) - glyph.top;
        for (int y = 0; y < glyph.height; ++y) {
            const int dy = y0 + y;
            if (dy < 0 || dy >= target.height)
                continue;
            for (int x = 0; x < glyph.width; ++x) {
                const int dx = x0 + x;
                const std::uint32_t a = glyph.alpha[static_cast<std::size_t>(y) * glyph.width + x];
                if (a == 0 || dx < 0 || dx >= target.width)
                    continue;
                // Adding the top bit stretches 0..255 to 0..256, so full coverage becomes the
                // factor 256: 255 gives 256, 128 gives 129, 127 stays.
                target.write(dx, dy, raster::scaled(color, a + (a >> 7)), static_cast<float>(a) / 255.0f);
            }
        }
        return;
    }
    const float w = static_cast<float>(glyph.width);
    const float h = static_cast<float>(glyph.height);
    // Bitmap pixels are divided by the scale to return to node units, with y naming the lower
    // edge. At scale 2, left 2, top 16, width 12 and height 20 give a 6 by 10 rectangle at (1, -2)
    // from the pen.
    const Rect rect(origin.x + static_cast<float>(glyph.left) / scale,
                    origin.y + (static_cast<float>(glyph.top) - h) / scale, w / scale, h / scale);
    raster::fillQuad(target, nodeToDevice, rect, [&](float s, float t) -> raster::Pixel {
        // The half-pixel shift puts samples on pixel centres: with w = 4, s = 0.5 gives 1.5, an
        // even mix of columns 1 and 2. The clamp repeats the border pixels instead of reading
        // outside the bitmap.
        const float fx = std::clamp(s * w - 0.5f, 0.0f, w - 1.0f);
        const float fy = std::clamp(t * h - 0.5f, 0.0f, h - 1.0f);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const int ix1 = std::min(ix + 1, glyph.width - 1);
        const int iy1 = std::min(iy + 1, glyph.height - 1);
        const float ax = fx - static_cast<float>(ix);
        const float ay = fy - static_cast<float>(iy);
        auto at = [&](int x, int y) {
            return static_cast<float>(glyph.alpha[static_cast<std::size_t>(y) * glyph.width + x]);
        };
        const float a =
            (at(ix, iy) * (1 - ax) + at(ix1, iy) * ax) * (1 - ay) + (at(ix, iy1) * (1 - ax) + at(ix1, iy1) * ax) * ay;
        return raster::scaled(color, static_cast<std::uint32_t>(std::lround(a * 256.0f / 255.0f)));
    });
}

// Pen positions and font metrics stay in node units, while glyph pictures are requested at the
// size times the scale; drawGlyph brings the two together.
void SoftwareRenderer::drawText(const DrawCommand& command, const raster::Target& target) {
    const AffineTransform nodeToDevice = m_worldToDevice * command.transform;
    const float scale = pixelsPerUnit(nodeToDevice);
    // A collapsed transform shows nothing, and the scale is a divisor further on.
    if (!(scale > 0.0f))
        return;

    if (const auto* rich = dynamic_cast<const RichText*>(command.node)) {
        const Color4F node(command.color);
        const auto& runs = rich->getRuns();
        for (const RichText::Line& line : rich->getLines()) {
            // The line's baseline sits its tallest run's ascender below the line's top.
            float ascender = 0.0f;
            // The whole line is measured before any piece is drawn, so runs of different sizes
            // share a baseline. With top 100 and ascenders 12 and 20, both sit at 80.
            for (const RichText::Piece& piece : line.pieces) {
                const RichText::Run& run = runs[piece.run];
                if (const FontFace* face = FontFace::forFile(resolveFontFace(run.fontFace)))
                    ascender = std::max(ascender, face->ascender(run.fontSize));
            }
            const float baseline = line.top - ascender;
            for (const RichText::Piece& piece : line.pieces) {
                const RichText::Run& run = runs[piece.run];
                const std::string path = resolveFontFace(run.fontFace);
                const FontFace* face = FontFace::forFile(path);
                if (!face || !(run.fontSize > 0.0f))
                    continue;
                const Color4F c(run.color);
                const raster::Pixel fill =
                    raster::premultiplied(Color4F(c.r * node.r, c.g * node.g, c.b * node.b, c.a * node.a));
                // The outline takes only the node's alpha, whereas the fill is multiplied by its
                // full colour.
                const raster::Pixel outline = raster::premultiplied(withOpacity(run.outlineColor, command.color.a));
                // Pass 0 draws the outline and pass 1 the fill; without an outline the loop starts
                // at 1. Finishing the piece's outlines first keeps one glyph's outline from
                // covering its neighbour's fill.
                for (int pass = run.outlineSize > 0 ? 0 : 1; pass < 2; ++pass) {
                    float pen = piece.x;
                    char32_t previous = 0;
                    for (char32_t cp : piece.text) {
                        if (previous)
                            pen += face->kerning(previous, cp, run.fontSize);
                        const float stroke = pass == 0 ? static_cast<float>(run.outlineSize) * scale : 0.0f;
                        drawGlyph(target, m_glyphs->glyph(path, run.fontSize * scale, cp, stroke), nodeToDevice, scale,
                                  Vec2(pen, baseline), pass == 0 ? outline : fill);
                        pen += face->advance(cp, run.fontSize);
                        previous = cp;
                    }
                }
                if (run.underline) {
                    // At least one device pixel thick: at scale 0.5 a size 16 run gets 2 units
                    // rather than 1.
                    const float thickness = std::max(1.0f / scale, run.fontSize / 16.0f);
                    const Rect bar(piece.x, baseline + face->descender(run.fontSize) * 0.5f - thickness * 0.5f,
                                   piece.width, thickness);
                    const Color4F u(run.underlineColor);
                    const raster::Pixel color =
                        raster::premultiplied(Color4F(u.r * node.r, u.g * node.g, u.b * node.b, u.a * node.a));
                    raster::fillQuad(target, nodeToDevice, bar, raster::FlatShader{color});
                }
            }
        }
        return;
    }

    const auto* label = dynamic_cast<const Label*>(command.node);
    if (!label)
        return;
    const raster::Pixel fill = raster::premultiplied(command.color);
    const std::uint8_t opacity = label->getDisplayedOpacity();

    if (const BitmapFont* font = label->getBitmapFont()) {
        // Bitmap fonts: each glyph is a rectangle of the page picture, placed from the line's top.
        for (const Label::Line& line : label->getLines()) {
            float pen = line.x;
            // Glyph offsets count down from this line top. With baseline 10 and base 26 it is 36,
            // so a glyph with y offset 4 and height 20 spans 12 to 32.
            const float top = line.baseline + font->getBase();
            char32_t previous = 0;
            for (char32_t cp : line.text) {
                if (previous)
                    pen += font->kerning(previous, cp);
                // Set before the lookup, so a character without a glyph adds no advance but still
                // counts as the left neighbour for kerning.
                previous = cp;
                const BitmapFont::Glyph* glyph = font->glyph(cp);
                if (!glyph)
                    continue;
                const Rect quad(pen + glyph->xOffset, top - glyph->yOffset - glyph->rect.size.height,
                                glyph->rect.size.width, glyph->rect.size.height);
                if (glyph->page == 0)
                    drawTexture(target, nodeToDevice, quad, command.texture, glyph->rect, false, false, false, fill);
                pen += glyph->xAdvance;
            }
        }
        return;
    }

    const std::string path = label->getFontFilePath();
    const FontFace* face = path.empty() ? nullptr : FontFace::forFile(path);
    if (!face)
        return;
    const float size = label->getRenderingFontSize();
    const float pixelSize = size * scale;
    const float outlineWidth = label->isOutlineEnabled() ? static_cast<float>(label->getOutlineSize()) * scale : 0.0f;
    // Draws the whole label as one layer. The advances never depend on the stroke, so shadow,
    // outline and fill line up glyph for glyph.
    auto drawLines = [&](const Vec2& offset, float stroke, raster::Pixel color) {
        for (const Label::Line& line : label->getLines()) {
            float pen = line.x + offset.x;
            char32_t previous = 0;
            for (char32_t cp : line.text) {
                if (previous)
                    pen += face->kerning(previous, cp, size);
                drawGlyph(target, m_glyphs->glyph(path, pixelSize, cp, stroke), nodeToDevice, scale,
                          Vec2(pen, line.baseline + offset.y), color);
                pen += face->advance(cp, size);
                previous = cp;
            }
        }
    };
    // Layers go back to front. The shadow uses the outline's width to match the outlined shape,
    // and its offset is in node units, so it turns and scales with the label.
    if (label->isShadowEnabled()) {
        const Size& offset = label->getShadowOffset();
        drawLines(Vec2(offset.width, offset.height), outlineWidth,
                  raster::premultiplied(withOpacity(label->getShadowColor(), opacity)));
    }
    if (outlineWidth > 0.0f)
        drawLines(Vec2::ZERO, outlineWidth, raster::premultiplied(withOpacity(label->getOutlineColor(), opacity)));
    drawLines(Vec2::ZERO, 0.0f, fill);
}

}  // namespace engine
