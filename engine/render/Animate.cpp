/*
 * Maps the progress of an interval action to a frame index and shows that frame on the target
 * sprite. create derives the duration from the animation, startWithTarget resets the index and may
 * save the sprite's current frame, update swaps frames as progress moves on, and stop puts the
 * saved frame back.
 */
#include "engine/render/Animate.h"

#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation)
        return nullptr;
    auto* action = new Animate();
    action->m_animation = animation;
    // The duration is fixed here: 4 frames at 0.1 s with 2 loops give 0.8 s, and later changes to
    // the animation's delay do not alter it.
    action->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    return finishCreate(action);
}

Animate* Animate::clone() const {
    return create(m_animation->clone());
}

Animate* Animate::reverse() const {
    Animation* reversed = m_animation->clone();
    std::vector<SpriteFrame*> frames(m_animation->getFrames().begin(), m_animation->getFrames().end());
    std::reverse(frames.begin(), frames.end());
    Animation* animation = Animation::createWithSpriteFrames(frames, reversed->getDelayPerUnit(), reversed->getLoops());
    animation->setRestoreOriginalFrame(reversed->getRestoreOriginalFrame());
    return create(animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No real index equals -1, so the first update sets a frame even when that is frame 0.
    m_currentFrame = -1;
    m_originalFrame = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && m_animation->getRestoreOriginalFrame())
        m_originalFrame = sprite->getSpriteFrame();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const std::size_t count = m_animation->getFrames().size();
    if (!sprite || count == 0)
        return;
    const float loops = static_cast<float>(m_animation->getLoops());
    // Position within the current loop, in frames; the small bias keeps a step that lands exactly on a
    // frame boundary from showing the previous frame through rounding.
    const float frames = std::clamp(t, 0.0f, 1.0f) * loops * static_cast<float>(count);
    // With 4 frames and 2 loops, t = 0.625 gives 5.0, and 5 % 4 shows frame 1. The end is a case
    // of its own because 8 % 4 would wrap to frame 0 instead of resting on the last one.
    std::size_t index = t >= 1.0f ? count - 1 : static_cast<std::size_t>(std::floor(frames + 1e-4f)) % count;
    index = std::min(index, count - 1);
    if (static_cast<int>(index) == m_currentFrame)
        return;
    m_currentFrame = static_cast<int>(index);
    sprite->setSpriteFrame(m_animation->getFrames().at(index));
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(m_target); sprite && m_originalFrame)
        sprite->setSpriteFrame(m_originalFrame.get());
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
