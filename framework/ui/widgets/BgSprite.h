#pragma once

#include "engine/render/Sprite.h"

#include <string>

namespace zorvan {

/// A full-screen background: the picture, cropped to the visible size when oversized (BgImage) and cached
/// under its full path, scaled uniformly to cover the visible area.
class BgSprite : public engine::Sprite {
public:
    /// Returns an autoreleased sprite, or nullptr when the picture cannot be loaded (".astc" pictures go
    /// to the texture cache uncropped, which refuses them). A texture already cached under the full path is
    /// reused without decoding.
    static BgSprite* create(const std::string& path);

protected:
    BgSprite() = default;
};

}  // namespace zorvan
