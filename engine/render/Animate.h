#pragma once

#include "engine/actions/Action.h"
#include "engine/render/Animation.h"

namespace engine {

/// Plays an animation on a sprite: frame i of each loop shows from i x delay on. The duration is
/// frames x delay x loops. An empty animation runs harmlessly; a zero delay shows the last frame at
/// once. On a target that is not a sprite it does nothing.
class Animate : public ActionInterval {
public:
    /// Returns an autoreleased action, or nullptr when the animation is null.
    static Animate* create(Animation* animation);

    [[nodiscard]] Animation* getAnimation() const { return m_animation.get(); }
    /// The index of the frame shown by the last update, or -1.
    [[nodiscard]] int getCurrentFrameIndex() const { return m_currentFrame; }

    [[nodiscard]] Animate* clone() const override;
    [[nodiscard]] Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Animate() = default;

private:
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    int m_currentFrame = -1;
};

}  // namespace engine
