/*
 * Makes or updates picture nodes from a single name, asking the shared sprite-frame cache first
 * and falling back to loading a file. Because the cache is asked on each call, the same name can
 * give a file at one time and a frame once its sheet is loaded.
 */
#include "engine/render/FrameOrFile.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Sprite* createSpriteFromFrameOrFile(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (SpriteFrameCache::shared()->hasSpriteFrame(name))
        return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}

NineSliceSprite* createNineSliceFromFrameOrFile(const std::string& name, const Rect& capInsets) {
    if (name.empty())
        return nullptr;
    if (SpriteFrameCache::shared()->hasSpriteFrame(name))
        return NineSliceSprite::createWithSpriteFrameName(name, capInsets);
    return NineSliceSprite::create(name, capInsets);
}

SpriteBatchNode* createBatchFromFrameOrFile(const std::string& name, std::size_t capacity) {
    if (name.empty())
        return nullptr;
    // The batch gets the whole texture the frame lies in, not just the frame's own area.
    if (SpriteFrame* frame = SpriteFrameCache::shared()->getSpriteFrameByName(name))
        return SpriteBatchNode::createWithTexture(frame->getTexture(), capacity);
    return SpriteBatchNode::create(name, capacity);
}

void showFrameOrFile(Sprite* sprite, const std::string& name) {
    if (!sprite || name.empty())
        return;
    if (SpriteFrameCache::shared()->hasSpriteFrame(name)) {
        (void)sprite->setSpriteFrame(name);
        // Without this return the frame's name would also be loaded as a file.
        return;
    }
    sprite->setTexture(name);
}

}  // namespace engine
