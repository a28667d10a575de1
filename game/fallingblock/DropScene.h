#pragma once

#include "engine/scene/Scene.h"

/// The falling-block scene. This is the part the coin counter relies on: the scene can be told to pause
/// its game before the shop opens above it. Made with zorvan::create; main thread only.
class DropScene : public engine::Scene {
public:
    DropScene() = default;

    bool init() override { return Scene::init(); }

    /// Stops the falling game; the scene owns what it shows for that.
    virtual void pauseGame();
};
