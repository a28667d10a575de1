#include "framework/ui/scenes/StatefulScene.h"

namespace zorvan {

bool StatefulScene::init(SceneState* /*state*/) {
    return engine::Scene::init();
}

void StatefulScene::setContent(const std::string& /*name*/) {}

}  // namespace zorvan
