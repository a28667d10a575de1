#pragma once

#include "engine/scene/Director.h"
#include "framework/ui/documents/TransitionCustom.h"
#include "framework/ui/documents/TransitionPopOut.h"
#include "framework/ui/scenes/SceneStack.h"
#include "framework/ui/scenes/SceneState.h"
#include "framework/ui/scenes/StatefulScene.h"
#include "framework/ui/util/NodeUtils.h"

#include <string>
#include <utility>

namespace zorvan {

// The ways of changing scenes. Every change takes effect at the director's next step; a scene that cannot
// be made leaves the running scene in place, and the director is never handed a null scene.

/// A new autoreleased state whose factory makes a T initialised with the state.
template <class T>
SceneState* makeState() {
    return SceneState::create([](SceneState* state) -> engine::Scene* { return zorvan::create<T>(state); });
}

/// Keeps the running scene's state on the global stack (when it is a stateful scene: during a transition
/// nothing is kept), then replaces the running scene by a new T without a transition. The new scene or
/// nullptr; a T that cannot be made leaves the kept state on the stack.
template <class T, class... Args>
T* pushSceneWithoutAnim(Args&&... args) {
    engine::Director* director = engine::Director::shared();
    if (auto* running = dynamic_cast<StatefulScene*>(director->getRunningScene()))
        SceneStack::globalStack.push(running->getState());
    T* scene = zorvan::create<T>(std::forward<Args>(args)...);
    if (scene)
        director->replaceScene(scene);
    return scene;
}

/// Replaces the running scene by a new T through the transition document `transition` ("trans/fade_in").
/// The scene stack is not touched. The new scene, or nullptr.
template <class T, class... Args>
T* replaceSceneWithAnim(const std::string& transition, Args&&... args) {
    T* scene = zorvan::create<T>(std::forward<Args>(args)...);
    if (!scene)
        return nullptr;
    TransitionCustom* change = TransitionCustom::create(scene, transition);
    if (!change)
        return nullptr;
    engine::Director::shared()->replaceScene(change);
    return scene;
}

/// Replaces the running scene by a new T without a transition. The new scene, or nullptr.
template <class T, class... Args>
T* replaceSceneWithoutAnim(Args&&... args) {
    T* scene = zorvan::create<T>(std::forward<Args>(args)...);
    if (scene)
        engine::Director::shared()->replaceScene(scene);
    return scene;
}

/// Rebuilds the running scene from its own state, without a transition (after a change of language, theme
/// or account). False when the running scene is not a stateful scene (a transition runs) or its state
/// builds nothing.
bool rebuildRunningScene();

/// Goes back to the scene whose state is on top of the global stack, sliding it in from the left over
/// 0.3 s. False, and the running scene stays, when the stack is empty or the state builds nothing.
bool goBackToStackedScene();

}  // namespace zorvan
