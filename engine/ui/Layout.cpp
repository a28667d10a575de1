/*
 * Positions the widget children of a container by its layout type and brackets their drawing with
 * clip commands when clipping is on. Changes to the children, the size or the type only raise a
 * dirty flag; visit() and getContentSize() go through layoutIfDirty(), which clears the flag and
 * runs doLayout(). The vertical, horizontal and relative passes call placeOnAxis() once for each
 * axis and take sizes and anchors from layoutSizeOf() and layoutAnchorOf(). Inside a pass the
 * container's own size is read with Widget::getContentSize(), which starts no layout. Coordinates
 * grow right and up, so the top is the high edge.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Renderer.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

/// Where a child sits along one axis of its container: against the low edge (left, bottom), centred, or
/// against the high edge (right, top).
enum class Edge { Low, Center, High };

/// The anchor's coordinate on one axis for a child of `size` inside [low, high], keeping its margins. Only
/// the horizontal list moves `low` (its running offset); centring always spans [0, high].
float placeOnAxis(Edge edge, float low, float high, float size, float anchor, float lowMargin, float highMargin) {
    // The result is the position of the anchor, so the anchor's share of the size is added to the
    // low end of the box or the rest is taken from the high end. With high 100, size 20, anchor
    // 0.5 and a high margin of 5, the high edge gives 100 - 5 - 10 = 85 and the box covers 75 to
    // 95.
    switch (edge) {
        case Edge::Low:
            return low + lowMargin + size * anchor;
        case Edge::Center:
            // Margins shift a centred child by their full difference: a low margin of 10 in a span
            // of 100 moves its middle from 50 to 60.
            return (high - size) * 0.5f + size * anchor + lowMargin - highMargin;
        case Edge::High:
            break;
    }
    return high - highMargin - size * (1.0f - anchor);
}

/// The horizontal and vertical edges a relative alignment puts a child against (None is never asked).
std::pair<Edge, Edge> edgesOf(LayoutParameter::Align align) {
    using Align = LayoutParameter::Align;
    switch (align) {
        case Align::TopLeft:
            return {Edge::Low, Edge::High};
        case Align::TopCenter:
            return {Edge::Center, Edge::High};
        case Align::TopRight:
            return {Edge::High, Edge::High};
        case Align::CenterLeft:
            return {Edge::Low, Edge::Center};
        case Align::Center:
            return {Edge::Center, Edge::Center};
        case Align::CenterRight:
            return {Edge::High, Edge::Center};
        case Align::BottomLeft:
            return {Edge::Low, Edge::Low};
        case Align::BottomCenter:
            return {Edge::Center, Edge::Low};
        case Align::BottomRight:
            return {Edge::High, Edge::Low};
        case Align::None:
            break;
    }
    return {Edge::Low, Edge::High};
}

}  // namespace

// A mirrored child has a negative scale; fabs keeps its size positive, or the lists would step
// backwards. Width 50 at scale -2 takes 100. Rotation is not counted.
Size layoutSizeOf(const Node* node) {
    const Size& size = node->getContentSize();
    return {size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY())};
}

// A node that ignores its anchor is positioned by its lower left corner, so any other anchor value
// here would shift it by that share of its size.
Vec2 layoutAnchorOf(const Node* node) {
    return node->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : node->getAnchorPoint();
}

Layout* Layout::create() {
    auto* layout = new Layout();
    return finishCreate(layout, layout->init());
}

bool Layout::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

// Choosing the current type again marks nothing dirty. Switching to Absolute leaves the children
// where the last pass put them.
void Layout::setLayoutType(Type type) {
    if (type == m_layoutType)
        return;
    m_layoutType = type;
    requestDoLayout();
}

// Called from within a running pass, this only sets the flag, and the new pass waits for the next
// visit or size query.
void Layout::forceDoLayout() {
    m_layoutDirty = true;
    layoutIfDirty();
}

void Layout::layoutIfDirty() const {
    // Size queries are const but may have to settle a pending pass first; a pass that asks for its own
    // size must not start another one.
    auto* self = const_cast<Layout*>(this);
    if (!self->isLayoutDirty() || self->m_inLayout)
        return;
    self->m_inLayout = true;
    // Cleared before the pass and not after it, so a change made by doLayout() itself leaves the
    // flag set and gets a pass of its own later.
    self->m_layoutDirty = false;
    self->doLayout();
    self->m_inLayout = false;
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    requestDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    requestDoLayout();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    requestDoLayout();
}

const Size& Layout::getContentSize() const {
    layoutIfDirty();
    return Widget::getContentSize();
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) {
    // An invisible layout returns before the pass, so its changes stay pending until it is shown
    // or its size is asked for.
    if (!isVisible())
        return;
    layoutIfDirty();
    if (!m_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    DrawCommand begin;
    begin.kind = DrawCommand::Kind::ClipBegin;
    begin.node = this;
    begin.transform = parentTransform * getNodeToParentTransform();
    begin.rect = Rect(Vec2::ZERO, Widget::getContentSize());
    // The rectangle is in the layout's own coordinates; the region is the same rectangle carried
    // through the node's and the parent's transforms.
    begin.clipRegion = begin.transform.applyToRect(begin.rect);
    begin.globalZOrder = getGlobalZOrder();
    renderer.addCommand(begin);
    Widget::visit(renderer, parentTransform, parentFlags);
    // The end command is a copy, so both ends of the clip carry the same region and global z order
    // around the children's commands.
    DrawCommand end = begin;
    end.kind = DrawCommand::Kind::ClipEnd;
    renderer.addCommand(end);
}

void Layout::doLayout() {
    switch (m_layoutType) {
        case Type::Absolute:
            break;
        case Type::Vertical:
            doVerticalLayout();
            break;
        case Type::Horizontal:
            doHorizontalLayout();
            break;
        case Type::Relative:
            doRelativeLayout();
            break;
    }
}

// Works down from the top edge in child order. In a height of 100, a first child 20 high with
// margins of 5 above and below and anchor 0.5 gets y = 100 - 5 - 10 = 85, and the next one starts
// from 70.
void Layout::doVerticalLayout() {
    const Size& area = Widget::getContentSize();
    float top = area.height;
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget)
            continue;
        const Margin m = widget->getMargin();
        const LayoutParameter* p = widget->getLayoutParameter();
        const auto gravity = p ? p->gravity : LayoutParameter::Gravity::None;
        const Size size = layoutSizeOf(widget);
        const Vec2 anchor = layoutAnchorOf(widget);
        // A gravity that belongs to the other axis, such as Top, ends at the left edge like None.
        const Edge across = gravity == LayoutParameter::Gravity::Right              ? Edge::High
                            : gravity == LayoutParameter::Gravity::CenterHorizontal ? Edge::Center
                                                                                    : Edge::Low;
        const float x = placeOnAxis(across, 0.0f, area.width, size.width, anchor.x, m.left, m.right);
        const float y = placeOnAxis(Edge::High, 0.0f, top, size.height, anchor.y, m.bottom, m.top);
        widget->setPosition(Vec2(x, y));
        // Nothing stops this at 0: children that do not fit go on below the bottom edge, and the
        // container is not resized.
        top -= m.top + size.height + m.bottom;
    }
}

// The same walk along x, from the left edge. A first child 30 wide with side margins of 5 and
// anchor 0 gets x = 5, and the next one starts from 40.
void Layout::doHorizontalLayout() {
    const Size& area = Widget::getContentSize();
    float left = 0.0f;
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget)
            continue;
        const Margin m = widget->getMargin();
        const LayoutParameter* p = widget->getLayoutParameter();
        const auto gravity = p ? p->gravity : LayoutParameter::Gravity::None;
        const Size size = layoutSizeOf(widget);
        const Vec2 anchor = layoutAnchorOf(widget);
        const Edge across = gravity == LayoutParameter::Gravity::Bottom           ? Edge::Low
                            : gravity == LayoutParameter::Gravity::CenterVertical ? Edge::Center
                                                                                  : Edge::High;
        const float x = placeOnAxis(Edge::Low, left, area.width, size.width, anchor.x, m.left, m.right);
        const float y = placeOnAxis(across, 0.0f, area.height, size.height, anchor.y, m.bottom, m.top);
        widget->setPosition(Vec2(x, y));
        left += m.left + size.width + m.right;
    }
}

// Each child is placed on its own, with no running offset, so two with the same alignment overlap.
// BottomRight in a 200 by 100 area, for a 40 by 20 child with anchor (0, 0), right margin 10 and
// bottom margin 5, gives x = 200 - 10 - 40 = 150 and y = 5.
void Layout::doRelativeLayout() {
    using Align = LayoutParameter::Align;
    const Size& area = Widget::getContentSize();
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget)
            continue;
        const LayoutParameter* p = widget->getLayoutParameter();
        if (!p || p->align == Align::None)
            continue;
        const Margin& m = p->margin;
        const Size size = layoutSizeOf(widget);
        const Vec2 anchor = layoutAnchorOf(widget);
        const auto [alongX, alongY] = edgesOf(p->align);
        const float x = placeOnAxis(alongX, 0.0f, area.width, size.width, anchor.x, m.left, m.right);
        const float y = placeOnAxis(alongY, 0.0f, area.height, size.height, anchor.y, m.bottom, m.top);
        widget->setPosition(Vec2(x, y));
    }
}

}  // namespace engine
