#pragma once

#include "engine/scene/Scene.h"

#include <string>

namespace zorvan {

class SceneState;

/// Base of every scene of the game: it can hand out a state whose factory builds a fresh scene of the same
/// kind, so the running scene can be rebuilt in place and a scene left for another can be come back to.
class StatefulScene : public engine::Scene {
public:
    /// The scene's initialisation; subclasses call it first and may read the state they were built from.
    /// Made through zorvan::make / zorvan::create.
    virtual bool init(SceneState* state = nullptr);
    /// A new autoreleased state that rebuilds a scene of this kind (zorvan::makeState of the class).
    [[nodiscard]] virtual SceneState* getState() = 0;
    /// Builds the layout "layout/" + name + ".xml" into this scene.
    virtual void setContent(const std::string& name);
};

}  // namespace zorvan
