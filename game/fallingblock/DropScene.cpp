#include "game/fallingblock/DropScene.h"

void DropScene::pauseGame() {}
