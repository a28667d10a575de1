#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A filled rectangle. Defaults to the full visible size; positioned by its lower-left corner (the
/// anchor is ignored for positioning). Cascading opacity stays off unless turned on.
class LayerColor : public Node {
public:
    /// Each returns an autoreleased layer. Transparent black by default.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    LayerColor() = default;
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
};

/// A rectangle shaded from a start colour to an end colour along a direction; the default direction
/// (0, -1) puts the start colour at the top.
class LayerGradient : public LayerColor {
public:
    /// Each returns an autoreleased layer.
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);

    void setStartColor(const Color3B& color) { m_startColor = color; }
    void setEndColor(const Color3B& color) { m_endColor = color; }
    void setStartOpacity(std::uint8_t opacity) { m_startOpacity = opacity; }
    void setEndOpacity(std::uint8_t opacity) { m_endOpacity = opacity; }
    void setVector(const Vec2& direction) { m_direction = direction; }
    [[nodiscard]] const Color3B& getStartColor() const { return m_startColor; }
    [[nodiscard]] const Color3B& getEndColor() const { return m_endColor; }
    [[nodiscard]] std::uint8_t getStartOpacity() const { return m_startOpacity; }
    [[nodiscard]] std::uint8_t getEndOpacity() const { return m_endOpacity; }
    [[nodiscard]] const Vec2& getVector() const { return m_direction; }

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    LayerGradient() = default;
    bool initWithColors(const Color4B& start, const Color4B& end, const Vec2& direction);

private:
    Color3B m_startColor = Color3B::BLACK;
    Color3B m_endColor = Color3B::BLACK;
    std::uint8_t m_startOpacity = 255;
    std::uint8_t m_endOpacity = 255;
    Vec2 m_direction{0.0f, -1.0f};
};

}  // namespace engine
