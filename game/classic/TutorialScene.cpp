#include "game/classic/TutorialScene.h"

bool TutorialScene::init() {
    return GameScene::init();
}
