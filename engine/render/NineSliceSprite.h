#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <array>
#include <string>

namespace engine {

/// A picture cut into nine parts by cap insets: the corners keep their size, the edges stretch along
/// one side and the middle along both when the preferred (content) size changes.
/// Cap insets (x, y, w, h) are the middle rectangle in the picture, measured from its top-left;
/// zero insets take the middle third.
class NineSliceSprite : public Node {
public:
    /// Each returns an autoreleased node, or nullptr (logged) when the picture is missing.
    /// An empty one, with no picture: draws nothing, keeps the size it is given.
    static NineSliceSprite* create();
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static NineSliceSprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    /// Frame-plus-insets initialisation for subclasses; false when no frame has that name.
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    virtual bool initWithFile(const std::string& file, const Rect& capInsets);

    /// Replaces the picture, keeping the current insets and size; false (unchanged) when missing.
    bool setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    bool setSpriteFrameName(const std::string& name, const Rect& capInsets);
    bool setFile(const std::string& file, const Rect& capInsets);
    [[nodiscard]] SpriteFrame* getSpriteFrame() const { return m_frame.get(); }

    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    [[nodiscard]] const Rect& getCapInsets() const { return m_capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    [[nodiscard]] const Size& getPreferredSize() const { return getContentSize(); }
    /// The picture's own size.
    [[nodiscard]] Size getOriginalSize() const;

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }

    /// The nine parts: quads in node space and their rectangles in the texture, row by row from the top.
    struct Slice {
        Rect quad;
        Rect textureRect;
    };
    [[nodiscard]] std::array<Slice, 9> computeSlices() const;

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    NineSliceSprite() = default;
    bool init() override;

private:
    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

}  // namespace engine
