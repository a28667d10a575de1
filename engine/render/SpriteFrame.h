#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// A rectangle of a texture, in points, with the untrimmed ("original") size of the picture it was
/// cut from and the offset of its centre from the original's centre. Holds its texture.
class SpriteFrame : public Ref {
public:
    /// Returns an autoreleased frame, or nullptr when the texture is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }
    [[nodiscard]] bool isRotated() const { return m_rotated; }
    [[nodiscard]] const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    [[nodiscard]] const Size& getOriginalSize() const { return m_originalSize; }

    [[nodiscard]] SpriteFrame* clone() const;

protected:
    SpriteFrame() = default;

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
