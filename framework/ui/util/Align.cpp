/*
 * Computes a node's position from the size of its parent, or from the visible area where the
 * parent gives no usable size. Two helpers measure the parent, one unscaled and one scaled, and
 * the placing methods add offsets, margins and the node's own anchor to the result. Each method
 * writes its position at once, so sizes, scales, anchor and parent must be set before the chain
 * runs; later changes do not move the node.
 */
#include "framework/ui/util/Align.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace zorvan {
namespace {

engine::Size visibleSize() {
    return engine::Director::shared()->getVisibleSize();
}

// A node that ignores its anchor for positioning is placed by its lower left corner, which is the
// same as an anchor of (0, 0).
engine::Vec2 effectiveAnchor(const engine::Node* node) {
    return node->isIgnoreAnchorPointForPosition() ? engine::Vec2::ZERO : node->getAnchorPoint();
}

engine::Size scaledSize(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}

}  // namespace

// The visible size steps in only when both dimensions are zero: a parent of 0 by 200 keeps its
// width of 0, so centerX then gives just dx.
engine::Size Align::parentContentSize() const {
    const engine::Node* parent = m_node->getParent();
    if (!parent)
        return visibleSize();
    engine::Size size = parent->getContentSize();
    if (size.width == 0.0f && size.height == 0.0f)
        return visibleSize();
    return size;
}

// Here each dimension falls back on its own: a parent of 0 by 200 at scale 1 gives the visible
// width and a height of 200.
engine::Size Align::getParentSize() const {
    const engine::Node* parent = m_node->getParent();
    engine::Size visible = visibleSize();
    if (!parent)
        return visible;
    engine::Size size = scaledSize(parent);
    if (size.width == 0.0f)
        size.width = visible.width;
    if (size.height == 0.0f)
        size.height = visible.height;
    return size;
}

Align& Align::centerX(float dx) {
    m_node->setPositionX(parentContentSize().width / 2 + dx);
    return *this;
}

Align& Align::centerY(float dy) {
    m_node->setPositionY(parentContentSize().height / 2 + dy);
    return *this;
}

Align& Align::centerBottom(float y) {
    m_node->setPosition(parentContentSize().width / 2, y);
    return *this;
}

Align& Align::right(float dx) {
    m_node->setPositionX(getParentSize().width - dx);
    return *this;
}

Align& Align::rightBottom(float dx, float dy) {
    m_node->setPosition(getParentSize().width - dx, dy);
    return *this;
}

Align& Align::leftTop(float dx, float dy) {
    m_node->setPosition(dx, getParentSize().height - dy);
    return *this;
}

Align& Align::rightTop(float dx, float dy) {
    engine::Size parent = getParentSize();
    m_node->setPosition(parent.width - dx, parent.height - dy);
    return *this;
}

Align& Align::centerTop(float dy) {
    engine::Size parent = getParentSize();
    m_node->setPosition(parent.width / 2, parent.height - dy);
    return *this;
}

Align& Align::leftMargin(float m) {
    // The position refers to the anchor, so the part of the node left of it is added. With width
    // 100, scale 0.5, anchor 0.5 and m 10, x is 10 + 50 * 0.5 = 35 and the left edge lies at 10.
    m_node->setPositionX(m + scaledSize(m_node).width * m_node->getAnchorPoint().x);
    return *this;
}

Align& Align::bottomMargin(float m) {
    m_node->setPositionY(m + scaledSize(m_node).height * m_node->getAnchorPoint().y);
    return *this;
}

Align& Align::rightMargin(float m) {
    float ax = m_node->getAnchorPoint().x;
    // 1 - ax is the share of the width right of the anchor. In a parent 400 wide, a node of scaled
    // width 50 with anchor 0.5 and m 10 gets x = 400 - 10 - 25 = 365, which puts its right edge at
    // 390.
    m_node->setPositionX(getParentSize().width - m - scaledSize(m_node).width * (1 - ax));
    return *this;
}

Align& Align::topMargin(float m) {
    float ay = effectiveAnchor(m_node).y;
    // With an effective anchor of 0 the whole scaled height is subtracted, because the position is
    // then the node's bottom edge.
    m_node->setPositionY(getParentSize().height - m - scaledSize(m_node).height * (1 - ay));
    return *this;
}

// Uses the positions of both nodes as they are, so they must share a parent or coordinate space.
// Take other at (100, 200), size 80 by 40, and this node 50 by 20, both with anchor 0.5: left is
// 60 and bottom 180. With dx 5 and dy 10 the node goes to (60 + 25 + 5, 180 - 10 - 10) = (90,
// 160), its top edge at 170.
Align& Align::belowLeft(const engine::Node* other, float dx, float dy) {
    engine::Vec2 anchor = effectiveAnchor(m_node);
    const engine::Size& size = m_node->getContentSize();
    float left = 0.0f;
    float bottom = 0.0f;
    if (other) {
        engine::Vec2 otherAnchor = effectiveAnchor(other);
        const engine::Size& otherSize = other->getContentSize();
        left = other->getPositionX() - otherSize.width * otherAnchor.x;
        bottom = other->getPositionY() - otherSize.height * otherAnchor.y;
    }
    m_node->setPosition(left + size.width * anchor.x + dx, bottom - size.height * (1 - anchor.y) - dy);
    return *this;
}

}  // namespace zorvan
