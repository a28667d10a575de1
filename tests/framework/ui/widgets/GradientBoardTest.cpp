/*
 * Checks that a board's gradient, frame and close button keep their places as the board is made
 * and resized, and that the button changes sides with the reading direction. Set-up registers the
 * two pictures by size alone, and the tests build boards on top of that and compare exact
 * positions. Language 0 has the button on the right and language 12 on the left.
 */
#include "framework/ui/widgets/GradientBoard.h"

#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Size;
using engine::Vec2;
using testing_support::EngineTest;

class GradientBoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* frames = engine::SpriteFrameCache::shared();
        frames->addSpriteFrameOfSize("dialog/popup_frame.png", {94, 88});
        frames->addSpriteFrameOfSize("common/btn_close.png", {60, 60});
    }
};

TEST_F(GradientBoardTest, PartsFollowTheSizeAndTheCloseButtonTheReadingSide) {
    struct Case {
        int lang;
        Vec2 button600x800;
        Vec2 button700x900;
    };
    // The button's centre stays 58 from its side and 52 from the top: 600 - 58 = 542 and 800 - 52
    // = 748. For language 12 the x is simply 58, so widening the board to 700 leaves it alone.
    const Case cases[] = {{0, {542, 748}, {642, 848}}, {12, {58, 748}, {58, 848}}};
    for (const Case& c : cases) {
        // The language is chosen before the board is made, so the first position read already
        // depends on it.
        zorvan::setSupportedLangs({0, 12});
        zorvan::setLang(c.lang);
        auto* board = zorvan::make<GradientBoard>(scene(), Size(600, 800), true);
        ASSERT_NE(board, nullptr);
        // The gradient is inset 14 left and right, 20 at the bottom and 12 at the top: 600 - 28 =
        // 572 and 800 - 32 = 768.
        EXPECT_EQ(board->getGradient()->getContentSize(), (Size{572, 768}));
        EXPECT_EQ(board->getGradient()->getPosition(), (Vec2{14, 20}));
        EXPECT_EQ(board->getGradient()->getStartColor(), (engine::Color3B{84, 39, 159}));
        EXPECT_EQ(board->getGradient()->getEndColor(), (engine::Color3B{50, 23, 101}));
        EXPECT_EQ(board->getGradient()->getVector(), (Vec2{0, -1}));
        EXPECT_EQ(board->getFrame()->getContentSize(), (Size{600, 800}));
        // The 94 x 88 picture keeps a 32 x 32 middle: 94 - 31 - 32 = 31 and 88 - 28 - 32 = 28, so
        // opposite borders are equal.
        EXPECT_EQ(board->getFrame()->getCapInsets(), (engine::Rect{31, 28, 32, 32}));
        EXPECT_EQ(board->getFrame()->getPosition(), (Vec2{300, 400}));
        zorvan::FlatButton* button = zorvan::findChildById<zorvan::FlatButton>(board, "btn_close");
        ASSERT_EQ(button, board->getCloseButton());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getContentSize(), (Size{85, 85}));
        EXPECT_EQ(button->getPosition(), c.button600x800) << c.lang;

        board->setContentSize({700, 900});
        EXPECT_EQ(button->getPosition(), c.button700x900) << c.lang;
        EXPECT_EQ(board->getGradient()->getContentSize(), (Size{672, 868}));
        EXPECT_EQ(board->getGradient()->getPosition(), (Vec2{14, 20}));
        EXPECT_EQ(board->getFrame()->getPosition(), (Vec2{350, 450}));
        board->removeFromParent();
    }
}

TEST_F(GradientBoardTest, WithoutACloseButtonResizesAddNone) {
    auto* board = zorvan::make<GradientBoard>(scene(), Size(600, 400), false);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getCloseButton(), nullptr);
    // Compared with its own earlier value, so the test does not depend on how many parts a board
    // has.
    const std::size_t children = board->getChildrenCount();
    board->setContentSize({650, 450});
    board->setContentSize({500, 300});
    EXPECT_EQ(board->getChildrenCount(), children);
    EXPECT_EQ(zorvan::findChildById(board, "btn_close"), nullptr);
    // The last resize counts: 500 - 28 = 472 and 300 - 32 = 268.
    EXPECT_EQ(board->getGradient()->getContentSize(), (Size{472, 268}));
}

}  // namespace
