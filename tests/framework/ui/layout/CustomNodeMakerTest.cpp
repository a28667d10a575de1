#include "framework/ui/layout/CustomNodeMaker.h"

#include "engine/render/Label.h"
#include "game/board/Drawer.h"
#include "host/java/DesktopFenwa.h"
#include "meta/LevelProgress.h"
#include "online/Avatar.h"
#include "tests/framework/ui/layout/LayoutTest.h"

namespace {

using nlohmann::json;

class CustomNodeMakerTest : public layout_test::LayoutTest {};

TEST_F(CustomNodeMakerTest, TheVersionLabel) {
    host::DesktopFenwa::shared()->install();
    auto* version = dynamic_cast<engine::Label*>(build("<Version/>"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), std::string("Version ") + host::DesktopFenwa::kVersion);
    EXPECT_EQ(version->getFontSize(), 20.0f);
    EXPECT_EQ(version->getTTFConfig().fontFilePath, "fonts/Roboto-Bold.ttf");
    EXPECT_EQ(version->getTextColor(), engine::Color4B(255, 255, 255, 255));
}

TEST_F(CustomNodeMakerTest, TheVersionLabelWithoutTheJavaMethod) {
    auto* version = dynamic_cast<engine::Label*>(build("<Version/>"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "Version ");
}

TEST_F(CustomNodeMakerTest, GameWidgetsAreMadeWithTheirArguments) {
    auto* drawer = dynamic_cast<Drawer*>(build("<Drawer id='shape_drawer'/>"));
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->getCellSize(), 70);
    EXPECT_EQ(drawer->getName(), "shape_drawer") << "common attributes apply to game types too";

    auto* circle = dynamic_cast<Avatar*>(build("<Avatar circle='true'/>"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getType(), Avatar::kCircle);
    EXPECT_EQ(circle->getUrl(), "");
    auto* square = dynamic_cast<Avatar*>(build("<Avatar circle='1'/>"));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->getType(), Avatar::kSquare);

    frame("level/lv_bar_progress.png", {300, 30});
    EXPECT_NE(dynamic_cast<LevelProgress*>(build("<LevelProgress/>")), nullptr);
}

TEST_F(CustomNodeMakerTest, OnlyTheGamesOwnTypesAreClaimed) {
    zorvan::CustomNodeMaker maker;
    EXPECT_EQ(maker.makeCustomNode(json{{"type", "Label"}, {"text", "ok"}}), nullptr);
    EXPECT_EQ(maker.makeCustomNode(json{{"type", "drawer"}}), nullptr);
    EXPECT_EQ(maker.makeCustomNode(json{{"type", 5}}), nullptr);
    EXPECT_NE(dynamic_cast<engine::Label*>(maker.makeNode(nullptr, json{{"type", "Label"}, {"text", "ok"}})), nullptr);
}

TEST_F(CustomNodeMakerTest, AGameWidgetWhoseInitFailsIsLeftOut) {
    engine::Node* root = build("<Container><LevelProgress/><Container id='next'/></Container>");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren()[0]->getName(), "next");
}

}  // namespace
