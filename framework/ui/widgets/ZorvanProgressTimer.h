#pragma once

#include "engine/render/ProgressTimer.h"

namespace zorvan {

/// The engine's progress timer made to fade with its parent: its sprite, which is not a child, shows the
/// timer's displayed opacity.
class ZorvanProgressTimer : public engine::ProgressTimer {
public:
    /// Returns an autoreleased timer around the sprite, or nullptr when the sprite is null.
    static ZorvanProgressTimer* create(engine::Sprite* sprite);

    ZorvanProgressTimer() = default;
    /// For `zorvan::make`; false when the sprite is null.
    bool init(engine::Sprite* sprite) { return initWithSprite(sprite); }

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;

protected:
    bool initWithSprite(engine::Sprite* sprite) override;
};

}  // namespace zorvan
