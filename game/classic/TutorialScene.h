#pragma once

#include "game/classic/GameScene.h"

/// The first-start tutorial: the classic scene in a guided mode. What it holds so far is the classic scene
/// itself; the guided boards come with the tutorial's own work. Made through zorvan::create; main thread
/// only.
class TutorialScene : public GameScene {
public:
    TutorialScene() = default;

    bool init() override;
};
