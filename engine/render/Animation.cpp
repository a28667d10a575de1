/*
 * Builds the frame list, delay and loop count that Animate reads during playback. The list
 * factories start from create, append frames in the given order, then go through the setters, so a
 * negative delay or zero loops is corrected there.
 */
#include "engine/render/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    return finishCreate(animation);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                 unsigned loops) {
    Animation* animation = create();
    // The result is ignored, so a name that is not cached only shortens the list: of 3 names with
    // one absent, at 0.1 s each, a pass lasts 0.2 s.
    for (const std::string& name : names) animation->addSpriteFrameWithName(name);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    ENGINE_CHECK(frame, "Animation", "sprite frame is null");
    m_frames.pushBack(frame);
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared()->getSpriteFrameByName(name);
    if (!frame) {
        log("[Animation] frame %s is not cached; skipped", name.c_str());
        return false;
    }
    m_frames.pushBack(frame);
    return true;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    copy->m_frames = m_frames;
    // Plain copies are enough here, since the setters have already put the delay and loops in
    // range.
    copy->m_delayPerUnit = m_delayPerUnit;
    copy->m_loops = m_loops;
    copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return copy;
}

}  // namespace engine
