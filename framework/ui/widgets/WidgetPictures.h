#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class NineSliceSprite;
class Sprite;
}  // namespace engine

namespace zorvan {

// The widgets name their pictures the same way: a frame of the sprite-frame cache when one has the name,
// else the picture file of that name. Each returns an autoreleased node (the caller does not own it), or
// nullptr with the engine's log line when neither exists.

[[nodiscard]] engine::Sprite* makeFrameOrFileSprite(const std::string& name);
[[nodiscard]] engine::NineSliceSprite* makeFrameOrFileNineSlice(const std::string& name, const engine::Rect& capInsets);
/// Shows the named frame (else file) on an existing sprite; the picture stays when neither exists.
void showFrameOrFile(engine::Sprite* sprite, const std::string& name);

}  // namespace zorvan
