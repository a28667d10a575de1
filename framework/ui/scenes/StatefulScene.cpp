/*
 * Passes initialisation to the engine's scene without reading the state, and builds named layouts
 * with an empty JSON object.
 */
#include "framework/ui/scenes/StatefulScene.h"

#include "framework/ui/layout/NodeMaker.h"

#include <nlohmann/json.hpp>

namespace zorvan {

bool StatefulScene::init(SceneState* /*state*/) {
    return engine::Scene::init();
}

void StatefulScene::setContent(const std::string& name) {
    makeNodeWithXml(this, "layout/" + name + ".xml", nlohmann::json::object());
}

}  // namespace zorvan
