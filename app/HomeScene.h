#pragma once

#include "framework/ui/scenes/StatefulScene.h"

/// The home scene. What it holds so far: the play button that opens the classic game (which resumes a saved
/// game). Made through zorvan::create or its scene state; main thread only.
class HomeScene : public zorvan::StatefulScene {
public:
    static constexpr const char* kLayout = "layout/home/home_content.xml";

    HomeScene() = default;

    /// Builds the layout and wires "btn_play". False when the scene itself cannot be initialised.
    bool init(zorvan::SceneState* state) override;
    bool init() override { return init(nullptr); }
    zorvan::SceneState* getState() override;
};
