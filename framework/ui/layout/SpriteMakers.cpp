#include "framework/ui/layout/SpriteMakers.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace zorvan {

namespace {

template <class T>
T* attach(engine::Node* parent, T* node) {
    if (parent && node)
        parent->addChild(node);
    return node;
}

}  // namespace

engine::Sprite* makeSprite(engine::Node* parent, const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->getSpriteFrameByName(name);
    if (frame)
        return attach(parent, engine::Sprite::createWithSpriteFrame(frame));
    if (name.empty())
        return nullptr;
    return attach(parent, engine::Sprite::create(name));
}

engine::NineSliceSprite* makeScale9Sprite(engine::Node* parent, const std::string& name,
                                          const engine::Rect& capInsets) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->getSpriteFrameByName(name);
    if (frame)
        return attach(parent, engine::NineSliceSprite::createWithSpriteFrame(frame, capInsets));
    if (name.empty())
        return nullptr;
    return attach(parent, engine::NineSliceSprite::create(name, capInsets));
}

}  // namespace zorvan
