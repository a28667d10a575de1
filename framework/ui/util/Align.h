#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace zorvan {

/// Places one node against its parent's centre and edges. Made on the stack around a node for one
/// chain of calls; the node is borrowed and must exist. Each operation returns *this so calls chain,
/// a later call overriding a coordinate an earlier one set.
///
/// The centre operations measure the parent unscaled (the visible size when it has no parent or its
/// size is zero in both dimensions); the edge operations measure it scaled (each zero dimension
/// replaced by the visible one).
class Align {
public:
    explicit Align(engine::Node* node) : m_node(node) {}

    Align& centerX(float dx = 0.0f);
    Align& centerY(float dy = 0.0f);
    /// x at the parent's centre, y as given.
    Align& centerBottom(float y = 0.0f);
    Align& right(float dx);
    Align& rightBottom(float dx, float dy);
    Align& leftTop(float dx, float dy);
    Align& rightTop(float dx, float dy);
    Align& centerTop(float dy);
    /// The node's own edges, by its scaled size and anchor, m inside the parent's edge.
    Align& leftMargin(float m);
    Align& bottomMargin(float m);
    Align& rightMargin(float m);
    Align& topMargin(float m);
    /// Left edge dx right of other's left edge, top edge dy below other's bottom edge (unscaled sizes);
    /// a null other counts as an edge at (0, 0).
    Align& belowLeft(const engine::Node* other, float dx, float dy);

    /// The parent's scaled size, each zero dimension replaced by the visible one.
    [[nodiscard]] engine::Size getParentSize() const;

private:
    [[nodiscard]] engine::Size parentContentSize() const;

    engine::Node* m_node = nullptr;  // borrowed for the chain
};

}  // namespace zorvan
