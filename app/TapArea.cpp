/*
 * Computes a tap rectangle in world coordinates. A node of 40 by 120 with the default minimum
 * gives 100 by 120 around its centre, as each side is widened on its own.
 */
#include "app/TapArea.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <algorithm>

engine::Rect tapAreaOf(const engine::Node* node, const engine::Size& minSize) {
    const engine::Size size = node->getContentSize();
    const bool sized = size.width > 0.0f || size.height > 0.0f;
    const engine::Size half = (sized ? size : engine::Director::shared()->getVisibleSize()) * 0.5f;
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(half.width, half.height));
    const float width = std::max(size.width, minSize.width);
    const float height = std::max(size.height, minSize.height);
    return {centre.x - width / 2.0f, centre.y - height / 2.0f, width, height};
}
