#pragma once

#include "engine/scene/Scene.h"

/// The classic game scene. This is the part its dialogs and fly-to animations rely on: at most one
/// classic scene is current, from its init until it leaves the stage, and its per-frame update runs while
/// it is on the stage. Made with zorvan::create; main thread only.
class GameScene : public engine::Scene {
public:
    GameScene() = default;
    ~GameScene() override;

    /// The current classic scene, or nullptr.
    [[nodiscard]] static GameScene* getCurrent();

    bool init() override;
    void onExit() override;
    void update(float dt) override;

    /// The world position of the rotate button ("btn_rotate"), where collected rotators fly; the visible
    /// centre while the scene has none.
    [[nodiscard]] engine::Vec2 getRotateBtnPosition();
    /// The rotate button's answer to a collected rotator: a spark at its centre and a bounce; nothing
    /// without the button.
    void showRotateBtnSpark();
};
