#include "host/desktop/ClassicSceneEntry.h"

#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/board/Metrics.h"

#include "app/Fonts.h"

namespace host {

// STAND-IN: the classic game scene and the tutorial scene are not built yet. Until they are, this
// opens an empty board (the board frame of the stand-in art over the board's place) with a caption,
// so the window, the input and the launch steps can be tried. The classic game replaces the body with
//     return tutorial ? <the tutorial scene> : zorvan::makeState<GameScene>()->restore();
engine::Scene* openClassicScene(bool tutorial) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene)
        return nullptr;
    const Metrics metrics;
    const float board = static_cast<float>(metrics.getCellSize() * 10);
    const engine::Vec2 centre(metrics.getLeft() + board * 0.5f, static_cast<float>(metrics.getTop()) - board * 0.5f);

    if (auto* background = engine::LayerColor::create(engine::Color4B(28, 36, 64, 255)))
        scene->addChild(background);
    if (auto* well = engine::LayerColor::create(engine::Color4B(74, 88, 132, 255), board + 12.0f, board + 12.0f)) {
        well->setPosition(engine::Vec2(metrics.getLeft() - 6.0f, static_cast<float>(metrics.getTop()) - board - 6.0f));
        scene->addChild(well);
    }
    // The empty board: one dark cell of the stand-in art in every place a block can go.
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            auto* cell = engine::Sprite::createWithSpriteFrameName("blocks/block_black.png");
            if (!cell)
                break;
            cell->setPosition(metrics.getCellCenter(IVec2{column, row}));
            cell->setScale(static_cast<float>(metrics.getCellSize()) / cell->getContentSize().width);
            scene->addChild(cell);
        }
    }
    const char* caption =
        tutorial ? "Stand-in: the tutorial is not built yet" : "Stand-in: the classic game is not built yet";
    if (auto* label = engine::Label::createWithTTF(caption, defaultBoldFontName(), 32.0f)) {
        label->setPosition(engine::Vec2(centre.x, centre.y - board * 0.5f - 120.0f));
        scene->addChild(label);
    }
    return scene;
}

}  // namespace host
