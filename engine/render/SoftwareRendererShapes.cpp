// The draw node's primitives for the software renderer: strokes and fills as non-zero contours.

#include "engine/render/DrawNode.h"
#include "engine/render/SoftwareRenderer.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

using Contours = std::vector<std::vector<Vec2>>;

/// Turns a contour so its signed area is positive: strokes are unions of pieces, and the non-zero
/// rule unites pieces only when they all wind the same way.
void orient(std::vector<Vec2>& contour) {
    // The shoelace sum gives twice the signed area, and only its sign matters here, so it is never
    // halved. For (0,0), (1,0), (1,1) the terms are 0, 1 and 0, so the sum is 1 and the order
    // stays. The modulo joins the last point to the first.
    float area = 0.0f;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Vec2& a = contour[i];
        const Vec2& b = contour[(i + 1) % contour.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f)
        std::reverse(contour.begin(), contour.end());
}

// The radius is in device pixels, so the corner count follows the size on screen: radius 4 gives
// 6, raised to 12; radius 40 gives 60; radius 200 gives 300, cut to 256.
std::vector<Vec2> disc(const Vec2& center, float radius) {
    const int segments = std::clamp(static_cast<int>(radius * 1.5f), 12, 256);
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        // Dividing by the segment count stops the last point one step short of the first, so no
        // point is doubled where the contour closes.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        points.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    orient(points);
    return points;
}

/// A polyline of the given half width: a rectangle per segment and a round join at each inner
/// vertex (round caps too when asked).
void stroke(const std::vector<Vec2>& points, bool closed, float halfWidth, bool roundCaps, Contours& out) {
    const std::size_t count = points.size();
    if (count == 0)
        return;
    // A single point has no direction to widen along, so only round caps leave a mark.
    if (count == 1) {
        if (roundCaps)
            out.push_back(disc(points.front(), halfWidth));
        return;
    }
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % count];
        const float length = a.distance(b);
        // Repeated points would divide by zero below; the negated test also skips a NaN length.
        if (!(length > 0.0f))
            continue;
        // The segment turned a quarter and scaled to the half width. From (0,0) to (10,0) with
        // half width 2, n is (0,2) and the corners are (0,2), (10,2), (10,-2), (0,-2); their area
        // is negative, so orient reverses them.
        const Vec2 n = Vec2(-(b.y - a.y), b.x - a.x) * (halfWidth / length);
        std::vector<Vec2> quad = {a + n, b + n, b - n, a - n};
        orient(quad);
        out.push_back(std::move(quad));
    }
    // Thinner strokes go without joins. A closed line has one at every point, an open one skips
    // its two ends.
    if (halfWidth >= 1.0f) {
        for (std::size_t i = closed ? 0 : 1; i < (closed ? count : count - 1); ++i)
            out.push_back(disc(points[i], halfWidth));
    }
    if (roundCaps && !closed) {
        out.push_back(disc(points.front(), halfWidth));
        out.push_back(disc(points.back(), halfWidth));
    }
}

}  // namespace

// Points are moved to device space before they are widened, so a stroke keeps an even width even
// when the transform stretches one axis more than the other.
void SoftwareRenderer::drawShapes(const DrawCommand& command, const raster::Target& target) {
    const auto* node = dynamic_cast<const DrawNode*>(command.node);
    if (!node)
        return;
    const AffineTransform nodeToDevice = m_worldToDevice * command.transform;
    // The root of the area scale serves as the one factor for widths and radii: stretching by 2
    // and 8 gives 4, so a line of width 3 gets a half width of 6.
    const float scale = std::sqrt(std::fabs(nodeToDevice.a * nodeToDevice.d - nodeToDevice.b * nodeToDevice.c));
    const Color4F tint(command.color);
    auto colorOf = [&](const Color4F& c) {
        return raster::premultiplied(Color4F(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a));
    };
    auto device = [&](const std::vector<Vec2>& points) {
        std::vector<Vec2> out;
        out.reserve(points.size());
        for (const Vec2& p : points) out.push_back(nodeToDevice.apply(p));
        return out;
    };
    // Hairlines stay visible: a stroke is never thinner than one pixel.
    auto halfWidthOf = [&](float width) { return std::max(0.5f, width * scale * 0.5f); };

    using Kind = DrawNode::Primitive::Kind;
    for (const DrawNode::Primitive& p : node->getPrimitives()) {
        Contours contours;
        switch (p.kind) {
            case Kind::Line:
                stroke(device(p.points), false, halfWidthOf(p.width), false, contours);
                // All pieces go into one fill, so a translucent stroke does not darken where its
                // rectangles and joins overlap.
                raster::fillContours(target, contours, colorOf(p.color));
                break;
            case Kind::Segment:
                // A segment's width is its radius: round ends, as wide as twice that.
                stroke(device(p.points), false, std::max(0.5f, p.width * scale), true, contours);
                raster::fillContours(target, contours, colorOf(p.color));
                break;
            case Kind::Rect:
            case Kind::Circle:
                stroke(device(p.points), true, halfWidthOf(p.width), false, contours);
                raster::fillContours(target, contours, colorOf(p.color));
                break;
            case Kind::Polygon:
                // The fill goes first because the border is centred on the edge and covers the
                // inner half of its own width.
                raster::fillContours(target, {device(p.points)}, colorOf(p.color));
                if (p.width > 0.0f && p.borderColor.a > 0.0f) {
                    stroke(device(p.points), true, halfWidthOf(p.width), false, contours);
                    raster::fillContours(target, contours, colorOf(p.borderColor));
                }
                break;
            case Kind::SolidPolygon:
            case Kind::SolidCircle:
                raster::fillContours(target, {device(p.points)}, colorOf(p.color));
                break;
            case Kind::Dot:
                // A dot has a centre and radius instead of points; the half-pixel floor keeps tiny
                // ones visible.
                raster::fillContours(target, {disc(nodeToDevice.apply(p.center), std::max(0.5f, p.radius * scale))},
                                     colorOf(p.color));
                break;
        }
    }
}

}  // namespace engine
