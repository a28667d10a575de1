#pragma once

#include "engine/scene/TransitionScene.h"

namespace zorvan {

/// The slide back to a scene taken from the scene stack: the incoming scene starts one visible width to the
/// left and both scenes move right by the window width over the duration; the change completes when the
/// incoming scene's move ends. The incoming scene is drawn on top.
class TransitionPopOut : public engine::TransitionScene {
public:
    /// Returns an autoreleased transition, or nullptr (nothing to hand the director) for a null scene.
    static TransitionPopOut* create(float duration, engine::Scene* incoming);

    void onEnter() override;

protected:
    TransitionPopOut() = default;
    void sceneOrder() override;
    /// Places the incoming scene before it moves.
    virtual void initScenes();
    /// +1 slides rightwards (pop out), -1 leftwards (push in).
    [[nodiscard]] virtual float direction() const { return 1.0f; }
};

/// The mirror image: the incoming scene starts one visible width to the right and both move left.
class TransitionPushIn : public TransitionPopOut {
public:
    /// Returns an autoreleased transition, or nullptr for a null scene.
    static TransitionPushIn* create(float duration, engine::Scene* incoming);

protected:
    TransitionPushIn() = default;
    [[nodiscard]] float direction() const override { return -1.0f; }
};

}  // namespace zorvan
