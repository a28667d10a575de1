#include "app/MenuDialog.h"

#include "tests/game/classic/GameSceneFixture.h"

namespace {

class MenuDialogTest : public classic_test::GameSceneTest {};

TEST_F(MenuDialogTest, ReplayReportsZeroHomeOneAndPlayJustCloses) {
    struct Case {
        const char* button;
        std::vector<int> results;
    };
    for (const Case& c : {Case{"btn_replay", {0}}, Case{"btn_home", {1}}, Case{"btn_play", {}}}) {
        SCOPED_TRACE(c.button);
        std::vector<int> results;
        engine::RefPtr<MenuDialog> menu(zorvan::show<MenuDialog>());
        ASSERT_NE(menu, nullptr);
        menu->setCallback([&results](int result) { results.push_back(result); });
        EXPECT_EQ(menu->getBgOpacity(), 205);
        advance(0.6f);
        tapOn(zorvan::findChildById(menu->getContent(), c.button));
        advance(1.0f);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(menu->getParent(), nullptr);
    }
}

}  // namespace
