/*
 * Pairs a scene factory with the data that the factory needs, and passes itself to the factory on
 * restore() so the new scene can read back its objects and JSON value.
 */
#include "framework/ui/scenes/SceneState.h"

#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace zorvan {

SceneState* SceneState::create(Factory factory) {
    auto* state = new SceneState();
    state->m_factory = std::move(factory);
    return engine::finishCreate(state);
}

SceneState::SceneState() : m_data(std::make_unique<nlohmann::json>()) {}

SceneState::~SceneState() = default;

engine::Scene* SceneState::restore() {
    if (!m_factory)
        return nullptr;
    engine::RefPtr<SceneState> keep(this);  // a factory may drop the last other reference
    return m_factory(this);
}

nlohmann::json& SceneState::getData() {
    return *m_data;
}

}  // namespace zorvan
