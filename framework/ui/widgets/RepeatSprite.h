#pragma once

#include "engine/render/SpriteBatchNode.h"

#include <string>

namespace zorvan {

/// Fills an area with copies of one sprite frame in one batch: rows from the top edge down, columns from
/// the left edge right, each tile the frame's untrimmed size. The area grows to at least one tile; the
/// last row and column may reach past it. Anchor (0.5, 0.5).
class RepeatSprite : public engine::SpriteBatchNode {
public:
    RepeatSprite() = default;
    /// False (logged) when the frame is not in the sprite-frame cache or has no size.
    bool init(const std::string& frameName, const engine::Size& size);
};

}  // namespace zorvan
