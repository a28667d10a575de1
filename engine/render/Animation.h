#pragma once

#include "engine/base/RefContainers.h"
#include "engine/render/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

/// An ordered list of sprite frames shown for a delay each, played `loops` times by `Animate`.
class Animation : public Ref {
public:
    /// Each returns an autoreleased animation. Loops below 1 count as 1.
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.0f,
                                             unsigned loops = 1);
    /// Frames by cached name, in order; names the cache lacks are skipped with a log line.
    static Animation* createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit = 0.0f,
                                                 unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    /// Adds the cached frame of that name; false (skipped, logged) when there is none.
    bool addSpriteFrameWithName(const std::string& name);
    [[nodiscard]] const RefVector<SpriteFrame>& getFrames() const { return m_frames; }

    /// Seconds per frame; negative counts as 0.
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay > 0.0f ? delay : 0.0f; }
    [[nodiscard]] float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned loops) { m_loops = loops > 0 ? loops : 1; }
    [[nodiscard]] unsigned getLoops() const { return m_loops; }
    /// One pass: frames x delay.
    [[nodiscard]] float getDuration() const { return static_cast<float>(m_frames.size()) * m_delayPerUnit; }
    /// Whether `Animate` puts the sprite's original frame back when it stops.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

    [[nodiscard]] Animation* clone() const;

protected:
    Animation() = default;

private:
    RefVector<SpriteFrame> m_frames;
    float m_delayPerUnit = 0.0f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

}  // namespace engine
