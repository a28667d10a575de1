/*
 * Holds a list of vector shapes as plain data, so that what was drawn can be read back as well as
 * rendered. Each shape is a Primitive carrying its own points, colours and width, and the list
 * stays between frames until clear() empties it. Points are kept in node space; the transform
 * arrives only with draw().
 */
#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

/// Vector primitives recorded for drawing (and for inspection: headless, nothing else sees them).
class DrawNode : public Node {
public:
    struct Primitive {
        enum class Kind { Line, Segment, Rect, Polygon, SolidPolygon, Circle, SolidCircle, Dot };
        Kind kind = Kind::Line;
        std::vector<Vec2> points;  // node space; circles: their outline points
        Color4F color;             // stroke or fill
        Color4F borderColor;
        float width = 0.0f;  // line width, segment radius or border width
        Vec2 center;
        float radius = 0.0f;
    };

    /// Returns an autoreleased draw node.
    static DrawNode* create(float lineWidth = 2.0f);

    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// Outline of the rectangle between two corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth, const Color4F& border);
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned segments, const Color4F& color);

    // Drops the recorded shapes only; the line width set earlier stays in force.
    void clear() { m_primitives.clear(); }
    // Changes the stored value alone. Primitives already in the list carry their own width and
    // keep it.
    void setLineWidth(float width) { m_lineWidth = width; }
    [[nodiscard]] float getLineWidth() const { return m_lineWidth; }
    // This is the live list, not a copy: clear() or a newly added shape can invalidate references
    // and iterators into it.
    [[nodiscard]] const std::vector<Primitive>& getPrimitives() const { return m_primitives; }

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    // Protected, so code outside the class hierarchy has to go through create().
    DrawNode() = default;

private:
    static std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned segments);

    float m_lineWidth = 2.0f;
    std::vector<Primitive> m_primitives;
};

}  // namespace engine
