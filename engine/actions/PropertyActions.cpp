/*
 * Interval actions that animate one property of a node: scale, rotation, opacity, colour or
 * content size, plus a delay that changes nothing. The create() functions allocate the action and
 * hand it to finishCreate() with the result of its init. startWithTarget() must run before
 * update(), because it captures the start value that update() works from. update(t) sets a value
 * computed from that start, so a change made to the same property from outside is overwritten by
 * the next update. Clones are rebuilt from the creation arguments and carry no captured start.
 */
#include "engine/actions/PropertyActions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Exact at both ends: lerp(a, b, 1) is b, not a + (b - a).
float lerp(float a, float b, float t) {
    // t is not clamped, so an easing that passes 1 goes beyond b: lerp(0, 10, 1.2) is 12.
    return a * (1.0f - t) + b * t;
}

/// Rounded and clamped: easings that overshoot must not wrap an 8-bit channel.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    const float value = lerp(static_cast<float>(a), static_cast<float>(b), t);
    // The clamp comes before the narrowing cast: from 200 to 255 at t = 1.2 the value is 266,
    // which would become 10 as a byte but is held at 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

// ---------------------------------------------------------------- ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    return finishCreate(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endScaleX = scaleX;
    m_endScaleY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), m_endScaleX, m_endScaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (m_target)
        m_target->setScale(lerp(m_startScaleX, m_endScaleX, t), lerp(m_startScaleY, m_endScaleY, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    // On failure the factors are not written. On success the end scales hold the raw factors only
    // until startWithTarget() replaces them.
    if (!finishCreate(action, action->ScaleTo::initWithDuration(duration, factorX, factorY)))
        return nullptr;
    action->m_factorX = factorX;
    action->m_factorY = factorY;
    return action;
}

// Copies the factors and not the end scales, which depend on the target once the action has
// started.
ScaleBy* ScaleBy::clone() const {
    return create(getDuration(), m_factorX, m_factorY);
}

ScaleBy* ScaleBy::reverse() const {
    // A zero on either axis makes the whole reverse a clone, the other axis included; otherwise a
    // factor of 4 reverses to 0.25.
    if (m_factorX == 0.0f || m_factorY == 0.0f)
        return clone();
    return create(getDuration(), 1.0f / m_factorX, 1.0f / m_factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Derived anew at each start, so repeats compound: factor 2 takes a scale of 1.5 to 3, and the
    // next run goes from 3 to 6. The base call must come first because it captures the start
    // scales; the inherited update() then blends between the two.
    m_endScaleX = m_startScaleX * m_factorX;
    m_endScaleY = m_startScaleY * m_factorY;
}

// ---------------------------------------------------------------- RotateBy, RotateTo

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    return finishCreate(action, action->initWithDuration(duration, deltaAngle));
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_deltaAngle = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), m_deltaAngle);
}

RotateBy* RotateBy::reverse() const {
    return create(getDuration(), -m_deltaAngle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startAngle = target->getRotation();
}

// The angle is not wrapped, so a delta of 720 makes two full turns.
void RotateBy::update(float t) {
    if (m_target)
        m_target->setRotation(m_startAngle + m_deltaAngle * t);
}

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    return finishCreate(action, action->initWithDuration(duration, angle));
}

bool RotateTo::initWithDuration(float duration, float angle) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endAngle = angle;
    return true;
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), m_endAngle);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The short way round: bring the start within a turn, then the difference within half a turn.
    m_startAngle = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which the checks below turn into 20, so the path runs
    // from 350 towards 370. fmod keeps the sign of its first argument, hence a check on each side.
    // A difference of exactly 180 or -180 is left alone and keeps its direction.
    m_deltaAngle = std::fmod(m_endAngle - m_startAngle, 360.0f);
    if (m_deltaAngle > 180.0f)
        m_deltaAngle -= 360.0f;
    if (m_deltaAngle < -180.0f)
        m_deltaAngle += 360.0f;
}

void RotateTo::update(float t) {
    if (!m_target)
        return;
    // The path ends on a value equal to the end angle modulo 360; land on the angle asked for.
    m_target->setRotation(t == 1.0f ? m_endAngle : m_startAngle + m_deltaAngle * t);
}

// ---------------------------------------------------------------- FadeTo, FadeIn, FadeOut

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo();
    return finishCreate(action, action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, std::uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), m_endOpacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target)
        m_target->setOpacity(lerpByte(m_startOpacity, m_endOpacity, t));
}

// Fades from whatever opacity the target has at the start, not from 0.
FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    return finishCreate(action, action->FadeTo::initWithDuration(duration, 255));
}

// Keeps the copy a FadeIn, so that its reverse() is still a fade to 0; a plain FadeTo would
// reverse to a clone of itself.
FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

// Goes to 0, not back to the opacity the target had before the fade in.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    return finishCreate(action, action->FadeTo::initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

// ---------------------------------------------------------------- TintTo

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    return finishCreate(action, action->initWithDuration(duration, color));
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endColor = color;
    return true;
}

TintTo* TintTo::clone() const {
    return create(getDuration(), m_endColor);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startColor = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target)
        return;
    // Each channel is rounded and clamped on its own, so an overshoot can saturate one while the
    // others still move.
    m_target->setColor(Color3B(lerpByte(m_startColor.r, m_endColor.r, t), lerpByte(m_startColor.g, m_endColor.g, t),
                               lerpByte(m_startColor.b, m_endColor.b, t)));
}

// ---------------------------------------------------------------- ResizeTo

ResizeTo* ResizeTo::create(float duration, const Size& size) {
    auto* action = new ResizeTo();
    return finishCreate(action, action->initWithDuration(duration, size));
}

bool ResizeTo::initWithDuration(float duration, const Size& size) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_endSize = size;
    return true;
}

ResizeTo* ResizeTo::clone() const {
    return create(getDuration(), m_endSize);
}

void ResizeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startSize = target->getContentSize();
}

void ResizeTo::update(float t) {
    if (!m_target)
        return;
    // Sizes are neither rounded nor clamped: from 100 to 110 at t = 1.2 the width is 112.
    m_target->setContentSize(
        Size(lerp(m_startSize.width, m_endSize.width, t), lerp(m_startSize.height, m_endSize.height, t)));
}

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    return finishCreate(action, action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

// Leaves the target alone; a delay consists only of the duration held by the base class.
void DelayTime::update(float /*t*/) {}

}  // namespace engine
