/*
 * Tests the stack of scene states and the functions that replace, push, rebuild and go back to
 * scenes. A push stores the running scene's state on the shared SceneStack::globalStack, and going
 * back pops a state and lets its factory build a fresh scene. CountedState shows when states are
 * destroyed, and JournalScene shows the order of life cycle calls. Scene changes requested from
 * the director take effect in the next frame, so a step stands between a request and the check of
 * the running scene.
 */
#include "framework/ui/scenes/SceneStack.h"

#include "engine/scene/TransitionScene.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "tests/framework/ui/scenes/JournalScene.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

namespace {

using ::testing::ElementsAre;
using zorvan::SceneStack;
using zorvan::SceneState;
using zorvan::StatefulScene;

/// Counts the states alive, so a test sees when one is destroyed.
class CountedState : public SceneState {
public:
    // Goes up in the constructor and down in the destructor, so it reads 0 once nothing holds a
    // counted state.
    static int alive;
    CountedState() { ++alive; }
    ~CountedState() override { --alive; }
    static CountedState* make() {
        auto* state = new CountedState();
        // Hands the creating reference to the autorelease pool. Unless someone retains the state,
        // it is gone when the frame ends.
        state->autorelease();
        return state;
    }
};
int CountedState::alive = 0;

using scene_test::FailingScene;
using scene_test::JournalScene;

/// Rebuilds as its base, as the tutorial does with the classic game.
class TutorialLike : public JournalScene {
public:
    // getState is inherited, so the state of this scene builds a plain JournalScene.
    TutorialLike() { name = "tutorial"; }
};

class SceneStackTest : public testing_support::EngineTest {
protected:
    // The journal pointer is static and outlives each fixture, while the vector it points to is a
    // member. TearDown clears the pointer before the base tears the engine down, so scenes that
    // end there write nothing.
    void SetUp() override {
        EngineTest::SetUp();
        JournalScene::journal = &journal;
    }
    void TearDown() override {
        JournalScene::journal = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> journal;
};

TEST_F(SceneStackTest, PopsComeBackInReverseOrder) {
    SceneStack& stack = SceneStack::globalStack;
    SceneState* first = CountedState::make();
    SceneState* second = CountedState::make();
    stack.push(first);
    stack.push(second);
    step();  // only the stack holds them now
    EXPECT_EQ(CountedState::alive, 2);
    EXPECT_EQ(stack.top(), second);
    EXPECT_EQ(stack.pop(), second);
    EXPECT_EQ(stack.pop(), first);
    // Popping or peeking at an empty stack gives null.
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_EQ(stack.top(), nullptr);
}

TEST_F(SceneStackTest, PoppedStateLivesUntilTheFrameEnds) {
    auto* state = new CountedState();  // a state with a factory, as makeState gives
    // This is the state with the factory. It goes in first, so it is still on the stack after the
    // counted one has been popped.
    SceneState* counted = SceneState::create([](SceneState* s) { return zorvan::create<JournalScene>(s); });
    SceneStack::globalStack.push(counted);
    SceneStack::globalStack.push(state);
    // Drops the reference held since new, leaving the stack as the only owner. The count can then
    // show how long pop keeps the state alive.
    state->release();
    step();
    SceneState* popped = SceneStack::globalStack.pop();
    EXPECT_EQ(CountedState::alive, 1) << "usable in the same frame";
    step();
    EXPECT_EQ(CountedState::alive, 0) << "destroyed when the frame ends";
    (void)popped;

    SceneState* restorable = SceneStack::globalStack.pop();
    auto* scene = dynamic_cast<JournalScene*>(restorable->restore());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->built, restorable) << "the factory hands the state to init";
}

TEST_F(SceneStackTest, PopToRootGivesTheFirstStatePushed) {
    SceneStack& stack = SceneStack::globalStack;
    EXPECT_EQ(stack.popToRoot(), nullptr);
    SceneState* first = CountedState::make();
    stack.push(first);
    stack.push(CountedState::make());
    stack.push(CountedState::make());
    // Everything above the first state is dropped as well, which leaves the stack empty.
    EXPECT_EQ(stack.popToRoot(), first);
    EXPECT_TRUE(stack.empty());
}

TEST_F(SceneStackTest, StackIsEmptyInEveryTest) {
    EXPECT_TRUE(SceneStack::globalStack.empty()) << "the reset hook released what earlier tests left";
    // This state is left on the stack when the test ends, so a further run of the test passes only
    // if the stack is emptied in between.
    SceneStack::globalStack.push(CountedState::make());
}

TEST_F(SceneStackTest, StateWithoutAFactoryRestoresNothing) {
    // An empty factory is allowed: restore gives null, the data starts as JSON null and the object
    // map can still be filled.
    SceneState* state = SceneState::create({});
    EXPECT_EQ(state->restore(), nullptr);
    EXPECT_TRUE(state->getData().is_null());
    state->getObjects().insert("scene", engine::Scene::create());
}

TEST_F(SceneStackTest, PlainReplaceRunsTheLifeCycleInOrder) {
    auto* first = zorvan::replaceSceneWithoutAnim<JournalScene>();
    step();
    ASSERT_EQ(director()->getRunningScene(), first);
    // Drops the entries of the first scene's own start, so the list below holds the switch alone.
    journal.clear();
    auto* second = zorvan::replaceSceneWithoutAnim<TutorialLike>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(journal.empty()) << "nothing happens inside the call";
    step();
    // The old scene exits and is cleaned up completely before the new one enters.
    EXPECT_THAT(journal, ElementsAre("journal exit start", "journal exit", "journal cleanup", "tutorial enter",
                                     "tutorial enter done"));
    EXPECT_EQ(director()->getRunningScene(), second);
}

TEST_F(SceneStackTest, PushKeepsTheRunningScenesStateAndGoingBackSlidesItIn) {
    zorvan::replaceSceneWithoutAnim<JournalScene>();
    step();
    auto* mode = zorvan::pushSceneWithoutAnim<TutorialLike>();
    ASSERT_NE(mode, nullptr);
    // The stored state is that of the JournalScene being left, not of the scene just pushed.
    EXPECT_EQ(SceneStack::globalStack.size(), 1u);
    step();
    EXPECT_EQ(director()->getRunningScene(), mode);

    ASSERT_TRUE(zorvan::goBackToStackedScene());
    step();
    auto* transition = dynamic_cast<zorvan::TransitionPopOut*>(director()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.3f);
    EXPECT_NE(dynamic_cast<JournalScene*>(transition->getInScene()), nullptr);
    // The cast above would also succeed for a TutorialLike, as it derives from JournalScene. This
    // one rules that out.
    EXPECT_EQ(dynamic_cast<TutorialLike*>(transition->getInScene()), nullptr) << "a fresh scene of the kept kind";
    EXPECT_FALSE(zorvan::goBackToStackedScene()) << "an empty stack: the scene stays";
}

TEST_F(SceneStackTest, PushDuringATransitionKeepsNothing) {
    zorvan::replaceSceneWithoutAnim<JournalScene>();
    step();
    director()->replaceScene(engine::TransitionScene::create(1.0f, zorvan::create<JournalScene>()));
    step();
    ASSERT_TRUE(director()->isInTransition());
    // The running scene is now the transition, which has no state to offer. The push still goes
    // ahead, but the stack stays empty.
    EXPECT_NE(zorvan::pushSceneWithoutAnim<TutorialLike>(), nullptr);
    EXPECT_TRUE(SceneStack::globalStack.empty());
    EXPECT_FALSE(zorvan::rebuildRunningScene()) << "nor is there anything to rebuild";
}

TEST_F(SceneStackTest, PushOfASceneThatFailsKeepsTheStateAndTheScene) {
    auto* running = zorvan::replaceSceneWithoutAnim<JournalScene>();
    step();
    EXPECT_EQ(zorvan::pushSceneWithoutAnim<FailingScene>(), nullptr);
    // The running scene's state was stored although the new scene could not be built, and it stays
    // on the stack.
    EXPECT_EQ(SceneStack::globalStack.size(), 1u);
    EXPECT_EQ(zorvan::replaceSceneWithoutAnim<FailingScene>(), nullptr);
    step();
    EXPECT_EQ(director()->getRunningScene(), running);
}

TEST_F(SceneStackTest, RebuildGivesAFreshSceneOfTheStatesKind) {
    auto* first = zorvan::replaceSceneWithoutAnim<JournalScene>();
    step();
    ASSERT_TRUE(zorvan::rebuildRunningScene());
    step();
    auto* rebuilt = dynamic_cast<JournalScene*>(director()->getRunningScene());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, first);

    zorvan::replaceSceneWithoutAnim<TutorialLike>();
    step();
    ASSERT_TRUE(zorvan::rebuildRunningScene());
    step();
    engine::Scene* base = director()->getRunningScene();
    EXPECT_NE(dynamic_cast<JournalScene*>(base), nullptr);
    EXPECT_EQ(dynamic_cast<TutorialLike*>(base), nullptr) << "a subclass with its base's state rebuilds the base";
}

// The stacked state's factory runs into a failing init and yields no scene. Going back then
// reports false, and a transition around a null scene cannot be created either, so the running
// scene is not disturbed.
TEST_F(SceneStackTest, GoingBackToAStateThatBuildsNothingStays) {
    auto* running = zorvan::replaceSceneWithoutAnim<JournalScene>();
    step();
    SceneStack::globalStack.push(zorvan::makeState<FailingScene>());
    EXPECT_FALSE(zorvan::goBackToStackedScene());
    EXPECT_EQ(zorvan::TransitionPopOut::create(0.3f, nullptr), nullptr);
    step();
    EXPECT_EQ(director()->getRunningScene(), running);
}

TEST_F(SceneStackTest, SlideBackMovesBothScenesByTheWindowWidth) {
    // Both scenes are held by references because their positions are read after each has left the
    // stage.
    engine::RefPtr<JournalScene> outgoing(zorvan::replaceSceneWithoutAnim<JournalScene>());
    step();
    engine::RefPtr<TutorialLike> incoming(zorvan::create<TutorialLike>());
    director()->replaceScene(zorvan::TransitionPopOut::create(0.3f, incoming.get()));
    // A frame of zero length puts the scenes at their starting positions without moving them.
    step(0.0f);
    EXPECT_EQ(incoming->getPosition(), engine::Vec2(-750, 0)) << "fully off screen to the left";
    EXPECT_TRUE(dynamic_cast<engine::TransitionScene*>(director()->getRunningScene())->isInSceneOnTop());
    // Half of the 0.3 s has passed, so each scene has moved half the width of 750. The two stay
    // exactly one width apart.
    step(0.15f);
    EXPECT_FLOAT_EQ(incoming->getPositionX(), -375);
    EXPECT_FLOAT_EQ(outgoing->getPositionX(), 375);
    step(0.15f);
    // The slide is complete; one more frame swaps the transition for the incoming scene.
    step();
    EXPECT_EQ(incoming->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(outgoing->getPosition(), engine::Vec2(750, 0));
    EXPECT_EQ(director()->getRunningScene(), incoming.get());

    auto* next = zorvan::create<JournalScene>();
    // The push slides the other way: the new scene comes in from 750 on the right, and the old one
    // leaves to -750.
    director()->replaceScene(zorvan::TransitionPushIn::create(0.3f, next));
    step(0.0f);
    EXPECT_EQ(next->getPosition(), engine::Vec2(750, 0));
    advance(0.4f);
    EXPECT_EQ(next->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(incoming->getPosition(), engine::Vec2(-750, 0));
}

}  // namespace
