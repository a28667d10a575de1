#pragma once

namespace engine {

/// Space kept around a widget by the layouts, in design units.
struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr Margin() = default;
    constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const Margin& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    static const Margin ZERO;
};

inline constexpr Margin Margin::ZERO{};

/// How a layout places one widget child. A value: setting it on a widget copies it.
///
/// Linear parameters are read by the vertical and horizontal lists, relative ones by the relative layout;
/// the margin counts in both. A widget without a parameter is placed as if it had a zero margin and no
/// gravity or alignment.
struct LayoutParameter {
    enum class Type { Linear, Relative };
    /// Cross-axis placement in a list. None puts a child against the left edge (vertical list) or the
    /// top edge (horizontal list).
    enum class Gravity { None, Left, Top, Right, Bottom, CenterVertical, CenterHorizontal };
    /// Placement inside a relative layout, against the container's edges. None leaves the position alone.
    enum class Align {
        None,
        TopLeft,
        TopCenter,
        TopRight,
        CenterLeft,
        Center,
        CenterRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
    };

    Type type = Type::Linear;
    Margin margin;
    Gravity gravity = Gravity::None;
    Align align = Align::None;

    [[nodiscard]] static LayoutParameter linear(const Margin& margin = Margin::ZERO, Gravity gravity = Gravity::None) {
        LayoutParameter p;
        p.type = Type::Linear;
        p.margin = margin;
        p.gravity = gravity;
        return p;
    }
    [[nodiscard]] static LayoutParameter relative(Align align, const Margin& margin = Margin::ZERO) {
        LayoutParameter p;
        p.type = Type::Relative;
        p.margin = margin;
        p.align = align;
        return p;
    }
};

}  // namespace engine
