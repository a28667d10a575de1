/*
 * Defines plain value types for 2D maths and colour: points, sizes, rectangles, 8-bit and float
 * colours, and an affine transform. A rectangle stores an origin and a size, and its far edges are
 * computed when asked for. The transform maps points, and it maps rectangles by sending their
 * corners through the same point mapping and boxing the result. Equality operators compare
 * components exactly, so values that went through float arithmetic may differ by rounding alone.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

/// A point or vector in design units; y points up.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] float distance(const Vec2& o) const { return (*this - o).length(); }
    // Tests each axis on its own, so the tolerance is a square and not a circle: points 3 apart in
    // x and 4 apart in y match with epsilon 4, although their distance is 5.
    [[nodiscard]] bool fuzzyEquals(const Vec2& o, float epsilon) const {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }

    // Declared const here and defined constexpr below, because a class can't hold a constexpr
    // member of its own type while it is still incomplete.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

// Sizes are taken as given. With a negative width or height the max edge falls before the min
// edge, and containsPoint then matches nothing.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    [[nodiscard]] float getMinX() const { return origin.x; }
    [[nodiscard]] float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] float getMidX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] float getMinY() const { return origin.y; }
    [[nodiscard]] float getMaxY() const { return origin.y + size.height; }
    [[nodiscard]] float getMidY() const { return origin.y + size.height * 0.5f; }

    /// Edges count as inside.
    [[nodiscard]] bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    [[nodiscard]] bool intersectsRect(const Rect& r) const {
        // Rectangles miss each other only if a gap separates them on x or y. The comparisons are
        // strict, so touching counts as intersecting: {0, 0, 10, 10} and {10, 0, 5, 5} meet, since
        // 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Gives the smallest rectangle around both. An empty one still contributes its origin: ZERO
    // joined with {10, 10, 5, 5} gives {0, 0, 15, 15}, so don't start from ZERO when gathering
    // bounds that may lie away from the origin.
    [[nodiscard]] Rect unionWithRect(const Rect& r) const {
        float minX = std::min(getMinX(), r.getMinX());
        float minY = std::min(getMinY(), r.getMinY());
        float maxX = std::max(getMaxX(), r.getMaxX());
        float maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab, std::uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(const Color3B& c, std::uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Dividing by 255 maps the full byte range onto 0 to 1, with 255 giving exactly 1 and 51
    // giving about 0.2.
    explicit constexpr Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    [[nodiscard]] Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this after other: (this * other)(p) == this(other(p)).
    [[nodiscard]] AffineTransform operator*(const AffineTransform& o) const {
        // The other transform's translation passes through this one's linear part before this
        // translation is added. Scaling by 2 after moving by 3 in x gives tx = 2 * 3 + 0 = 6,
        // while the reverse order gives 3.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] AffineTransform inverse() const {
        float det = a * d - b * c;
        // A zero determinant means the plane is flattened and can't be restored; the member
        // defaults then make the result the identity. Only exact zero is caught, so a nearly flat
        // transform yields very large factors.
        if (det == 0.0f)
            return {};
        float inv = 1.0f / det;
        // Undoes the translation as well as the linear part. For a = d = 2 and tx = 10, det is 4
        // and the result has a = 0.5 and tx = (0 - 2 * 10) * 0.25 = -5, so 16 maps back to 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    [[nodiscard]] Rect applyToRect(const Rect& r) const {
        // All four corners are needed, since rotation or skew can make any of them the extreme. A
        // quarter turn (a = 0, b = 1, c = -1, d = 0) takes {0, 0, 2, 1} to {-1, 0, 1, 2}.
        Vec2 p1 = apply({r.getMinX(), r.getMinY()});
        Vec2 p2 = apply({r.getMaxX(), r.getMinY()});
        Vec2 p3 = apply({r.getMinX(), r.getMaxY()});
        Vec2 p4 = apply({r.getMaxX(), r.getMaxY()});
        float minX = std::min({p1.x, p2.x, p3.x, p4.x});
        float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
        float minY = std::min({p1.y, p2.y, p3.y, p4.y});
        float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
        return {minX, minY, maxX - minX, maxY - minY};
    }

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
