/*
 * Drives the director step by step and checks what happens in which order. Scene changes are
 * requests that wait for the next step, and journal scenes write their life-cycle calls into one
 * shared list that the tests compare as a whole. Further tests cover functions posted to the main
 * loop, stopping and ending, the pool that drains after a step, and the scaling between frame and
 * design sizes. SetUp brings the old scene on stage and empties the journal, so each test starts
 * from a running scene.
 */
#include "engine/scene/Director.h"

#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/MainLoop.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Director;
using engine::Scene;
using engine::Size;
using engine::TransitionScene;
using testing_support::EngineTest;

using Journal = std::vector<std::string>;

// A scene that writes its life-cycle calls into a shared journal.
class JournalScene : public Scene {
public:
    // Label and journal are set before init(), so a life-cycle call finds a valid journal. The
    // scene is handed out autoreleased: unless something retains it, it goes when the pool drains
    // at the end of the step.
    static JournalScene* create(const std::string& name, Journal* journal) {
        auto* scene = new JournalScene();
        scene->m_label = name;
        scene->m_journal = journal;
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Like the other overrides, this writes its entry before calling the base class, so the
    // journal shows the order in which the calls start.
    void onEnter() override {
        m_journal->push_back(m_label + ".onEnter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_journal->push_back(m_label + ".onEnterTransitionDidFinish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_journal->push_back(m_label + ".onExitTransitionDidStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        m_journal->push_back(m_label + ".onExit");
        Scene::onExit();
    }
    void cleanup() override {
        m_journal->push_back(m_label + ".cleanup");
        Scene::cleanup();
    }

private:
    std::string m_label;
    // Not owned. The journal must outlive the scene, which still writes to it on exit and cleanup.
    Journal* m_journal = nullptr;
};

class JournalTransition : public TransitionScene {
public:
    // A failed init deletes the object directly because it is not in the pool yet; after success
    // the pool takes charge of the first reference.
    static JournalTransition* create(float duration, Scene* incoming, Journal* journal) {
        auto* transition = new JournalTransition();
        transition->m_journal = journal;
        if (!transition->initWithDuration(duration, incoming)) {
            delete transition;
            return nullptr;
        }
        transition->autorelease();
        return transition;
    }
    void onEnter() override {
        m_journal->push_back("transition.onEnter");
        TransitionScene::onEnter();
    }

private:
    Journal* m_journal = nullptr;
};

// Runs a function at its first step, like a callback inside an action.
class CallOnStep : public engine::ActionInstant {
public:
    // Takes the function by value and moves it into the action. Running it as an action lets a
    // test execute code in the middle of a step.
    static CallOnStep* create(std::function<void()> fn) {
        auto* action = new CallOnStep();
        action->m_fn = std::move(fn);
        action->autorelease();
        return action;
    }
    // The clone copies the function, so whatever that function captured by reference is shared
    // with the original.
    CallOnStep* clone() const override { return create(m_fn); }
    // A plain call has no opposite, so the reverse is just another copy.
    CallOnStep* reverse() const override { return clone(); }
    void update(float) override { m_fn(); }

private:
    std::function<void()> m_fn;
};

class DirectorTest : public EngineTest {
protected:
    // The replacement takes effect in the step, so the clear must follow it. Otherwise the old
    // scene's entry calls would show up in the journal of the test.
    void SetUp() override {
        EngineTest::SetUp();
        m_old = JournalScene::create("old", &journal);
        director()->replaceScene(m_old);
        step();
        journal.clear();
    }
    JournalScene* oldScene() { return m_old; }
    Journal journal;

private:
    // Held without a reference of its own; the pointer relies on the director keeping the scene
    // alive.
    JournalScene* m_old = nullptr;
};

TEST_F(DirectorTest, PlainReplaceRunsTheLifeCycleInOrderAtTheNextStep) {
    auto* next = JournalScene::create("new", &journal);
    director()->replaceScene(next);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(director()->getRunningScene(), oldScene());
    step();
    // Without a transition the scenes do not overlap: the old one has exited and been cleaned up
    // before the new one enters.
    EXPECT_EQ(journal, (Journal{"old.onExitTransitionDidStart", "old.onExit", "old.cleanup", "new.onEnter",
                                "new.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(DirectorTest, TransitionRunsTheLifeCycleInOrderAndHandsOverAtFinish) {
    auto* next = JournalScene::create("new", &journal);
    auto* transition = JournalTransition::create(0.5f, next, &journal);
    director()->replaceScene(transition);
    step();
    // During a transition both scenes are live. The old one has been told it is leaving but has
    // not exited, and the new one has entered but has not been told that the transition is over.
    EXPECT_EQ(journal, (Journal{"transition.onEnter", "old.onExitTransitionDidStart", "new.onEnter"}));
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), transition);

    journal.clear();
    transition->finish();
    transition->finish();  // a second finish does nothing
    step();
    // The three calls still missing above arrive now, each once despite the double finish.
    EXPECT_EQ(journal, (Journal{"old.onExit", "old.cleanup", "new.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_FALSE(director()->isInTransition());
    advance(1.0f);
    EXPECT_EQ(journal.size(), 3u);  // nothing enters twice
}

TEST_F(DirectorTest, TransitionThatNeverFinishesIsFinishedAfterItsLimitWithALog) {
    auto* next = JournalScene::create("new", &journal);
    director()->replaceScene(JournalTransition::create(0.3f, next, &journal));
    // The limit is the duration plus the grace time. This stops 0.1 seconds short of it, and the
    // next 0.5 seconds go 0.4 past it.
    advance(0.3f + TransitionScene::kFinishGrace - 0.1f);
    EXPECT_TRUE(director()->isInTransition());
    advance(0.5f);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_TRUE(logs().contains("transition did not finish"));
}

TEST_F(DirectorTest, TransitionWithoutIncomingSceneFailsToCreate) {
    EXPECT_EQ(TransitionScene::create(0.3f, nullptr), nullptr);
}

TEST_F(DirectorTest, ReplaceAskedInsideAnActionCallbackHappensAtTheNextStep) {
    auto* next = JournalScene::create("new", &journal);
    bool stillOldInsideCallback = false;
    engine::Node* actor = engine::Node::create();
    oldScene()->addChild(actor);
    // The action runs inside the coming step, and a replace asked there waits for the step after
    // it. Switching at once would take the scene away while its own action is still running.
    actor->runAction(CallOnStep::create([&] {
        director()->replaceScene(next);
        stillOldInsideCallback = director()->getRunningScene() == oldScene();
    }));
    step();
    EXPECT_TRUE(stillOldInsideCallback);
    EXPECT_EQ(director()->getRunningScene(), oldScene());
    // The previous step drained the pool, so the director must hold its own reference to the
    // waiting scene for this to work.
    step();
    EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(DirectorTest, ReplaceAskedInsideATouchCallbackHappensAtTheNextStep) {
    auto* next = JournalScene::create("new", &journal);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, which is what lets the listener receive its end as well.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    bool stillOldInsideCallback = false;
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) {
        director()->replaceScene(next);
        stillOldInsideCallback = director()->getRunningScene() == oldScene() && oldScene()->isRunning();
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, oldScene());
    // The touches are injected outside a step and the callback runs at once, so the empty journal
    // below proves that the replacement itself was put off.
    director()->getEventDispatcher()->injectTouchBegan(0, engine::Vec2(10, 10));
    director()->getEventDispatcher()->injectTouchEnded(0, engine::Vec2(10, 10));
    EXPECT_TRUE(stillOldInsideCallback);
    EXPECT_TRUE(journal.empty());
    step();
    EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(DirectorTest, NewSceneInitRunsBeforeTheOldSceneExits) {
    // Building the next scene while the old one still runs is safe: nothing leaves before the step.
    auto* next = JournalScene::create("new", &journal);
    director()->replaceScene(next);
    EXPECT_TRUE(oldScene()->isRunning());
    EXPECT_FALSE(next->isRunning());
    step();
    EXPECT_TRUE(next->isRunning());
}

TEST_F(DirectorTest, PostedFunctionsRunInOrderAtTheNextStepAndLaterPostsWait) {
    std::vector<int> ran;
    auto* loop = engine::MainLoop::shared();
    // The inner post is made while posted functions are being run. It must wait for the next step,
    // giving 1, 2 and then 3; otherwise a function that posts itself again could keep one step
    // going forever.
    loop->postToMain([&] {
        ran.push_back(1);
        loop->postToMain([&] { ran.push_back(3); });
    });
    loop->postToMain([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(DirectorTest, PostsFromAnotherThreadArrive) {
    int value = 0;
    // The join guarantees that the post is queued before the step. The value is then written on
    // the test's thread, which runs the step, so it needs no lock.
    std::thread worker([&] { engine::MainLoop::shared()->postToMain([&] { value = 42; }); });
    worker.join();
    step();
    EXPECT_EQ(value, 42);
}

TEST_F(DirectorTest, StoppedAnimationHoldsWorkButTheClockMoves) {
    int fired = 0;
    // A delay of 0 makes this due at the first step that does its work, so it would fire straight
    // away if the stop were ignored.
    oldScene()->scheduleOnce([&](float) { ++fired; }, 0.0f, "x");
    engine::MainLoop::shared()->postToMain([&] { ++fired; });
    director()->stopAnimation();
    const double before = engine::Clock::shared()->wallTime();
    advance(1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(engine::Clock::shared()->wallTime() - before, 1.0, 1e-6);
    director()->startAnimation();
    step();
    // The scheduled function and the posted one each ran once: work held back by the stop is kept,
    // not dropped.
    EXPECT_EQ(fired, 2);
}

TEST_F(DirectorTest, EndRunsTheEndHooksOnce) {
    int flushed = 0;
    engine::MainLoop::shared()->addEndHook([&] { ++flushed; });
    // The hooks run inside end() itself, with no step in between.
    director()->end();
    director()->end();
    EXPECT_EQ(flushed, 1);
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(DirectorTest, AResetDropsWhatWasPostedAndTheEndHooks) {
    int ran = 0;
    engine::MainLoop::shared()->postToMain([&] { ++ran; });
    engine::MainLoop::shared()->addEndHook([&] { ++ran; });
    engine::Director::resetForTest();
    // Both leftovers get their chance to raise the counter: the step would run a surviving post,
    // and end() a surviving hook.
    engine::Director::shared()->step(0.0f);
    engine::Director::shared()->end();
    EXPECT_EQ(ran, 0);
}

TEST_F(DirectorTest, PoolDrainsAtTheEndOfEachStep) {
    engine::Node* loose = engine::Node::create();
    // One reference belongs to the pool and this one to the test, which makes 2. The drain leaves
    // 1, so the pointer is still valid for the check and the release.
    loose->retain();
    EXPECT_EQ(loose->getReferenceCount(), 2u);
    step();
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    loose->release();
}

TEST_F(DirectorTest, ScaleIsOneWithoutAView) {
    EXPECT_FLOAT_EQ(director()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(director()->getScaleY(), 1.0f);
    // With no view to ask, the visible size is the base design size of 750x1334.
    EXPECT_EQ(director()->getVisibleSize(), Size(750, 1334));
}

struct DesignCase {
    Size frame;
    Size design;
};

TEST_F(DirectorTest, DesignResolutionShowsTheWholeDesignArea) {
    // The design area keeps the frame's shape and covers at least 750x1334, so the larger of the
    // two ratios applies. For 1080x1920 that is 1334 / 1920 = 0.6948, giving a width of 750.375;
    // for 1080x2400 it is 750 / 1080 = 0.6944, giving a height of 1666.67.
    const DesignCase cases[] = {
        {{750, 1334}, {750, 1334}},
        {{1080, 1920}, {750.375f, 1334}},
        {{1080, 2400}, {750, 1666.6667f}},
        {{1536, 2048}, {1000.5f, 1334}},
    };
    for (const auto& c : cases) {
        Size design = engine::GLView::designSizeForFrame(c.frame);
        EXPECT_NEAR(design.width, c.design.width, 0.01f) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(design.height, c.design.height, 0.01f) << c.frame.width << "x" << c.frame.height;

        auto* view = engine::GLView::create("tarnesk", c.frame);
        view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
        EXPECT_EQ(director()->getVisibleSize(), design);
        // The scaled design may reach the frame's edge but not pass it; the 0.01 allows for float
        // rounding.
        EXPECT_LE(design.width * director()->getScaleX(), c.frame.width + 0.01f);
        EXPECT_LE(design.height * director()->getScaleY(), c.frame.height + 0.01f);
    }
}

TEST_F(DirectorTest, PushAndPopReenterTheSceneBelow) {
    auto* top = JournalScene::create("top", &journal);
    director()->pushScene(top);
    step();
    // The covered scene exits without cleanup because it will come back, whereas the popped scene
    // below is cleaned up before the old one enters again.
    EXPECT_EQ(journal,
              (Journal{"old.onExitTransitionDidStart", "old.onExit", "top.onEnter", "top.onEnterTransitionDidFinish"}));
    journal.clear();
    director()->popScene();
    step();
    EXPECT_EQ(journal, (Journal{"top.onExitTransitionDidStart", "top.onExit", "top.cleanup", "old.onEnter",
                                "old.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director()->getRunningScene(), oldScene());
}

}  // namespace
