/*
 * Drives a Shape piece through layout, touch, dropping, placing, turning, highlighting and the
 * revive appearance, and checks what a player would see or hear. Each test builds pieces in the
 * fixture's scene, calls one action, advances the fixture's clock and compares position, scale,
 * sounds and listener events. Pieces made by makePiece report to one listener owned by the
 * fixture, so its list shows the order of events across pieces and caller callbacks. The reward
 * counter, the sound recording and the picture cache are shared objects, so tests set or clear
 * them just before the step they measure.
 */
#include "game/board/Shape.h"

#include "engine/render/ClippingNode.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/RewardHelper.h"
#include "game/board/ShapeCellSprite.h"
#include "tests/game/board/BoardUiFixture.h"

#include <cmath>

namespace {

using engine::Vec2;

// Events go into one list as plain words, and tests push their own callbacks into the same list,
// so a single comparison proves both which events came and in what order.
struct RecordingListener : ShapeStatusListener {
    std::vector<std::string> heard;
    Vec2 holderPlace{270, 2};
    void onShapePlaced(Shape*) override { heard.push_back("placed"); }
    // Plays the tray's part in a holder move by assigning both the home and the position. The
    // holder test relies on this when it expects the piece at (270, 2).
    void onShapeMovedToHolder(Shape* shape) override {
        heard.push_back("holder");
        shape->setHomePosition(holderPlace);
        shape->setPosition(holderPlace);
    }
    void onShapeRotated(Shape*) override { heard.push_back("rotated"); }
};

class ShapeTest : public board_test::BoardUiTest {
protected:
    // Rows are separated by '-', with '1' for a block and '0' for a hole, so "11-01" is two by two
    // with its lower left cell empty. The piece starts at its home, which means a later offset or
    // drop is measured from (300, 200) unless a test passes another point.
    Shape* makePiece(const std::string& cells, int cellSize = 70, int decor = 2, Vec2 home = Vec2(300, 200)) {
        auto* piece = zorvan::make<Shape>(scene(), cells, cellSize, decor);
        EXPECT_NE(piece, nullptr) << cells;
        if (piece) {
            piece->setPosition(home);
            piece->setHomePosition(home);
            piece->setListener(&listener);
        }
        return piece;
    }
    int coinCells(const Shape* piece) {
        int coins = 0;
        // A hole is a null entry in the cell list, so the pointer is tested before the decor is
        // read.
        for (const ShapeCellSprite* cell : piece->getCells()) coins += cell && cell->getDecor() == 100 ? 1 : 0;
        return coins;
    }
    RecordingListener listener;
};

TEST_F(ShapeTest, GeometryFollowsTheCellSize) {
    Shape* single = makePiece("1");
    // The width is 150 tray points divided by the tray scale: 150 * 70 / 29 = 362.07.
    EXPECT_NEAR(single->getContentSize().width, 362.07f, 0.01f);
    EXPECT_EQ(single->getContentSize().height, 570.0f);
    EXPECT_FLOAT_EQ(single->getScale(), 29.0f / 70.0f);
    EXPECT_EQ(single->getContainer()->getContentSize(), engine::Size(350, 350));
    EXPECT_EQ(single->getContainer()->getPosition(), Vec2(single->getContentSize().width / 2, 285));
    EXPECT_EQ(single->getOffsetY(), 140);                 // 2a
    EXPECT_EQ(single->getAnchor(), Vec2(140 + 35, 175));  // offsetX 2a too: the block sits in the middle
    EXPECT_EQ(single->getCells().front()->getPosition(), Vec2(175, 175));
    EXPECT_FLOAT_EQ(single->getCells().front()->getScale(), 70.0f / 72.0f);

    // In whole numbers a two-wide piece is inset by (5 - 2) * 71 / 2 = 106, and half a cell, 71 /
    // 2, likewise drops to 35.
    EXPECT_EQ(makePiece("11", 71)->getAnchor().x, 106.0f + 35.0f);  // 3a/2 truncated for an odd a
    Shape* row = makePiece("11111");                                // five wide: edge to edge
    // Five columns leave no inset, so the first centre is 70 / 2 = 35 and the last 4 * 70 + 35 =
    // 315.
    EXPECT_EQ(row->getCells().front()->getPosition().x, 35.0f);
    EXPECT_EQ(row->getCells().back()->getPosition().x, 315.0f);
    EXPECT_EQ(row->getCellCount(), 5);
}

TEST_F(ShapeTest, TheTouchAreaIs150PointsWideInTheTray) {
    Shape* piece = makePiece("1");
    // The 350 high container shows as 145 points in the tray and the extra 220 as about 91.1,
    // giving a half height of about 118.1. The probes below stand just inside and just outside
    // this and the half width of 75.
    const float halfHeight = (145.0f + 220.0f * 29.0f / 70.0f) / 2.0f;
    EXPECT_TRUE(piece->containsPoint(Vec2(300 - 74.5f, 200)));
    EXPECT_TRUE(piece->containsPoint(Vec2(300 + 74.5f, 200 + halfHeight - 1)));
    EXPECT_FALSE(piece->containsPoint(Vec2(300 + 75.5f, 200)));
    EXPECT_FALSE(piece->containsPoint(Vec2(300, 200 + halfHeight + 1)));
}

TEST_F(ShapeTest, ACoinDueGivesOneCoinCellAndPreviewsAskNoCoin) {
    // A count of 10 makes a coin due, and building the piece spends it, which is why the count
    // reads 0 afterwards and is set again for the preview.
    RewardHelper::shared()->setCount(10);
    EXPECT_EQ(coinCells(makePiece("1111")), 1);
    EXPECT_EQ(RewardHelper::shared()->getCount(), 0);

    RewardHelper::shared()->setCount(10);
    // Built directly because makePiece would pass a decor; leaving it out is what makes this a
    // preview that picks its own decor.
    auto* preview = zorvan::make<Shape>(scene(), std::string("1111"), 70);
    EXPECT_EQ(coinCells(preview), 0);
    EXPECT_EQ(RewardHelper::shared()->getCount(), 10);  // not even asked
    EXPECT_GE(preview->getDecor(), 1);
    EXPECT_LE(preview->getDecor(), 4);
    preview->setSpecialDecotRandom(100);
    EXPECT_EQ(coinCells(preview), 1);
    EXPECT_EQ(preview->getSpecialDecor(), 100);
}

TEST_F(ShapeTest, DropBackTakesFrom80msAtHomeTo300msFromFarAndSoundsUnlessSilent) {
    struct Case {
        Vec2 from;
        bool silent;
        float notYet;
        float done;
    };
    const Case cases[] = {
        {Vec2(300, 200), false, 0.05f, 0.1f},   // at home: the shortest drop
        {Vec2(300, 2200), true, 0.25f, 0.33f},  // 2000 points away: capped at 0.3 s
    };
    for (const Case& c : cases) {
        Shape* piece = makePiece("11");
        // The piece is lifted first so that its scale stands above the tray scale; otherwise the
        // check that the drop is still under way could not hold.
        piece->setSelected(true);
        advance(0.1f);
        piece->setPosition(c.from);
        board_test::plays(Sounds::kDropBlock);
        // Forgets sounds made up to here, so the count below covers the drop alone.
        engine::AudioEngine::recording()->clear();
        piece->dropBack(c.silent);
        advance(c.notYet);
        EXPECT_GT(piece->getScale(), piece->getTrayScale() + 1e-4f);
        advance(c.done - c.notYet);
        EXPECT_EQ(piece->getPosition(), Vec2(300, 200));
        EXPECT_NEAR(piece->getScale(), piece->getTrayScale(), 1e-5f);  // written with six decimals
        EXPECT_EQ(board_test::plays(Sounds::kDropBlock), c.silent ? 0 : 1);
        piece->removeFromParent();
    }
}

TEST_F(ShapeTest, PlacingTellsTheTrayBeforeTheCallerAndHandsOverTheDecor) {
    struct Case {
        Vec2 offset;
        float arrives;
    };
    // The second offset takes 80 ms, so it can be caught halfway, with nothing reported yet. The
    // first arrives within a frame and has no midway state to check.
    for (const Case c : {Case{Vec2(-300, -100), kFrame}, Case{Vec2(40, 10), 0.08f}}) {
        listener.heard.clear();
        Shape* piece = makePiece("1", 70, 3);
        // The piece leaves the scene once it has faded. This reference keeps it alive for the
        // final parent check.
        engine::RefPtr<Shape> keep(piece);
        piece->placeTo(c.offset, [this](int decor) { listener.heard.push_back("callback " + std::to_string(decor)); });
        EXPECT_TRUE(piece->isPlaced());
        if (c.arrives > kFrame) {
            advance(c.arrives / 2);
            EXPECT_NE(piece->getPosition(), Vec2(300, 200) + c.offset);
            EXPECT_TRUE(listener.heard.empty());
        }
        advance(c.arrives);
        EXPECT_EQ(piece->getPosition(), Vec2(300, 200) + c.offset);
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"placed", "callback 3"}));
        advance(0.1f);
        EXPECT_EQ(piece->getParent(), nullptr);  // faded and gone
    }
}

// While the turn runs, selecting and a second turn are ignored rather than queued: the rotation
// stays 1 and only one event is heard. After 110 ms both are possible again.
TEST_F(ShapeTest, ATurnLocksLiftingAndTurningFor100ms) {
    Shape* piece = makePiece("111-100");
    piece->rotateShape();
    EXPECT_EQ(piece->getData().getRotation(), 1);
    EXPECT_TRUE(piece->isRotating());
    piece->setSelected(true);
    piece->rotateShape();
    EXPECT_FALSE(piece->isSelected());
    EXPECT_EQ(piece->getData().getRotation(), 1);
    EXPECT_FALSE(piece->canRotate());
    advance(0.11f);
    piece->setSelected(true);
    EXPECT_TRUE(piece->isSelected());
    EXPECT_TRUE(piece->canRotate());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"rotated"}));
}

TEST_F(ShapeTest, ASquarePieceNeverEntersRotateModeNorTurns) {
    Shape* square = makePiece("11-11");
    square->setRotateMode(true);
    EXPECT_FALSE(square->isRotateMode());
    EXPECT_EQ(square->getRotateIcon(), nullptr);
    square->rotateShape();
    EXPECT_EQ(square->getData().getRotation(), 0);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(ShapeTest, LeavingRotateModeAfterThreeTurnsRestoresAtOnceAndSilently) {
    Shape* piece = makePiece("100-111");
    std::vector<Vec2> dealt;
    // Holes are stored as (-1, -1), which keeps the list index for index with the cells and lets a
    // hole that moved show up as a difference.
    for (const ShapeCellSprite* cell : piece->getCells()) dealt.push_back(cell ? cell->getPosition() : Vec2(-1, -1));
    piece->setRotateMode(true);
    ASSERT_NE(piece->getRotateIcon(), nullptr);
    EXPECT_EQ(piece->getChildByTag(Shape::kRotateIconTag), piece->getRotateIcon());
    advance(1.0f);
    EXPECT_NEAR(piece->getRotateIcon()->getRotation(), 90.0f, 1.0f);  // a steady half turn every 2 s
    for (int turn = 0; turn < 3; ++turn) {
        piece->rotateShape();
        // Waits out the 100 ms lock, without which the next turn would be ignored and the piece
        // would not be three turns from its start.
        advance(0.11f);
    }
    ASSERT_TRUE(piece->isRotated());
    // No time is advanced after this call, so the comparisons below prove that the blocks jump
    // back without an animation. A fourth "rotated" event would fail the last check.
    piece->setRotateMode(false);
    EXPECT_FALSE(piece->isRotated());
    EXPECT_EQ(piece->getRotateIcon(), nullptr);
    ASSERT_EQ(piece->getCells().size(), dealt.size());
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        const ShapeCellSprite* cell = piece->getCells()[i];
        EXPECT_EQ(cell ? cell->getPosition() : Vec2(-1, -1), dealt[i]) << i;
    }
    EXPECT_EQ(listener.heard, (std::vector<std::string>(3, "rotated")));
}

TEST_F(ShapeTest, ATurnMovesEachBlockWhereTheModelsTurnPutsItsCell) {
    const std::string cells = "110-011-010";  // no two cells alike under a turn
    Shape* piece = makePiece(cells);
    const int width = piece->getData().getWidth();
    const int height = piece->getData().getHeight();
    piece->rotateShape();
    advance(0.1f);
    const ShapeData& turned = piece->getData();
    for (int row = 0; row < turned.getHeight(); ++row) {
        for (int column = 0; column < turned.getWidth(); ++column) {
            // After a turn the cell list is indexed by the turned grid, row by row, while each
            // block's grid position still names the cell it was dealt in.
            const ShapeCellSprite* cell = piece->getCells()[static_cast<std::size_t>(column + row * turned.getWidth())];
            ASSERT_EQ(cell != nullptr, turned.getValue(column, row)) << column << "," << row;
            if (!cell)
                continue;
            // The model turns a grid holding only this block's dealt cell; it must land here.
            std::string lone;
            for (int r = 0; r < height; ++r) {
                if (r)
                    lone += '-';
                for (int c = 0; c < width; ++c) lone += cell->getGridPosition() == IVec2(c, r) ? '1' : '0';
            }
            ShapeData model(lone);
            model.rotate();
            EXPECT_TRUE(model.getValue(column, row)) << lone;
            // For column 0, row 0 the centre is 35 + 70 = 105 across and 70 + 210 - 35 = 245 up.
            // Rows count downwards while y grows upwards, hence 3 - row.
            EXPECT_EQ(cell->getPosition(), Vec2(static_cast<float>(0 + column * 70 + 35 + 70 * (5 - 3) / 2),
                                                static_cast<float>(70 * (5 - 3) / 2 + (3 - row) * 70 - 35)));
        }
    }
}

TEST_F(ShapeTest, TheHolderMoveTakesTimeAndSounds) {
    Shape* piece = makePiece("11");
    piece->setSelected(true);
    advance(0.1f);
    engine::AudioEngine::recording()->clear();
    // The listener is told within the call and moves the piece at once, so only the shrinking to
    // tray scale is left to take time.
    piece->moveToHolder();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"holder"}));
    EXPECT_FALSE(piece->isSelected());
    step();
    EXPECT_GT(piece->getScale(), piece->getTrayScale() + 0.1f);  // not snapped
    advance(0.1f);
    EXPECT_NEAR(piece->getScale(), piece->getTrayScale(), 1e-5f);  // written with six decimals
    EXPECT_EQ(piece->getPosition(), Vec2(270, 2));
    EXPECT_EQ(board_test::plays(Sounds::kDropBlock), 1);
}

TEST_F(ShapeTest, HighlightLightsTheListedBlocksAtAnAbsoluteSize) {
    Shape* piece = makePiece("11-01");
    // Grid points are column then row, so (1, 1) is list index 1 + 1 * 2 = 3. Index 2 is the hole.
    piece->highlightCell({IVec2(1, 0), IVec2(1, 1)});
    const std::vector<ShapeCellSprite*>& cells = piece->getCells();
    EXPECT_FALSE(cells[0]->isHighlighted());
    EXPECT_FLOAT_EQ(cells[0]->getScale(), piece->getCellScale());
    EXPECT_TRUE(cells[1]->isHighlighted());
    EXPECT_FLOAT_EQ(cells[1]->getScale(), 1.05f);
    EXPECT_TRUE(cells[3]->isHighlighted());
    piece->setSelected(true);
    advance(0.1f);
    piece->disHighlight();
    EXPECT_FALSE(cells[1]->isHighlighted());
    // A lifted piece gets its blocks back at the lifted size, 0.86 of the cell scale, not at the
    // size they had before the highlight.
    EXPECT_FLOAT_EQ(cells[1]->getScale(), piece->getCellScale() * 0.86f);
}

TEST_F(ShapeTest, TheReviveAppearanceBuildsItsPartsAndEndsInASilentDropBack) {
    Shape* piece = makePiece("11-10");
    // Starting from nothing proves that the appearance itself brings the piece to its tray scale.
    piece->setScale(0.0f);
    engine::AudioEngine::recording()->clear();
    piece->runReviveAnim();
    ASSERT_NE(piece->getChildByName("light"), nullptr);
    auto* clipping = dynamic_cast<engine::ClippingNode*>(piece->getChildByName("clipping"));
    ASSERT_NE(clipping, nullptr);
    EXPECT_EQ(clipping->getLocalZOrder(), 5);
    EXPECT_EQ(clipping->getStencil()->getChildrenCount(), 3u);  // one block per cell
    EXPECT_NE(clipping->getChildByName("flash"), nullptr);
    advance(1.5f);
    EXPECT_NEAR(piece->getScale(), piece->getTrayScale(), 1e-5f);  // written with six decimals
    EXPECT_EQ(piece->getPosition(), Vec2(300, 200));
    EXPECT_EQ(board_test::plays(Sounds::kDropBlock), 0);
    EXPECT_EQ(piece->getChildByName("light"), nullptr);  // its glow has played out
}

TEST_F(ShapeTest, AMissingBlockPictureLeavesAHoleRatherThanANullEntry) {
    // The piece below uses decor 2, whose picture this is, so neither of its cells can get a
    // block.
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("blocks/block_2_nor.png");
    Shape* piece = makePiece("11", 70, 2);
    EXPECT_EQ(piece->getCellCount(), 0);
    EXPECT_TRUE(piece->getBlockPositions().empty());
    // This call and the turn below pass simply by getting through a piece that has no blocks.
    piece->setEnabled(false);  // nothing to walk into
    piece->rotateShape();
    advance(0.2f);
}

TEST_F(ShapeTest, AnchorAndBlockPositionsAreWorldPoints) {
    Shape* piece = makePiece("10-11");
    const std::vector<Vec2> blocks = piece->getBlockPositions();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(piece->getShapeAnchorPos(), blocks.front());  // the top-left cell
    // Holes are skipped in the list, so entries 1 and 2 are the two neighbours of the lower row.
    EXPECT_NEAR(blocks[2].x - blocks[1].x, 29.0f, 1e-3f);   // a cell is 29 points in the tray
}

}  // namespace
