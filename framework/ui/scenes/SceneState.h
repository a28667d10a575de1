#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>

namespace engine {
class Scene;
}

namespace zorvan {

/// What a scene leaves behind so that a fresh scene of its kind can be built later: a factory, plus a map of
/// retained objects and a JSON value that the state keeps for its scene (released with the state).
class SceneState : public engine::Ref {
public:
    using Factory = std::function<engine::Scene*(SceneState*)>;

    /// Returns an autoreleased state; the caller does not own it.
    static SceneState* create(Factory factory);
    SceneState();
    ~SceneState() override;

    /// A new scene from the factory (autoreleased, not yet running), or nullptr without a factory or when
    /// the factory fails.
    virtual engine::Scene* restore();

    [[nodiscard]] engine::RefMap<engine::Ref>& getObjects() { return m_objects; }
    /// Null at creation.
    [[nodiscard]] nlohmann::json& getData();

private:
    Factory m_factory;
    engine::RefMap<engine::Ref> m_objects;
    std::unique_ptr<nlohmann::json> m_data;  // kept out of this header: json.hpp is heavy
};

}  // namespace zorvan
