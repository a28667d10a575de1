#include "engine/render/ProgressTimer.h"

#include "engine/scene/Renderer.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    return finishCreate(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

Rect ProgressTimer::getBarRect() const {
    const Size size = getContentSize();
    const float alpha = m_percentage / 100.0f;
    // Along an axis with change rate r the shown part is 1 - r * (1 - alpha) of the side, placed so the
    // midpoint stays fixed.
    const float shownX = (1.0f - m_barChangeRate.x) + m_barChangeRate.x * alpha;
    const float shownY = (1.0f - m_barChangeRate.y) + m_barChangeRate.y * alpha;
    const float w = size.width * shownX;
    const float h = size.height * shownY;
    return Rect(m_midpoint.x * (size.width - w), m_midpoint.y * (size.height - h), w, h);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    if (!m_sprite || !m_sprite->getTexture() || m_percentage <= 0.0f)
        return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Quad;
    command.node = this;
    command.texture = m_sprite->getTexture();
    command.transform = transform;
    command.textureRect = m_sprite->getTextureRect();
    if (m_type == Type::Bar) {
        command.rect = getBarRect();
        const Size size = getContentSize();
        const Rect& tex = m_sprite->getTextureRect();
        // The texture part matching the shown part (texture y runs down from the top).
        const float fx = size.width > 0.0f ? tex.size.width / size.width : 0.0f;
        const float fy = size.height > 0.0f ? tex.size.height / size.height : 0.0f;
        command.textureRect =
            Rect(tex.origin.x + command.rect.origin.x * fx, tex.origin.y + (size.height - command.rect.getMaxY()) * fy,
                 command.rect.size.width * fx, command.rect.size.height * fy);
    } else {
        command.rect = Rect(Vec2::ZERO, getContentSize());  // the renderer sweeps by the percentage
    }
    // The sprite is not a child, so nothing cascades into it: it shows its own colour and opacity, and
    // whoever fades the timer passes the opacity on to the sprite.
    command.color = Color4B(m_sprite->getDisplayedColor(), m_sprite->getDisplayedOpacity());
    command.globalZOrder = getGlobalZOrder();
    renderer.addCommand(command);
}

// ---------------------------------------------------------------- actions

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration);
    action->m_to = percentage;
    return finishCreate(action);
}

ProgressTo* ProgressTo::clone() const {
    return create(m_duration, m_to);
}

ProgressTo* ProgressTo::reverse() const {
    // The start value is only known once running; a reverse goes back to empty.
    return create(m_duration, 0.0f);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    m_from = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->m_from = fromPercentage;
    action->m_to = toPercentage;
    return finishCreate(action);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(m_duration, m_from, m_to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(m_duration, m_to, m_from);
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * t);
}

}  // namespace engine
