#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class NineSliceSprite;
class Node;
class Sprite;
}  // namespace engine

namespace zorvan {

// A picture name is a sprite frame when the frame cache holds one of that name (the game's sprite
// sheets), else a picture file. Both return an autoreleased node (the caller does not own it), added to
// the parent when one is given, or nullptr when neither exists.

/// A sprite of the picture.
engine::Sprite* makeSprite(engine::Node* parent, const std::string& name);
/// A nine-slice sprite of the picture with the cap insets (x, y, w, h from the picture's top-left).
engine::NineSliceSprite* makeScale9Sprite(engine::Node* parent, const std::string& name, const engine::Rect& capInsets);

}  // namespace zorvan
