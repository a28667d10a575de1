#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <string>

namespace engine {

class NineSliceSprite;
class Sprite;
class SpriteBatchNode;

// The game names its pictures one way everywhere: a frame of the sprite-frame cache when one has the name,
// else the picture file of that name. Each maker returns an autoreleased node (the caller does not own it),
// or nullptr (with the engine's log line when a file is missing) for an empty name or when neither exists.

[[nodiscard]] Sprite* createSpriteFromFrameOrFile(const std::string& name);
[[nodiscard]] NineSliceSprite* createNineSliceFromFrameOrFile(const std::string& name, const Rect& capInsets);
/// A batch over the texture of the named frame (else of the file), for sprites made of that picture.
[[nodiscard]] SpriteBatchNode* createBatchFromFrameOrFile(const std::string& name, std::size_t capacity);
/// Shows the named frame (else file) on an existing sprite; the picture stays when neither exists.
void showFrameOrFile(Sprite* sprite, const std::string& name);

}  // namespace engine
