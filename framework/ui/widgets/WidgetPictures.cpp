#include "framework/ui/widgets/WidgetPictures.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace zorvan {

engine::Sprite* makeFrameOrFileSprite(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (engine::SpriteFrameCache::shared()->hasSpriteFrame(name))
        return engine::Sprite::createWithSpriteFrameName(name);
    return engine::Sprite::create(name);
}

engine::NineSliceSprite* makeFrameOrFileNineSlice(const std::string& name, const engine::Rect& capInsets) {
    if (name.empty())
        return nullptr;
    if (engine::SpriteFrameCache::shared()->hasSpriteFrame(name))
        return engine::NineSliceSprite::createWithSpriteFrameName(name, capInsets);
    return engine::NineSliceSprite::create(name, capInsets);
}

void showFrameOrFile(engine::Sprite* sprite, const std::string& name) {
    if (!sprite || name.empty())
        return;
    if (engine::SpriteFrameCache::shared()->hasSpriteFrame(name)) {
        (void)sprite->setSpriteFrame(name);
        return;
    }
    sprite->setTexture(name);
}

}  // namespace zorvan
