#include "app/HomeScene.h"

#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/classic/GameScene.h"

#include <nlohmann/json.hpp>

bool HomeScene::init(zorvan::SceneState* state) {
    if (!StatefulScene::init(state))
        return false;
    engine::Node* content = zorvan::makeNodeWithXml(this, kLayout, nlohmann::json::object());
    if (auto* play = zorvan::findChildById<zorvan::FlatButton>(content, "btn_play"))
        play->setCallBack([] { zorvan::replaceSceneWithAnim<GameScene>("trans/home_to_classic"); });
    return true;
}

zorvan::SceneState* HomeScene::getState() {
    return zorvan::makeState<HomeScene>();
}
