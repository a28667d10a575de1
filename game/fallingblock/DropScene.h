#pragma once

#include "engine/events/KeyCode.h"
#include "framework/ui/scenes/StatefulScene.h"

namespace engine {
class Event;
}

/// The falling-block scene. What it does so far: it is entered from the classic game, which first keeps
/// its own state on the scene stack, and leaving it (the back key) pops that state and rebuilds the scene
/// it names; it can be told to pause its game before the shop opens above it. Made through zorvan::create
/// or its scene state; main thread only.
class DropScene : public zorvan::StatefulScene {
public:
    DropScene() = default;

    bool init(zorvan::SceneState* state) override;
    bool init() override { return init(nullptr); }
    zorvan::SceneState* getState() override;

    /// Pops the scene stack and replaces this scene by the scene its top state builds; false (and the
    /// scene stays) when the stack is empty or the state builds nothing.
    bool leave();
    /// Stops the falling game; the scene owns what it shows for that.
    virtual void pauseGame();

    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
};
