/*
 * Checks the element types that the game adds to the layout language, such as coin counters, video
 * buttons and the framed panel. Most tests build an element by name, cast it to its game class and
 * read back the arguments it was created with. Two tests look at the border with the general
 * maker: which types the custom maker claims, and what becomes of an element whose creation fails.
 * The desktop Java side and the picture frames are set up only in the tests that need them.
 */
#include "framework/ui/layout/CustomNodeMaker.h"

#include "engine/render/Label.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/widgets/GradientBoard.h"
#include "game/board/Drawer.h"
#include "host/java/DesktopFenwa.h"
#include "meta/CoinHud.h"
#include "meta/LevelProgress.h"
#include "meta/LevelUpButton.h"
#include "meta/TaskGiftButton.h"
#include "online/Avatar.h"
#include "tests/framework/ui/layout/LayoutTest.h"

namespace {

using nlohmann::json;

class CustomNodeMakerTest : public layout_test::LayoutTest {};

TEST_F(CustomNodeMakerTest, TheVersionLabel) {
    // Provides the Java method that the version text is read from, so it has to come before the
    // build.
    host::DesktopFenwa::shared()->install();
    auto* version = dynamic_cast<engine::Label*>(build("<Version/>"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), std::string("Version ") + host::DesktopFenwa::kVersion);
    EXPECT_EQ(version->getFontSize(), 20.0f);
    EXPECT_EQ(version->getTTFConfig().fontFilePath, "fonts/Roboto-Bold.ttf");
    EXPECT_EQ(version->getTextColor(), engine::Color4B(255, 255, 255, 255));
}

TEST_F(CustomNodeMakerTest, TheVersionLabelWithoutTheJavaMethod) {
    // Nothing is installed in this test, so the number is empty, but the label is still made with
    // its fixed prefix.
    auto* version = dynamic_cast<engine::Label*>(build("<Version/>"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "Version ");
}

TEST_F(CustomNodeMakerTest, GameWidgetsAreMadeWithTheirArguments) {
    auto* drawer = dynamic_cast<Drawer*>(build("<Drawer id='shape_drawer'/>"));
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->getCellSize(), 70);
    EXPECT_EQ(drawer->getName(), "shape_drawer") << "common attributes apply to game types too";

    // Only "true" asks for the round shape in these cases; "1" below gives a square one. Neither
    // has a picture address yet.
    auto* circle = dynamic_cast<Avatar*>(build("<Avatar circle='true'/>"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getType(), Avatar::kCircle);
    EXPECT_EQ(circle->getUrl(), "");
    auto* square = dynamic_cast<Avatar*>(build("<Avatar circle='1'/>"));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->getType(), Avatar::kSquare);

    // The progress bar needs this frame to be created, so it is registered just before the build.
    frame("level/lv_bar_progress.png", {300, 30});
    EXPECT_NE(dynamic_cast<LevelProgress*>(build("<LevelProgress/>")), nullptr);
}

TEST_F(CustomNodeMakerTest, TheThreeCoinCounters) {
    struct Case {
        const char* type;
        engine::Size size;
        const char* icon;
        float fontSize;
        bool touch;
        const char* background;
    };
    // The shop and dialog counters share all their values. The game counter is the one that can be
    // touched, uses a larger font and has no background picture.
    const Case cases[] = {
        {"GameCoinHud", {178, 82}, "coin_hud/icon_coins_game_nor.png", 36, true, ""},
        {"ShopCoinHud", {194, 70}, "coin_hud/icon_coins_nor.png", 32, false, "coin_hud/bg_coins.png"},
        {"DialogCoinHud", {194, 70}, "coin_hud/icon_coins_nor.png", 32, false, "coin_hud/bg_coins.png"},
    };
    for (const Case& c : cases) {
        auto* hud = dynamic_cast<CoinHud*>(build(std::string("<") + c.type + "/>"));
        ASSERT_NE(hud, nullptr) << c.type;
        // All three types get the same name, so a search by this name does not tell them apart.
        EXPECT_EQ(hud->getName(), "coinHud") << c.type;
        EXPECT_EQ(hud->getText(), "50") << "the wallet's starting coins";
        EXPECT_EQ(hud->getContentSize(), c.size) << c.type;
        EXPECT_EQ(hud->getIconName(), c.icon) << c.type;
        EXPECT_EQ(zorvan::getFontSize(hud->getLabel()), c.fontSize) << c.type;
        EXPECT_EQ(hud->getLabel()->getTTFConfig().fontFilePath, "fonts/Roboto-Bold.ttf") << c.type;
        EXPECT_EQ(hud->isTouchEnabled(), c.touch) << c.type;
        EXPECT_EQ(hud->getBackgroundName(), c.background) << c.type;
        EXPECT_EQ(hud->getTextAlign(), zorvan::FlatButton::kTextAlign::Horizontal);
        EXPECT_EQ(hud->getTextMargin(), 6.0f);
    }
}

TEST_F(CustomNodeMakerTest, TheGreenVideoButtons) {
    auto* levelUp = dynamic_cast<LevelUpButton*>(build("<LevelUpButton/>"));
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->getContentSize(), engine::Size(490, 136));
    EXPECT_EQ(levelUp->getBackgroundName(), "common/btn_green_nor.png");
    // The row belongs to the button and its labels are separate pointers, so each is checked
    // before it is read.
    ASSERT_NE(levelUp->getRow().amount, nullptr);
    EXPECT_EQ(levelUp->getRow().amount->getFontSize(), 52.0f);
    auto* gift = dynamic_cast<TaskGiftButton*>(build("<TaskGiftButton/>"));
    ASSERT_NE(gift, nullptr);
    // The gift button also has a multiplier label beside the amount, which is set in a smaller
    // font than on the level-up button, 48 against 52.
    ASSERT_NE(gift->getRow().multiplier, nullptr);
    EXPECT_EQ(gift->getRow().multiplier->getString(), "x3");
    EXPECT_EQ(gift->getRow().amount->getFontSize(), 48.0f);
}

TEST_F(CustomNodeMakerTest, TheFramedPanel) {
    // The close button is left out unless it is asked for.
    auto* plain = dynamic_cast<GradientBoard*>(build("<GradientBoard size='600,400'/>"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), engine::Size(600, 400));
    EXPECT_EQ(plain->getCloseButton(), nullptr);
    auto* closable = dynamic_cast<GradientBoard*>(build("<GradientBoard size='600,400' closeBtn='true'/>"));
    ASSERT_NE(closable, nullptr);
    EXPECT_NE(closable->getCloseButton(), nullptr);
}

TEST_F(CustomNodeMakerTest, OnlyTheGamesOwnTypesAreClaimed) {
    zorvan::CustomNodeMaker maker;
    // Null means "not mine": the custom maker declines general types and leaves them to makeNode,
    // which builds the same Label below.
    EXPECT_EQ(maker.makeCustomNode(json{{"type", "Label"}, {"text", "ok"}}), nullptr);
    EXPECT_EQ(maker.makeCustomNode(json{{"type", "drawer"}}), nullptr);
    // A type that is not a string is declined as well, where reading it as a string would throw.
    EXPECT_EQ(maker.makeCustomNode(json{{"type", 5}}), nullptr);
    EXPECT_NE(dynamic_cast<engine::Label*>(maker.makeNode(nullptr, json{{"type", "Label"}, {"text", "ok"}})), nullptr);
}

TEST_F(CustomNodeMakerTest, AGameWidgetWhoseInitFailsIsLeftOut) {
    // The progress bar frame is not registered here, so LevelProgress cannot be made. The failure
    // costs only that element: its sibling is still built and becomes the first child, with no
    // null or empty node in between.
    engine::Node* root = build("<Container><LevelProgress/><Container id='next'/></Container>");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren()[0]->getName(), "next");
}

}  // namespace
