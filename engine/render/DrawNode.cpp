/*
 * Records shapes as primitives in the node's own coordinates and, when drawn, adds one command
 * covering them all. The draw calls only append to a shared list, so shapes keep their call order
 * and stay until the list is changed. Curves and circles are turned into points when recorded, not
 * when drawn. draw computes the bounds of those points and hands the renderer this node along with
 * them.
 */
#include "engine/render/DrawNode.h"

#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

/// The points of `curve` (a function of t in [0, 1]) at `segments` equal steps, at least one, ends included.
template <class Curve>
std::vector<Vec2> sampleCurve(unsigned segments, Curve curve) {
    std::vector<Vec2> points;
    // Zero segments would divide 0 by 0 below, so at least one is used, which gives a straight
    // line between the ends.
    const unsigned count = std::max(segments, 1u);
    // The bound is inclusive: 4 segments give five points at t = 0, 0.25, 0.5, 0.75 and 1, the
    // last one exact because count / count is 1.
    for (unsigned i = 0; i <= count; ++i) {
        const float t = static_cast<float>(i) / count;
        points.push_back(curve(t, 1.0f - t));
    }
    return points;
}

}  // namespace

DrawNode* DrawNode::create(float lineWidth) {
    auto* node = new DrawNode();
    if (!finishCreate(node, node->init()))
        return nullptr;
    node->m_lineWidth = lineWidth;
    return node;
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // The line width is copied into the primitive, so a later change of m_lineWidth affects only
    // shapes recorded after it. The last two values, centre and radius, matter to round shapes and
    // stay empty here.
    m_primitives.push_back({Primitive::Kind::Line, {from, to}, color, color, m_lineWidth, {}, 0.0f});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    // The radius goes into the slot that holds the width of a line; the final radius field stays
    // 0.
    m_primitives.push_back({Primitive::Kind::Segment, {from, to}, color, color, radius, {}, 0.0f});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    m_primitives.push_back({Primitive::Kind::Rect,
                            {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)},
                            color,
                            color,
                            m_lineWidth,
                            {},
                            0.0f});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawSolidPoly({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, color);
}

void DrawNode::drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color) {
    std::vector<Vec2> path = points;
    // A closed path is stored as an open one that returns to its start, so a triangle has four
    // points. The empty check is needed because front() on an empty vector is undefined.
    if (closed && !points.empty())
        path.push_back(points.front());
    m_primitives.push_back({Primitive::Kind::Line, std::move(path), color, color, m_lineWidth, {}, 0.0f});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    // Unlike the other shapes, this one has two different colours: the fill comes first, then the
    // border.
    m_primitives.push_back({Primitive::Kind::Polygon, points, fill, border, borderWidth, {}, 0.0f});
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
    m_primitives.push_back({Primitive::Kind::SolidPolygon, points, color, color, 0.0f, {}, 0.0f});
}

std::vector<Vec2> DrawNode::circlePoints(const Vec2& center, float radius, float angle, unsigned segments) {
    std::vector<Vec2> points;
    // Fewer than three points would enclose no area, so smaller counts are raised to a triangle.
    const unsigned count = std::max(segments, 3u);
    points.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // The angle is in radians and sets where the first point lies. With angle 0, radius 10 and
        // 4 segments the points are (10,0), (0,10), (-10,0) and (0,-10), up to rounding. The
        // product is already a double when it is divided by count, so no fraction is lost.
        const double a = angle + 2.0 * std::numbers::pi * i / count;
        points.emplace_back(center.x + radius * static_cast<float>(std::cos(a)),
                            center.y + radius * static_cast<float>(std::sin(a)));
    }
    return points;
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter,
                          const Color4F& color) {
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments);
    // The centre goes last, after the final outline point, so code that reads the points must not
    // take every one as lying on the circle.
    if (lineToCenter)
        points.push_back(center);
    m_primitives.push_back({Primitive::Kind::Circle, std::move(points), color, color, m_lineWidth, center, radius});
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color) {
    m_primitives.push_back({Primitive::Kind::SolidCircle, circlePoints(center, radius, angle, segments), color, color,
                            0.0f, center, radius});
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    // A dot has a single point, so its size is known only from the radius field, which draw uses
    // to pad the bounds.
    m_primitives.push_back({Primitive::Kind::Dot, {position}, color, color, 0.0f, position, radius});
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned segments,
                              const Color4F& color) {
    std::vector<Vec2> points = sampleCurve(segments, [&](float t, float u) {
        // The weights add up to 1, so the curve starts at origin and ends at destination. At t =
        // 0.5 they are 0.25, 0.5 and 0.25: (0,0), (10,20), (20,0) give (10,10), so the control
        // point pulls the curve without lying on it.
        return origin * (u * u) + control * (2.0f * u * t) + destination * (t * t);
    });
    m_primitives.push_back({Primitive::Kind::Line, std::move(points), color, color, m_lineWidth, {}, 0.0f});
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                               unsigned segments, const Color4F& color) {
    std::vector<Vec2> points = sampleCurve(segments, [&](float t, float u) {
        // At t = 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8.
        return origin * (u * u * u) + control1 * (3.0f * u * u * t) + control2 * (3.0f * u * t * t) +
               destination * (t * t * t);
    });
    m_primitives.push_back({Primitive::Kind::Line, std::move(points), color, color, m_lineWidth, {}, 0.0f});
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    if (m_primitives.empty())
        return;
    // The bounds of everything recorded, so clipping regions and renderers know the extent.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const Primitive& p : m_primitives) {
        // Circles already have their outline among the points, while a dot at (5,5) with radius 2
        // needs the padding to span 3 to 7.
        const float pad = p.kind == Primitive::Kind::Dot ? p.radius : 0.0f;
        for (const Vec2& v : p.points) {
            // The first point seeds the bounds. Starting from the zeros would pull in the local
            // origin, and a shape from (50,50) to (60,60) would report a 60 by 60 area instead of
            // 10 by 10.
            if (first) {
                minX = v.x - pad;
                maxX = v.x + pad;
                minY = v.y - pad;
                maxY = v.y + pad;
                first = false;
            }
            minX = std::min(minX, v.x - pad);
            maxX = std::max(maxX, v.x + pad);
            minY = std::min(minY, v.y - pad);
            maxY = std::max(maxY, v.y + pad);
        }
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Shapes;
    command.node = this;
    command.transform = transform;
    command.rect = Rect(minX, minY, maxX - minX, maxY - minY);
    // This is the node's own displayed colour and opacity; the colours of the single shapes stay
    // in their primitives.
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    command.globalZOrder = getGlobalZOrder();
    renderer.addCommand(command);
}

}  // namespace engine
