/*
 * Checks how the drop scene is left: with nothing on the global scene stack it stays, otherwise
 * the kept state builds the scene that replaces it.
 */
#include "game/fallingblock/DropScene.h"

#include "engine/events/EventDispatcher.h"
#include "framework/ui/scenes/SceneStack.h"
#include "framework/ui/scenes/SceneState.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

namespace {

class DropSceneTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The stack is global and would carry its entries into the next test, including a lambda
        // that refers to a local variable of this one.
        zorvan::SceneStack::globalStack.clear();
        EngineTest::TearDown();
    }
};

TEST_F(DropSceneTest, LeavingRebuildsTheSceneWhoseStateWasKept) {
    auto* drop = zorvan::create<DropScene>();
    ASSERT_NE(drop, nullptr);
    director()->replaceScene(drop);
    step();
    EXPECT_FALSE(drop->leave()) << "nothing kept: the scene stays";
    step();
    EXPECT_EQ(director()->getRunningScene(), drop);

    int built = 0;
    zorvan::SceneStack::globalStack.push(zorvan::SceneState::create([&built](zorvan::SceneState*) -> engine::Scene* {
        ++built;
        return engine::Scene::create();
    }));
    // Leaves by key this time, not by calling leave(); the state must be built once and removed
    // from the stack.
    director()->getEventDispatcher()->injectKeyReleased(static_cast<engine::KeyCode>(6));
    step();
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(zorvan::SceneStack::globalStack.empty());
    EXPECT_NE(director()->getRunningScene(), drop);
}

}  // namespace
