/*
 * Rebuilds, through its scene state, the scene that was stacked before this one: a released key 6
 * or 7 pops the top state, and the scene it restores takes over.
 */
#include "game/fallingblock/DropScene.h"

#include "engine/scene/Director.h"
#include "framework/ui/scenes/EventRegistration.h"
#include "framework/ui/scenes/SceneStack.h"
#include "framework/ui/scenes/SceneState.h"
#include "framework/ui/scenes/SceneTemplates.h"

bool DropScene::init(zorvan::SceneState* state) {
    // A failed base init returns before any keyboard registration.
    if (!StatefulScene::init(state))
        return false;
    zorvan::registerKeyboardEvents(this);
    return true;
}

zorvan::SceneState* DropScene::getState() {
    return zorvan::makeState<DropScene>();
}

bool DropScene::leave() {
    zorvan::SceneState* state = zorvan::SceneStack::globalStack.pop();
    // An empty stack and a state that restores nothing both end as null, so the running scene
    // stays.
    engine::Scene* scene = state ? state->restore() : nullptr;
    if (!scene)
        return false;
    engine::Director::shared()->replaceScene(scene);
    return true;
}

void DropScene::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void DropScene::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    const int key = static_cast<int>(code);
    if (key == 6 || key == 7)
        (void)leave();
}

void DropScene::pauseGame() {}
