/*
 * Fills a rectangle with one colour, or with a gradient between two, by queuing one quad command
 * per draw. The create functions without a size take the Director's visible size at the moment of
 * creation, and nothing here follows later changes to it. A gradient is set up through
 * initWithColor() with white and then adds its own end colours, so the node's colour and opacity
 * act as a tint on it.
 */
#include "engine/render/LayerColor.h"

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::shared()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    const Size size = Director::shared()->getVisibleSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
    // The RGBA value is split between node colour and node opacity and stored nowhere else here,
    // so later setColor() and setOpacity() calls change what draw() fills with.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Quad;
    command.node = this;
    command.transform = transform;
    command.rect = Rect(Vec2::ZERO, getContentSize());
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    command.globalZOrder = getGlobalZOrder();
    renderer.addCommand(command);
}

LayerGradient* LayerGradient::create() {
    return create(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.0f, -1.0f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    auto* layer = new LayerGradient();
    return finishCreate(layer, layer->initWithColors(start, end, direction));
}

bool LayerGradient::initWithColors(const Color4B& start, const Color4B& end, const Vec2& direction) {
    const Size size = Director::shared()->getVisibleSize();
    // The node colour stays white: it tints both ends, as setColor does on any node.
    if (!initWithColor(Color4B(255, 255, 255, 255), size.width, size.height))
        return false;
    m_startColor = Color3B(start.r, start.g, start.b);
    m_endColor = Color3B(end.r, end.g, end.b);
    // Each end keeps its own alpha apart from the node opacity, which starts at 255; fading the
    // node then scales both ends alike.
    m_startOpacity = start.a;
    m_endOpacity = end.a;
    m_direction = direction;
    return true;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    const unsigned shown = getDisplayedOpacity();
    const Color3B& tint = getDisplayedColor();
    // Scales one end by the node's displayed colour and opacity: an end alpha of 200 under a
    // displayed opacity of 128 gives 200 * 128 / 255 = 100 in integer arithmetic. White at full
    // opacity leaves the end unchanged.
    auto mix = [&](const Color3B& c, std::uint8_t opacity) {
        return Color4B(static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
                       static_cast<std::uint8_t>(c.b * tint.b / 255), static_cast<std::uint8_t>(opacity * shown / 255));
    };
    DrawCommand command;
    command.kind = DrawCommand::Kind::GradientQuad;
    command.node = this;
    command.transform = transform;
    command.rect = Rect(Vec2::ZERO, getContentSize());
    command.color = mix(m_startColor, m_startOpacity);
    command.endColor = mix(m_endColor, m_endOpacity);
    command.direction = m_direction;
    command.globalZOrder = getGlobalZOrder();
    renderer.addCommand(command);
}

}  // namespace engine
