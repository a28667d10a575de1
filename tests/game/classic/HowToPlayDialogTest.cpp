/*
 * Opens the tutorial dialog, moves it through its three pages on a stepped clock and checks the
 * demo board, the moving piece and the page controls at chosen moments. Tests get the dialog from
 * the fixture, let time pass with advance(), then count filled cells or read the piece's data and
 * scale. Times add up within a test, so changing one advance() shifts the checks after it. A
 * second, smaller suite turns the piece without the dialog and follows its block sprites to their
 * new cells.
 */
#include "game/classic/HowToPlayDialog.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/CellSprite.h"
#include "game/classic/HowToPlayShape.h"
#include "tests/game/classic/GameSceneFixture.h"

#include <set>

namespace {

using classic_test::GameSceneTest;

class HowToPlayDialogTest : public GameSceneTest {
protected:
    HowToPlayDialog* open() {
        auto* dialog = zorvan::show<HowToPlayDialog>();
        // The callback is set only on a real dialog, so a failed show reaches the test as null and
        // stops at its ASSERT_NE. It captures the fixture, which collects the reported values in
        // results.
        if (dialog)
            dialog->setCallback([this](int result) { results.push_back(result); });
        return dialog;
    }
    static int filled(const HowToPlayDialog* dialog) {
        int count = 0;
        // A null cell counts as empty; otherwise the boolean adds 0 or 1.
        for (const CellSprite* cell : dialog->getCells()) count += cell && cell->isFilled();
        return count;
    }
    static bool isFilled(const HowToPlayDialog* dialog, int x, int y) {
        // Cells lie row by row, ten to a row, so (4, 5) is index 4 + 10 * 5 = 54. The cell must
        // exist.
        return dialog->getCells()[static_cast<std::size_t>(x + 10 * y)]->isFilled();
    }
    std::vector<int> results;
};

TEST_F(HowToPlayDialogTest, TheDemoBoardIsPlacedFromTheContentsSize) {
    HowToPlayDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const engine::Size size = dialog->getContent()->getContentSize();
    ASSERT_GT(size.width, 0.0f);
    const HowToPlayMetrics* metrics = dialog->getMetrics();
    EXPECT_FLOAT_EQ(metrics->cell, 46.0f);
    EXPECT_FLOAT_EQ(metrics->top, size.height * 0.5f + 288.0f);
    // Ten cells of 46 make a board 460 wide, and left is half of the remaining width: a content
    // 640 wide would give 90.
    EXPECT_FLOAT_EQ(metrics->left, (size.width - 460.0f) * 0.5f);
    ASSERT_EQ(dialog->getCells().size(), 100u);
    engine::Node* container = zorvan::findChildById(dialog->getContent(), "cell_container");
    ASSERT_EQ(container->getParent(), dialog->getContent());
    EXPECT_EQ(container->getPosition(), engine::Vec2(0.0f, 0.0f)) << "the content's own space";
    for (int i = 0; i < 100; ++i) {
        CellSprite* cell = dialog->getCells()[static_cast<std::size_t>(i)];
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getParent(), container);
        // Index 37 is column 7 of row 3, the same row-by-row order isFilled() relies on.
        const engine::Vec2 centre = metrics->getCellCenter(i % 10, i / 10);
        EXPECT_EQ(cell->getPosition(), centre);
    }
    EXPECT_EQ(dialog->getBgOpacity(), 205);
}

TEST_F(HowToPlayDialogTest, ThePageButtonsAndLabelFollowThePage) {
    HowToPlayDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    engine::Node* content = dialog->getContent();
    auto* label = zorvan::findChildById<engine::Label>(content, "label_page");
    engine::Node* left = zorvan::findChildById(content, "btn_left");
    engine::Node* right = zorvan::findChildById(content, "btn_right");
    struct Case {
        const char* text;
        bool leftShown;
        bool rightShown;
        int cells;
    };
    const Case pages[] = {{"1/3", false, true, 9}, {"2/3", true, true, 46}, {"3/3", true, false, 52}};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const Case& c = pages[page];
        EXPECT_EQ(dialog->getPage(), page);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(left->isVisible(), c.leftShown);
        EXPECT_EQ(right->isVisible(), c.rightShown);
        EXPECT_EQ(filled(dialog), c.cells);
        // Stops short of a step past the last page, so the loop ends on page 2 and the limit is
        // tested separately below.
        if (page < 2)
            dialog->showNextPage();
    }
    dialog->showNextPage();
    EXPECT_EQ(dialog->getPage(), 2) << "no page after the last";
    // Three steps back from page 2 go 1, 0 and 0, so the third one meets the lower limit.
    dialog->showPreviousPage();
    dialog->showPreviousPage();
    dialog->showPreviousPage();
    EXPECT_EQ(dialog->getPage(), 0) << "none before the first";
    EXPECT_EQ(label->getString(), "1/3");
}

TEST_F(HowToPlayDialogTest, PageOneAlternatesARowAndAColumn) {
    HowToPlayDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(filled(dialog), 9);
    // Row 4 is complete but for column 4, the gap that the single block "1" is carried to.
    for (int x : {0, 1, 2, 3, 5, 6, 7, 8, 9}) EXPECT_TRUE(isFilled(dialog, x, 4)) << x;
    EXPECT_EQ(dialog->getShape()->getData().getRaw(), "1");
    advance(1.8f);  // the block has landed: row 4 clears
    EXPECT_EQ(filled(dialog), 0);
    advance(1.2f);  // step 2: column 4 lacks only its row 4
    EXPECT_EQ(filled(dialog), 9);
    for (int y : {0, 1, 2, 3, 5, 6, 7, 8, 9}) EXPECT_TRUE(isFilled(dialog, 4, y)) << y;
}

TEST_F(HowToPlayDialogTest, PageTwoTurnsThePieceWithTheFingerAndClearsThreeRowsAndColumns) {
    HowToPlayDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->showNextPage();
    HowToPlayShape* shape = dialog->getShape();
    EXPECT_EQ(filled(dialog), 46);
    EXPECT_EQ(shape->getData().getRaw(), "001-001-111");
    // Small steps keep the clock close to the wanted moment, since several checks lie just 0.05 s
    // from the event they surround.
    const float dt = 0.01f;
    advance(0.85f, dt);
    EXPECT_EQ(dialog->getRotateButton()->getBackgroundName(), HowToPlayDialog::kRotateOff);
    advance(0.1f, dt);
    EXPECT_EQ(dialog->getRotateButton()->getBackgroundName(), HowToPlayDialog::kRotateOn) << "the finger pressed it";
    advance(1.4f, dt);  // 2.35 s
    EXPECT_EQ(shape->getData().getRotation(), 0);
    advance(0.1f, dt);  // 2.45 s
    EXPECT_EQ(shape->getData().getRotation(), 1) << "turned at 2.4 s";
    // A quarter turn brings the old bottom left block, part of "111", to the top left, and the
    // empty cell above it to the right of that.
    EXPECT_TRUE(shape->getData().getValue(0, 0));
    EXPECT_FALSE(shape->getData().getValue(1, 0));
    advance(0.6f, dt);  // 3.05 s
    EXPECT_FLOAT_EQ(shape->getScale(), shape->getRestingScale());
    advance(0.1f, dt);  // 3.15 s
    EXPECT_FLOAT_EQ(shape->getScale(), shape->getRestingScale() * 1.8f) << "lifted at 3.1 s";
    // 3.95 s in total. The 46 cells and the piece's 5 blocks make 51, which is exactly three rows
    // and three columns: 30 + 30 - 9 shared cells.
    advance(0.8f, dt);  // landed at 3.9 s: three columns, then three rows
    EXPECT_EQ(filled(dialog), 0) << "every block lay in a cleared line";
    advance(1.2f, dt);
    EXPECT_EQ(filled(dialog), 46) << "the step runs again";
}

TEST_F(HowToPlayDialogTest, PageThreeCarriesThePieceAsideAndClearsNothing) {
    HowToPlayDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->showNextPage();
    dialog->showNextPage();
    EXPECT_EQ(filled(dialog), 52);
    EXPECT_EQ(dialog->getShape()->getData().getRaw(), "111-111-111");
    // By now the piece rests beside the board; the next four seconds must not change the 52 filled
    // cells.
    advance(1.6f);
    EXPECT_EQ(dialog->getShape()->getPosition(), HowToPlayDialog::asidePoint());
    advance(4.0f);
    EXPECT_EQ(filled(dialog), 52);
}

TEST_F(HowToPlayDialogTest, ChangingThePageEmptiesTheBoardAndDropsTheOldSteps) {
    HowToPlayDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    advance(1.0f);  // step 1 is on its way
    ASSERT_TRUE(isFilled(dialog, 3, 4));
    dialog->showNextPage();
    EXPECT_FALSE(isFilled(dialog, 3, 4)) << "emptied at once; page 2 leaves (3, 4) open";
    EXPECT_EQ(filled(dialog), 46);
    // Three seconds after opening, page 1 would be showing its second step with column 4 filled,
    // so an empty (4, 5) proves that its timers were dropped.
    advance(2.0f);
    EXPECT_EQ(dialog->getShape()->getData().getRaw(), "001-001-111") << "step 1's landing never ran";
    EXPECT_FALSE(isFilled(dialog, 4, 5)) << "nor step 2";
    advance(2.5f);
    EXPECT_EQ(dialog->getShape()->getData().getRaw(), "001-001-111");
}

TEST_F(HowToPlayDialogTest, ClosingReportsZero) {
    // The reference keeps the dialog alive after it leaves the scene, so getParent() can still be
    // called at the end.
    engine::RefPtr<HowToPlayDialog> dialog(open());
    ASSERT_NE(dialog, nullptr);
    advance(0.6f);
    tapOn(zorvan::findChildById(dialog->getContent(), "btn_close"));
    EXPECT_EQ(results, std::vector<int>{0});
    advance(1.0f);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

class HowToPlayShapeTest : public GameSceneTest {};

TEST_F(HowToPlayShapeTest, ATurnKeepsEveryBlockOnItsNewCell) {
    auto* shape = zorvan::create<HowToPlayShape>("001-001-111", 46.0f);
    ASSERT_NE(shape, nullptr);
    scene()->addChild(shape);
    // 46 / 72 * 0.86 is about 0.549. The content size below is five cells of 46 on each side.
    EXPECT_FLOAT_EQ(shape->getScale(), 46.0f / 72.0f * 0.86f);
    EXPECT_EQ(shape->getContentSize(), engine::Size(230.0f, 230.0f));
    // A copy of the pointers, taken before the turn, so that each sprite can be recognised
    // afterwards.
    const std::vector<engine::Sprite*> before = shape->getBlocks();
    shape->rotate();
    // Gives the turn time to finish; the positions are compared with the resting places.
    advance(0.2f);
    const ShapeData& data = shape->getData();
    ASSERT_EQ(data.getWidth(), 3);
    std::set<engine::Sprite*> seen;
    for (int row = 0; row < data.getHeight(); ++row) {
        for (int column = 0; column < data.getWidth(); ++column) {
            // The block list has one slot per cell, row by row, with null where the shape is
            // empty.
            engine::Sprite* block = shape->getBlocks()[static_cast<std::size_t>(row * data.getWidth() + column)];
            EXPECT_EQ(block != nullptr, data.getValue(column, row)) << row << "," << column;
            if (!block)
                continue;
            seen.insert(block);
            EXPECT_EQ(block->getPosition(), shape->blockPosition(row, column, data.getWidth(), data.getHeight()));
            // It is the block that stood at (old height − 1 − column, row).
            EXPECT_EQ(block, before[static_cast<std::size_t>((2 - column) * 3 + row)]);
        }
    }
    // The set drops repeats, so five entries mean that no sprite serves two cells.
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
