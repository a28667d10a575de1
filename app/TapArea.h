#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// Where a tap on a small node still counts: the node's content rectangle around its centre in world
/// coordinates, widened to at least `minSize`. A node without a size is centred on half the visible size.
[[nodiscard]] engine::Rect tapAreaOf(const engine::Node* node, const engine::Size& minSize = engine::Size(100, 80));
