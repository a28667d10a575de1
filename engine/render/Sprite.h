#pragma once

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

/// A picture node: a texture rectangle drawn over its content size. Anchor (0.5, 0.5). The content
/// size starts as the frame's original size or the texture rectangle's size; setting it stretches
/// the quad. Holds one reference to its texture while it shows it.
class Sprite : public Node {
public:
    /// Each returns an autoreleased sprite, or nullptr (with a log line) when the picture is missing.
    /// An empty sprite: no picture, size zero.
    static Sprite* create();
    /// From a picture file (asset name or absolute path).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// From a cached frame; nullptr when the cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    /// Shows a cached frame; false (picture unchanged, logged) when there is none of that name.
    virtual bool setSpriteFrame(const std::string& name);
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// A frame of what the sprite shows now, or nullptr without a texture. Autoreleased.
    [[nodiscard]] SpriteFrame* getSpriteFrame() const;
    [[nodiscard]] bool isFrameDisplayed(SpriteFrame* frame) const;

    /// Shows the whole texture (nullptr: nothing); the content size becomes the texture's.
    virtual void setTexture(Texture2D* texture);
    /// Loads and shows a picture file; the picture is unchanged when it is missing.
    void setTexture(const std::string& file);
    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    /// Sets the texture rectangle (points); the content size becomes its size and the offset resets.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    [[nodiscard]] const Rect& getTextureRect() const { return m_rect; }
    [[nodiscard]] bool isTextureRectRotated() const { return m_rectRotated; }
    /// Where the trimmed picture sits inside the untrimmed box, in points at the natural size.
    [[nodiscard]] const Vec2& getOffsetPosition() const { return m_offsetPosition; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

    /// The quad in node space: the trimmed picture placed in the (possibly stretched) content box.
    [[nodiscard]] Rect getQuadRect() const;

protected:
    Sprite();
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

private:
    void setTextureInternal(Texture2D* texture);

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rectRotated = false;
    Size m_untrimmedSize;  // the natural content size
    Vec2 m_unflippedOffset;
    Vec2 m_offsetPosition;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

}  // namespace engine
