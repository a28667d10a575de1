#include "game/classic/TutorialScene.h"

#include "app/Fonts.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"

bool TutorialScene::init() {
    if (!GameScene::init())
        return false;
    // STAND-IN: the guided boards come with the tutorial's own work; until then a caption tells it apart.
    if (auto* caption = engine::Label::createWithTTF("Tutorial", defaultBoldFontName(), 40.0f)) {
        const engine::Size visible = engine::Director::shared()->getVisibleSize();
        caption->setPosition(visible.width / 2.0f, visible.height / 2.0f);
        addChild(caption);
    }
    return true;
}
