#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// A picture of the board and its overlays: the cached frame of that name, else the file. When neither
/// exists the picture is left out: nullptr and one "[Board]" log line naming it, so callers skip the
/// decoration instead of using a null node. Autoreleased; the caller adds it.
[[nodiscard]] engine::Sprite* makeBoardPicture(const std::string& name);

/// The centre of the node's content in world space; a node of zero size stands for the visible screen,
/// as the framework's alignment does.
[[nodiscard]] engine::Vec2 worldCenterOf(const engine::Node* node);
