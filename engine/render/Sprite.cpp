/*
 * Builds picture nodes and turns their state into quad draw commands. The factories allocate a
 * sprite and run an init method, and the init methods go through initWithTexture. That method,
 * setTexture and setSpriteFrame share one order: texture first, then m_unflippedOffset, then the
 * three-argument setTextureRect. The order matters because the last step derives the offset
 * position and the content size from the offset stored before it. draw reads the result through
 * getQuadRect, which also applies any stretch of the content size.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

Sprite::Sprite() = default;

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithFile(file, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Tested before the texture's content size is read to build a rectangle over the whole
    // picture.
    if (!texture) {
        log("[Sprite] null texture");
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // initWithTexture accepts a null texture, because init uses one for an empty sprite, so a
    // missing texture has to be turned away here.
    if (!texture) {
        log("[Sprite] null texture");
        return nullptr;
    }
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared()->getSpriteFrameByName(name);
    if (!frame) {
        log("[Sprite] no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTextureInternal(texture);
    m_unflippedOffset = Vec2::ZERO;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) {
        log("[Sprite] picture not loaded: %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) {
        log("[Sprite] picture not loaded: %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("[Sprite] null sprite frame");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated()))
        return false;
    // initWithTexture treated the frame as untrimmed, with a zero offset and the rectangle's own
    // size. This second pass puts in the frame's offset and original size.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared()->getSpriteFrameByName(name);
    if (!frame) {
        log("[Sprite] no sprite frame named %s", name.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// Copies the frame's values and holds its texture but keeps no pointer to the frame, so a later
// setOffset on the frame does not move this sprite.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    ENGINE_CHECK(frame, "Sprite", "sprite frame is null");
    setTextureInternal(frame->getTexture());
    m_unflippedOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Builds a new frame on each call; to test what is shown, use isFrameDisplayed rather than
// comparing pointers.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!m_texture)
        return nullptr;
    return SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rectRotated, m_unflippedOffset, m_untrimmedSize);
}

// Frames that differ only in offset, rotation or original size count as the same here.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect;
}

void Sprite::setTextureInternal(Texture2D* texture) {
    m_texture = texture;
}

void Sprite::setTexture(Texture2D* texture) {
    setTextureInternal(texture);
    m_unflippedOffset = Vec2::ZERO;
    // A null texture gives a zero rectangle, which also takes the content size to zero.
    const Rect rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) {
        log("[Sprite] picture not loaded: %s", file.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) {
    m_unflippedOffset = Vec2::ZERO;
    setTextureRect(rect, false, rect.size);
}

// A 60x40 rectangle from a 100x80 picture with offset (5, -10) gets the offset position (5 + 20,
// -10 + 20) = (25, 10), its lower left corner in the untrimmed box. Width and height are used
// unswapped even when rotated is true, so the rectangle must carry the upright size.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    m_untrimmedSize = untrimmedSize;
    // The offset is from the untrimmed centre to the trimmed centre; y points up.
    m_offsetPosition = Vec2(m_unflippedOffset.x + (untrimmedSize.width - rect.size.width) * 0.5f,
                            m_unflippedOffset.y + (untrimmedSize.height - rect.size.height) * 0.5f);
    // Ends any earlier stretch: content and untrimmed size are equal again, so getQuadRect scales
    // by 1.
    Node::setContentSize(untrimmedSize);
}

// Scales each axis by content size over untrimmed size. With offset position (25, 10), a 60x40
// rectangle, untrimmed size 100x80 and content size 200x80, sx is 2 and sy is 1, giving the quad
// (50, 10, 120, 40).
Rect Sprite::getQuadRect() const {
    const Size& content = getContentSize();
    const float sx = m_untrimmedSize.width > 0.0f ? content.width / m_untrimmedSize.width : 1.0f;
    const float sy = m_untrimmedSize.height > 0.0f ? content.height / m_untrimmedSize.height : 1.0f;
    // With no natural size on an axis there is no ratio to apply, so the quad fills the content
    // box.
    if (m_untrimmedSize.width <= 0.0f || m_untrimmedSize.height <= 0.0f)
        return Rect(Vec2::ZERO, content);
    return Rect(m_offsetPosition.x * sx, m_offsetPosition.y * sy, m_rect.size.width * sx, m_rect.size.height * sy);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    if (!m_texture)
        return;
    // Filled in place: sprites are most of a frame's commands.
    DrawCommand& command = renderer.addCommand();
    command.kind = DrawCommand::Kind::Quad;
    command.node = this;
    command.texture = m_texture.get();
    command.transform = transform;
    // The quad stays in node space; the transform travels beside it in the command.
    command.rect = getQuadRect();
    command.textureRect = m_rect;
    command.rotatedTexture = m_rectRotated;
    command.flippedX = m_flippedX;
    command.flippedY = m_flippedY;
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    command.globalZOrder = getGlobalZOrder();
}

}  // namespace engine
