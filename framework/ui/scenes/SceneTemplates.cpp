/*
 * Replaces the running scene with one built from a saved state: its own state, or the one popped
 * from the global stack. Both return false and leave the running scene alone when nothing is
 * built.
 */
#include "framework/ui/scenes/SceneTemplates.h"

namespace zorvan {

bool rebuildRunningScene() {
    engine::Director* director = engine::Director::shared();
    auto* running = dynamic_cast<StatefulScene*>(director->getRunningScene());
    if (!running)
        return false;
    SceneState* state = running->getState();
    engine::Scene* scene = state ? state->restore() : nullptr;
    if (!scene)
        return false;
    director->replaceScene(scene);
    return true;
}

bool goBackToStackedScene() {
    // The state is off the stack from here on, even if restoring it fails.
    SceneState* state = SceneStack::globalStack.pop();
    if (!state)
        return false;
    // A state that builds nothing gives no transition either: the running scene stays.
    TransitionPopOut* transition = TransitionPopOut::create(0.3f, state->restore());
    if (!transition)
        return false;
    engine::Director::shared()->replaceScene(transition);
    return true;
}

}  // namespace zorvan
