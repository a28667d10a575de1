/*
 * Creates frames that tie a texture to a rectangle and its trim data, refusing a null texture.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Treats the rectangle as an untrimmed picture: zero offset, original size equal to its own.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    return finishCreate(frame);
}

// The copy shares the texture, but its offset can be changed separately.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(m_texture.get(), m_rect, m_rotated, m_offset, m_originalSize);
}

}  // namespace engine
