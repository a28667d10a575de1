/*
 * Turns one manifest row into a canvas, building it from back to front: the body chosen by the
 * row's look, then an optional badge, then text. Each layer covers what lies below it, so the
 * order of the steps is part of the result. Both text cases end in paintText, which checks the
 * characters, finds a size that fits the box and blends the line into its middle. A missing glyph
 * is reported only through the error string; the canvas is returned either way, so the caller must
 * test that string, and must pass it in empty because nothing here clears it.
 */
#include "tools/standin/PicturePainter.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

const Rgba kInk{0.08f, 0.09f, 0.12f, 1.0f};

Rgba darker(const Rgba& color) {
    return color.mixedWith(Rgba{0, 0, 0, color.a}, 0.4f);
}

/// The corner radius of a rounded look: what the row asks, else as round as the cap insets allow
/// (the corners must lie inside the caps, or stretching would bend them).
float cornerRadius(const PictureRow& row) {
    // The insets read as x, y, width and height of the stretchable centre, so the right and bottom
    // caps are what remains beyond it. A 100 by 50 picture starts at radius 11; with insets 20,
    // 10, 60, 30 the caps are 20, 10, 20 and 10, and the radius drops to 10.
    const float w = static_cast<float>(row.width);
    const float h = static_cast<float>(row.height);
    if (row.radius >= 0.0f)
        return row.radius;
    float radius = std::min(w, h) * 0.22f;
    if (row.hasInsets) {
        const float left = static_cast<float>(row.insets[0]);
        const float top = static_cast<float>(row.insets[1]);
        const float right = w - left - static_cast<float>(row.insets[2]);
        const float bottom = h - top - static_cast<float>(row.insets[3]);
        radius = std::min({radius, left, top, right, bottom});
    }
    // A centre that reaches past the picture's edge makes a cap negative, which becomes a square
    // corner here.
    return std::max(0.0f, radius);
}

}  // namespace

void PicturePainter::paintText(Canvas& canvas, const GlyphRasterizer& font, const std::string& text, float boxX,
                               float boxY, float boxW, float boxH, const Rgba& color, bool outlined,
                               std::string& error) const {
    const std::u32string codes = decodeUtf8(text);
    // The whole text is checked before anything is blended, so a failing text leaves no half-drawn
    // line. Spaces pass without a glyph.
    for (char32_t c : codes) {
        if (c != U' ' && !font.hasGlyph(c)) {
            error = "the font has no glyph U+" + std::to_string(static_cast<unsigned>(c)) + " of \"" + text + "\"";
            return;
        }
    }
    // The largest size whose line fits the box, found downwards from the box height.
    int size = std::max(4, static_cast<int>(boxH));
    int baseline = 0;
    Mask mask = font.line(codes, size, baseline);
    while (size > 4 && (static_cast<float>(mask.width) > boxW || static_cast<float>(mask.height) > boxH)) {
        const float fit = std::min(boxW / static_cast<float>(mask.width), boxH / static_cast<float>(mask.height));
        size = std::max(4, std::min(size - 1, static_cast<int>(static_cast<float>(size) * fit)));
        mask = font.line(codes, size, baseline);
    }
    const int outline = outlined ? std::max(1, size / 14) : 0;
    const int x = static_cast<int>(std::lround(boxX + (boxW - static_cast<float>(mask.width)) * 0.5f));
    const int y = static_cast<int>(std::lround(boxY + (boxH - static_cast<float>(mask.height)) * 0.5f));
    if (outline > 0) {
        // The rim mask is larger by the outline width on each side, so it starts that much further
        // up and left to stay centred behind the letters.
        const Mask rim = mask.dilated(outline);
        canvas.blendMask(rim.alpha, rim.width, rim.height, x - outline, y - outline, kInk.withAlpha(0.85f));
    }
    canvas.blendMask(mask.alpha, mask.width, mask.height, x, y, color);
}

Canvas PicturePainter::paint(const PictureRow& row, std::string& error) const {
    Canvas canvas(row.width, row.height);
    const float w = static_cast<float>(row.width);
    const float h = static_cast<float>(row.height);
    const float border = static_cast<float>(row.border);
    const Rgba rim = darker(row.color).withAlpha(1.0f);

    if (row.look == "flat" || row.look == "round") {
        const float radius = row.look == "flat" ? 0.0f : cornerRadius(row);
        if (border > 0.0f) {
            canvas.fillRoundRect(0, 0, w, h, radius, rim);
            // The border is what stays visible of the larger shape underneath. Taking the border
            // off the radius keeps the band equally wide around corners: radius 11 with border 3
            // gives 8 inside.
            canvas.fillRoundRect(border, border, w - 2 * border, h - 2 * border, std::max(0.0f, radius - border),
                                 row.color);
        } else {
            canvas.fillRoundRect(0, 0, w, h, radius, row.color);
        }
        // A lighter band on the top third, so a plate reads as lit from above and stretching shows.
        if (row.look == "round" && h >= 12.0f && w >= 12.0f) {
            // The band moves in with the corner radius to stay inside the rounded outline. At 100
            // by 50, radius 11 and no border, the inset is 3.85 and the band is 90.3 wide and 15
            // high.
            const float inset = std::max(border, radius * 0.35f);
            canvas.fillRoundRect(inset + 1, border + 1, w - 2 * inset - 2, h * 0.3f, std::max(0.0f, radius - inset),
                                 Rgba{1, 1, 1, 0.22f * row.color.a});
        }
    } else if (row.look == "circle") {
        const float rx = w * 0.5f * row.squash;
        if (border > 0.0f)
            canvas.fillEllipse(w * 0.5f, h * 0.5f, rx, h * 0.5f, rim);
        canvas.fillEllipse(w * 0.5f, h * 0.5f, rx - border, h * 0.5f - border, row.color);
    } else if (row.look == "glow") {
        canvas.fillGlow(w * 0.5f, h * 0.5f, w * 0.5f, h * 0.5f, row.color);
    } else if (row.look == "pointer") {
        // A fingertip at the tip anchor and a palm below and to the right of it.
        const float tipX = row.tip[0] * w;
        // The tip anchor counts upwards from the bottom while the canvas counts downwards, so an
        // anchor of 0.9 in a height of 100 lands at y 10.
        const float tipY = (1.0f - row.tip[1]) * h;
        const float finger = std::max(3.0f, w * 0.11f);
        const float palmX = w * 0.62f;
        const float palmY = h * 0.7f;
        // Both ink shapes come before both coloured ones; otherwise the palm's outline would cut
        // across the finger. The finger's end is centred one radius in from the anchor, so its
        // coloured edge just reaches the anchor's x and y.
        canvas.fillCapsule(tipX + finger, tipY + finger, palmX, palmY, finger + 2.0f, kInk);
        canvas.fillEllipse(palmX, palmY, w * 0.3f + 2.0f, h * 0.26f + 2.0f, kInk);
        canvas.fillCapsule(tipX + finger, tipY + finger, palmX, palmY, finger, row.color);
        canvas.fillEllipse(palmX, palmY, w * 0.3f, h * 0.26f, row.color);
    }

    if (row.hasBadge) {
        const float r = std::min(w, h) * 0.24f;
        canvas.fillEllipse(w * 0.5f, h * 0.5f, r + 2.0f, r + 2.0f, darker(row.badge));
        canvas.fillEllipse(w * 0.5f, h * 0.5f, r, r, row.badge);
    }

    if (row.look == "glyph" || row.look == "word") {
        const GlyphRasterizer& font = row.look == "glyph" ? m_symbolFont : m_wordFont;
        paintText(canvas, font, row.text, w * 0.06f, h * 0.06f, w * 0.88f, h * 0.88f, row.color, true, error);
    } else if (!row.text.empty()) {
        const float margin = std::max(border, cornerRadius(row) * 0.5f) + 2.0f;
        // Labels on plates are words; a symbol the app font lacks comes from the system font.
        bool covered = true;
        // One uncovered character moves the whole label to the symbol font, so a label never mixes
        // two fonts. If that font lacks a character too, paintText reports it.
        for (char32_t c : decodeUtf8(row.text)) covered = covered && (c == U' ' || m_wordFont.hasGlyph(c));
        paintText(canvas, covered ? m_wordFont : m_symbolFont, row.text, margin, margin, w - 2 * margin, h - 2 * margin,
                  row.textColor, false, error);
    }
    return canvas;
}

}  // namespace standin
