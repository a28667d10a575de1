/*
 * Checks that setContent turns a layout name into child nodes of a StatefulScene, and that an
 * unknown name leaves the child count alone.
 */
#include "framework/ui/scenes/StatefulScene.h"

#include "framework/ui/scenes/SceneTemplates.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

class GameLike : public zorvan::StatefulScene {
public:
    zorvan::SceneState* getState() override { return zorvan::makeState<GameLike>(); }
};

class StatefulSceneTest : public testing_support::EngineTest {};

TEST_F(StatefulSceneTest, SetContentBuildsTheLayoutOfThatName) {
    // The name "game" resolves to layout/game.xml, so the file must be written before setContent
    // is called.
    testing_support::writeTextFile(writableDir() / "layout/game.xml",
                                   R"(<Container id="content" size="100,50"><Container id="frame"/></Container>)");
    auto* scene = zorvan::create<GameLike>();
    scene->setContent("game");
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    engine::Node* content = scene->getChildren()[0];
    EXPECT_EQ(content->getName(), "content");
    EXPECT_EQ(content->getContentSize(), engine::Size(100, 50));
    EXPECT_NE(zorvan::findChildById(scene, "frame"), nullptr);

    // The one child counted here comes from the earlier call, and no exception or empty node
    // results from the failed one.
    scene->setContent("missing");
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "a layout that does not build adds nothing";
}

}  // namespace
