/*
 * Covers an area with a grid of one frame's sprites, all children of a single batch node on that
 * frame's texture. The grid is counted first, from the enlarged area, so the batch is created with
 * room for every tile.
 */
#include "framework/ui/widgets/RepeatSprite.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

namespace zorvan {

bool RepeatSprite::init(const std::string& frameName, const engine::Size& size) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->getSpriteFrameByName(frameName);
    if (!frame) {
        engine::log("[RepeatSprite] no sprite frame named %s", frameName.c_str());
        return false;
    }
    const engine::Size tile = frame->getOriginalSize();
    // Checked before the divisions below; written as a negation, it also turns away NaN.
    if (!(tile.width > 0.0f) || !(tile.height > 0.0f)) {
        engine::log("[RepeatSprite] sprite frame %s has no size", frameName.c_str());
        return false;
    }
    const engine::Size area(std::max(size.width, tile.width), std::max(size.height, tile.height));
    // Rounded up so that no gap remains: 250 wide with tiles of 100 gives 3 columns, the last one
    // reaching to 300.
    const auto columns = static_cast<int>(std::ceil(area.width / tile.width));
    const auto rows = static_cast<int>(std::ceil(area.height / tile.height));
    if (!initWithTexture(frame->getTexture(), static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)))
        return false;
    setContentSize(area);
    setAnchorPoint({0.5f, 0.5f});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
            // Tile centres: column 1 of width 100 sits at 150. Rows count down from the top, so in
            // a height of 250 they lie at 200, 100 and 0.
            const double x = (c + 0.5) * tile.width;
            const double y = area.height - tile.height * (r + 0.5);
            sprite->setPosition(static_cast<float>(x), static_cast<float>(y));
            addChild(sprite);
        }
    }
    return true;
}

}  // namespace zorvan
