/*
 * Creates sprites from files, textures or frames, swaps their pictures by name, and passes a
 * batch's atlas texture down the tree. The texture is handed to a LiveSprite child as it is added
 * and dropped when the sprite leaves its parent. It serves for comparison with a frame's texture
 * and does not affect which picture is shown.
 */
#include "framework/ui/widgets/LiveSprite.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

// False as well when the frame is not loaded or has no texture; nothing is loaded to find out.
bool isSpriteFrameOnTexture(const std::string& frameName, const engine::Texture2D* texture) {
    if (!texture)
        return false;
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->getSpriteFrameByName(frameName);
    return frame && frame->getTexture() && frame->getTexture()->getName() == texture->getName();
}

LiveSprite* LiveSprite::create(const std::string& file) {
    auto* sprite = new LiveSprite();
    return engine::finishCreate(sprite, sprite->initWithFile(file));
}

LiveSprite* LiveSprite::createWithTexture(engine::Texture2D* texture) {
    if (!texture)
        return nullptr;
    const engine::Rect rect(engine::Vec2::ZERO, texture->getContentSize());
    auto* sprite = new LiveSprite();
    return engine::finishCreate(sprite, sprite->initWithTexture(texture, rect, false));
}

LiveSprite* LiveSprite::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
    auto* sprite = new LiveSprite();
    return engine::finishCreate(sprite, sprite->initWithTexture(texture, rect, false));
}

LiveSprite* LiveSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame)
        return nullptr;
    auto* sprite = new LiveSprite();
    return engine::finishCreate(sprite, sprite->initWithSpriteFrame(frame));
}

bool LiveSprite::initWithFile(const std::string& file) {
    // Kept even if loading fails. Sprites made from a texture or a frame leave the name empty.
    m_fileName = file;
    return Sprite::initWithFile(file);
}

bool LiveSprite::setSpriteFrame(const std::string& name) {
    // The file test comes first, so a plain frame name does not reach the texture cache. A file
    // that exists but cannot be loaded still falls through to the frame lookup.
    if (engine::FileUtils::shared()->isFileExist(name)) {
        if (engine::Texture2D* texture = engine::TextureCache::shared()->addImage(name)) {
            setTexture(texture);  // the whole picture, offset reset
            return true;
        }
    }
    return Sprite::setSpriteFrame(name);
}

bool LiveSprite::checkSpriteFrameInBatch(const std::string& name) const {
    return isSpriteFrameOnTexture(name, m_batchTexture.get());
}

void LiveSprite::adoptBatchTexture(engine::Node* child) const {
    // Without a batch the child keeps the texture it has. The handover happens at the time of
    // adding, so a texture set on this sprite later does not reach children added before.
    if (!m_batchTexture)
        return;
    if (auto* sprite = dynamic_cast<LiveSprite*>(child))
        sprite->setBatchTexture(m_batchTexture.get());
}

void LiveSprite::addChild(engine::Node* child, int localZOrder, int tag) {
    adoptBatchTexture(child);
    Sprite::addChild(child, localZOrder, tag);
}

void LiveSprite::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    adoptBatchTexture(child);
    Sprite::addChild(child, localZOrder, name);
}

void LiveSprite::removeFromParentAndCleanup(bool cleanup) {
    // Cleared before the base call, since leaving the parent can release the last reference and
    // destroy this sprite.
    m_batchTexture = nullptr;
    Sprite::removeFromParentAndCleanup(cleanup);
}
