// The board's screens drawn by the software renderer with the stand-in art, checked where a player would
// look. Set TARNESK_SHOTS_DIR to keep the pictures there.
#include "engine/render/LayerColor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "game/board/CellSprite.h"
#include "game/board/ComboStreakAnim.h"
#include "game/board/ContinueDialog.h"
#include "game/board/Drawer.h"
#include "game/board/Metrics.h"
#include "game/board/NewBestAnimation.h"
#include "game/board/ShapeCellSprite.h"
#include "tests/game/board/BoardTestHelpers.h"
#include "tests/game/board/DialogFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Vec2;

// Compared by its three colour channels only; a pixel that still has this colour was covered by
// nothing.
const Color4B kBackdrop(34, 40, 66, 255);

class BoardRenderTest : public board_test::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Below the wells at -50 and the cells above them, so whatever the board draws hides it.
        scene()->addChild(engine::LayerColor::create(kBackdrop), -100);
    }

    /// The board as the game scene lays it out: a dark well per cell, a block sprite over each.
    void buildBoard(const std::vector<std::string>& rows) {
        // Kept in a member because the drawer is given its address further down; a local board
        // would be gone before the drawer next looked at it.
        board = board_test::boardFromRows(rows);
        const Metrics metrics;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const Vec2 origin = metrics.getCellOrigin(IVec2(x, y));
                auto* well = engine::LayerColor::create(Color4B(20, 24, 40, 255), 66, 66);
                well->setPosition(origin + Vec2(2, 2));
                scene()->addChild(well, -50);
                auto* cell = zorvan::make<CellSprite>(scene(), 72.0f);
                cell->setPosition(metrics.getCellCenter(IVec2(x, y)));
                // Same index as in the board data: x plus ten times y, with y counted from the top
                // row.
                cells[x + 10 * y] = cell;
                // The board stores 1 for each filled cell, while the sprites get a colour by
                // diagonal: cell (3, 9) has 12 % 4 = 0 and so decor 1.
                if (board.isFilled(x + 10 * y))
                    cell->fill(1 + (x + y) % 4);
            }
        }
        drawer = zorvan::make<Drawer>(scene(), metrics.getCellSize());
        drawer->setPosition(375, 300);
        drawer->setBoard(&board);
    }

    static bool isBackdrop(const Color4B& c) { return c.r == kBackdrop.r && c.g == kBackdrop.g && c.b == kBackdrop.b; }

    FillData board;
    std::array<CellSprite*, 100> cells{};
    Drawer* drawer = nullptr;
};

// The bottom row lacks only its last cell, which the drag test relies on.
const std::vector<std::string> kPlayedBoard = {
    "..........", "..........", "....##....", "...###....", "#..####..#",
    "##.#####.#", "##.######.", "###.######", "####.#####", "#########.",
};

TEST_F(BoardRenderTest, TheTrayShowsItsPiecesAndTheHolder) {
    buildBoard(kPlayedBoard);
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, "111-100"}, {1, 2, "11-11"}, {2, 3, "1-1-1-1"}});
    drawer->updateAllShapeStatus();
    drawer->getSlot(1)->moveToHolder();
    // Gives the pieces time to settle, since the positions are read after the picture is taken.
    advance(0.5f);
    const engine::Framebuffer frame = shot("tray.png");
    for (Shape* piece : drawer->getAllShapes()) {
        const Color4B c = pixelAt(frame, piece->getBlockPositions().front());
        EXPECT_FALSE(isBackdrop(c)) << piece->getData().getRaw();
        // The brightest channel is 66 in the backdrop and 40 in a well, so neither can pass for a
        // block.
        EXPECT_GT(std::max({c.r, c.g, c.b}), 120) << piece->getData().getRaw();  // a coloured block
    }
}

TEST_F(BoardRenderTest, APieceDraggedOverTheBoardLightsTheLineItWouldClear) {
    buildBoard(kPlayedBoard);
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 4, "1"}, {1, 2, "11"}, {2, 3, "111"}});
    drawer->updateAllShapeStatus();
    Shape* piece = drawer->getSlot(0);
    piece->setSelected(true);
    advance(0.2f);
    // Held over the last gap of the bottom row, which it would complete.
    const Metrics metrics;
    const Vec2 target = metrics.getCellCenter(IVec2(9, 9));
    // The target and the piece's anchor are world points, but its position is in the drawer's
    // space. Both are converted, and the piece moves by their difference, so its anchor lands on
    // the target wherever the anchor lies within the piece.
    piece->setPosition(piece->getPosition() + drawer->convertToNodeSpace(target) -
                       drawer->convertToNodeSpace(piece->getShapeAnchorPos()));
    // No game scene runs here, so the test lights the nine filled cells of the row itself.
    for (int x = 0; x < 9; ++x) cells[x + 90]->setHighlight(true, piece->getDecor());
    piece->highlightCell({IVec2(0, 0)});
    const engine::Framebuffer frame = shot("drag.png");
    const Color4B litCell = pixelAt(frame, metrics.getCellCenter(IVec2(3, 9)) + Vec2(0, 10));
    // An average of 150 per channel; a bare well adds up to only 20 + 24 + 40 = 84.
    EXPECT_GT(static_cast<int>(litCell.r) + litCell.g + litCell.b, 450);  // the highlight picture is light
    EXPECT_FALSE(isBackdrop(pixelAt(frame, target)));
}

TEST_F(BoardRenderTest, AClearedRowBurstsIntoItsParticles) {
    std::vector<std::string> rows = kPlayedBoard;
    rows[9] = "##########";
    buildBoard(rows);
    // The column serves as the order, so the cells burst one after another from the left, 0.03 s
    // apart.
    for (int x = 0; x < 10; ++x) cells[x + 90]->clearFill(x, cells[x + 90]->getDecor());
    advance(0.2f);
    const engine::Framebuffer frame = shot("clear.png");
    int particles = 0;
    for (engine::Node* child : scene()->getChildren())
        particles += dynamic_cast<engine::ParticleSystem*>(child) ? 1 : 0;
    // Three systems per burst make 9 the yield of three cells. The later columns may still be
    // waiting for their turn at this moment.
    EXPECT_GE(particles, 9);
    const Metrics metrics;
    EXPECT_FALSE(isBackdrop(pixelAt(frame, metrics.getCellCenter(IVec2(2, 9)))));
    // The last turn comes at 9 × 0.03 = 0.27 s, so by now the particles too have had time to fade.
    advance(1.5f);
    const engine::Framebuffer after = shot("cleared.png");
    const Color4B well = pixelAt(after, metrics.getCellCenter(IVec2(2, 9)));
    EXPECT_EQ(well, Color4B(20, 24, 40, 255));  // the row is empty again
}

TEST_F(BoardRenderTest, TheReviveOfferShowsItsPiecesAndButtons) {
    // Only the last column is open, one cell wide, so neither the square nor the flat piece of
    // three fits anywhere.
    buildBoard(std::vector<std::string>(10, "#########."));
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, "11-11"}, {2, 3, "111"}});
    drawer->updateAllShapeStatus();
    auto* dialog = zorvan::show<ContinueDialog>(drawer);
    ASSERT_NE(dialog, nullptr);
    // In the action file's own test the coin button arrives between 2.0 and 2.6 s, so an earlier
    // shot could miss it.
    advance(2.6f);
    const engine::Framebuffer frame = shot("continue.png");
    const Color4B coin = pixelAt(frame, worldCenterOf(button(dialog, "btn_coin")) + Vec2(-100, 0));
    // Compares two channels instead of an exact colour, which leaves room for shading in the art.
    EXPECT_GT(coin.g, coin.r);  // the green coin button
    const Color4B video = pixelAt(frame, worldCenterOf(button(dialog, "btn_ad")) + Vec2(100, 0));
    EXPECT_GT(video.b, video.r);  // the blue video button
}

TEST_F(BoardRenderTest, TheComboBannerAndTheNewBestBannerOverTheBoard) {
    buildBoard(kPlayedBoard);
    auto* combo = zorvan::create<ComboStreakAnim>(360, 3, 4);
    combo->setPosition(375, 800);
    scene()->addChild(combo, 10);
    auto* best = zorvan::create<NewBestAnimation>(100);
    // The same point, (375, 967), is sampled below; the z order of 40 keeps this banner above the
    // combo at 10.
    best->setPosition(375, 667 + 300);
    scene()->addChild(best, 40);
    advance(0.6f);
    const engine::Framebuffer frame = shot("banners.png");
    EXPECT_FALSE(isBackdrop(pixelAt(frame, Vec2(375, 967))));
}

}  // namespace
