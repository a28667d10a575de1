// The classic scene drawn by the software renderer with the stand-in art and looked at where a player looks.
// Set TARNESK_SHOTS_DIR to keep the pictures there.
#include "engine/render/Framebuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "game/classic/HowToPlayDialog.h"
#include "game/classic/TutorialScene.h"
#include "tests/game/classic/GameSceneFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using classic_test::GameSceneTest;

class GameSceneRenderTest : public GameSceneTest {};

TEST_F(GameSceneRenderTest, AGameInProgressShowsTheBoardTheTrayAndTheHud) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    advance(1.0f);
    dropPiece(game, 0, 0, 9);
    advance(1.0f);
    const engine::Framebuffer frame = shot("classic_game.png");
    EXPECT_GT(frame.getWidth(), 0);

    // Mid-drag: the piece over the board with its landing shadows.
    Shape* piece = game->getDrawer()->getShapeByIndex(1);
    ASSERT_NE(piece, nullptr);
    const engine::Vec2 grab =
        piece->convertToWorldSpace({piece->getContentSize().width / 2, piece->getContentSize().height / 2});
    dispatcher()->injectTouchBegan(1, grab);
    step();
    const engine::Vec2 target = game->getMetrics().getCellCenter({3, 7}) - (piece->getShapeAnchorPos() - grab);
    dispatcher()->injectTouchMoved(1, target);
    advance(0.2f);
    shot("classic_drag.png");
    dispatcher()->injectTouchEnded(1, target);
    advance(1.0f);
}

TEST_F(GameSceneRenderTest, TheTutorialShowsItsBoardTheHandAndSkip) {
    auto* tutorial = zorvan::create<TutorialScene>();
    ASSERT_NE(tutorial, nullptr);
    director()->replaceScene(tutorial);
    advance(1.0f);
    const engine::Framebuffer frame = shot("tutorial.png");
    // Row 5 of the prepared board is filled but for its gap.
    const engine::Color4B block = pixelAt(frame, tutorial->getMetrics().getCellCenter({0, 5}));
    EXPECT_GT(std::max({block.r, block.g, block.b}), 120);
}

TEST_F(GameSceneRenderTest, HowToPlayShowsTheDemoBoard) {
    auto* dialog = zorvan::show<HowToPlayDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->showNextPage();
    advance(1.0f);
    shot("how_to_play.png");
}

}  // namespace
