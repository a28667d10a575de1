/*
 * Drives the director's action manager through real nodes and checks which actions take part in a
 * step, in what order, and what happens when a callback changes the running actions in the middle
 * of it. A test puts nodes in the running scene, queues actions with runAction and then spends
 * time with step or advance; queuing alone moves nothing. LoggingAction writes the order of
 * updates into a vector of the test, and MortalNode reports its deletion through a bool of the
 * test. Both hold plain pointers to those locals, so the locals must outlive the last update or
 * deletion that writes to them.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include "tests/support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using testing_support::EngineTest;

/// Notes its own destruction, so tests can tell when a removed node actually died.
class MortalNode : public Node {
public:
    // The node is autoreleased, so the pool keeps a reference until the step ends; a test that
    // wants to see the node die has to step once before removing it. A null pointer turns the
    // notice off.
    static MortalNode* create(bool* destroyed) {
        auto* node = new MortalNode();
        node->init();
        node->m_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~MortalNode() override {
        if (m_destroyed)
            *m_destroyed = true;
    }

private:
    bool* m_destroyed = nullptr;
};

class ActionManagerTest : public EngineTest {
protected:
    // The scene owns the node, so the returned pointer is good until the node is removed. Being in
    // the running scene also matters for time: actions of a node outside it wait.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

/// Notes its name at every update; with `onUpdate`, also runs that.
class LoggingAction : public ActionInterval {
public:
    // A duration of 0 makes an action that logs once and is finished; the 1000 seconds used below
    // keep one running for the whole test.
    static LoggingAction* create(std::vector<std::string>* log, std::string name, float duration,
                                 std::function<void(LoggingAction*)> onUpdate = {}) {
        auto* action = new LoggingAction();
        action->initWithDuration(duration);
        action->m_log = log;
        action->m_name = std::move(name);
        action->m_onUpdate = std::move(onUpdate);
        action->autorelease();
        return action;
    }
    // The copy writes to the same log under the same name and gets its own copy of the callback.
    LoggingAction* clone() const override { return create(m_log, m_name, m_duration, m_onUpdate); }
    LoggingAction* reverse() const override { return clone(); }
    // The name is logged before the callback runs, so an action that stops itself there has still
    // left its entry. Nothing of the action is touched after the callback.
    void update(float) override {
        m_log->push_back(m_name);
        if (m_onUpdate)
            m_onUpdate(this);
    }

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
    std::function<void(LoggingAction*)> m_onUpdate;
};

TEST_F(ActionManagerTest, TargetsThatAllFinishInOneStepLeaveTheOthersInFirstActionOrder) {
    // However many targets stay running around the ones that empty, the order of the next steps is the order
    // in which the targets got their first action: the survivors as they were, then those that came back, in
    // the order they came back.
    for (int staying : {0, 1, 10}) {
        SCOPED_TRACE(staying);
        std::vector<std::string> log;
        std::vector<Node*> stayers;
        auto addStayers = [&](int count) {
            for (int i = 0; i < count; ++i) {
                stayers.push_back(addNode());
                // The number comes from the shared vector, so the names run on from the first
                // group of stayers to the second.
                const std::string name = "k" + std::to_string(stayers.size());
                stayers.back()->runAction(LoggingAction::create(&log, name, 1000.0f));
            }
        };
        // Integer division: 1 stayer gives 0 before and 1 after, 10 stayers give k1 to k5 before
        // and k6 to k10 after.
        addStayers(staying / 2);  // before the ones that empty
        Node* a = addNode();
        Node* b = addNode();
        Node* c = addNode();
        for (Node* node : {a, b, c}) {
            const std::string name = node == a ? "a" : node == b ? "b" : "c";
            // Zero duration finishes both actions of a node at their first update, so a, b and c
            // all become empty within one step.
            node->runAction(LoggingAction::create(&log, name + "1", 0.0f));
            node->runAction(LoggingAction::create(&log, name + "2", 0.0f));
        }
        addStayers(staying - staying / 2);  // and after them
        std::vector<std::string> before;
        std::vector<std::string> after;
        for (int i = 1; i <= staying; ++i) (i <= staying / 2 ? before : after).push_back("k" + std::to_string(i));

        step();
        std::vector<std::string> expected = before;
        for (const char* name : {"a1", "a2", "b1", "b2", "c1", "c2"}) expected.push_back(name);
        expected.insert(expected.end(), after.begin(), after.end());
        EXPECT_EQ(log, expected);
        EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), static_cast<std::size_t>(staying));

        log.clear();
        Node* d = addNode();
        // The order c, a, d, b differs from the first round and puts a node that never had an
        // action in the middle, so neither a remembered place nor the creation order gives the
        // expected log.
        c->runAction(LoggingAction::create(&log, "c", 0.0f));
        a->runAction(LoggingAction::create(&log, "a", 0.0f));
        d->runAction(LoggingAction::create(&log, "d", 0.0f));
        b->runAction(LoggingAction::create(&log, "b", 0.0f));
        step();
        expected = before;
        expected.insert(expected.end(), after.begin(), after.end());
        for (const char* name : {"c", "a", "d", "b"}) expected.push_back(name);
        EXPECT_EQ(log, expected);
        // The log belongs to this pass of the loop. The stayers would run for 1000 seconds, so
        // they must be gone before another step writes to it.
        for (Node* node : stayers) node->removeFromParent();
        for (Node* node : {a, b, c, d}) node->removeFromParent();
        EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionManagerTest, ActionRemovedDuringItsOwnStepLetsTheRestOfTheStepRun) {
    std::vector<std::string> log;
    Node* node = addNode();
    Node* later = addNode();
    LoggingAction* laterAction = LoggingAction::create(&log, "later", 1000.0f);
    const RefPtr<LoggingAction> keepLaterAction(laterAction);  // the stopper names it at every step
    node->runAction(
        LoggingAction::create(&log, "self", 1000.0f, [node](LoggingAction* self) { node->stopAction(self); }));
    // Sits right behind the action that removes itself, the place that is skipped if the walk over
    // the list does not allow for the removal.
    node->runAction(LoggingAction::create(&log, "next", 1000.0f));
    // Stops an action of a target later in the order: that one does not take this step.
    node->runAction(LoggingAction::create(&log, "stopper", 1000.0f,
                                          [later, laterAction](LoggingAction*) { later->stopAction(laterAction); }));
    later->runAction(laterAction);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "next", "stopper"}));
    // "next" and "stopper" remain; "self" left during its own update.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(later->getNumberOfRunningActions(), 0u);

    log.clear();
    // The stopper still names the old action at the coming step. That one no longer runs, so the
    // new action on the same node is not affected.
    later->runAction(LoggingAction::create(&log, "again", 1000.0f));  // an emptied target starts afresh
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"next", "stopper", "again"}));
}

// Place is instant and the move has zero duration, yet both wait for the step. There they run in
// the order they were added: (9, 9) first, then one more in x gives (10, 9).
TEST_F(ActionManagerTest, RunActionNeverStepsInsideTheCall) {
    Node* node = addNode();
    node->runAction(Place::create(Vec2(9.0f, 9.0f)));
    node->runAction(MoveBy::create(0.0f, Vec2(1.0f, 0.0f)));
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    step();
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 9.0f));
}

TEST_F(ActionManagerTest, ActionRunFromACallbackStartsAtTheNextStep) {
    Node* node = addNode();
    // The move is added while a step is under way. Had it joined that step, x would already be 30
    // after the first half second instead of 0.
    node->runAction(CallFunc::create([node] { node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f))); }));
    step(0.5f);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    step(0.5f);  // its first step counts the full dt
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(ActionManagerTest, CallbackStoppingItsOwnNodeEndsTheRestOfTheStep) {
    Node* node = addNode();
    Node* other = addNode();
    int later = 0;
    int restarted = 0;
    node->runAction(Sequence::create({
        CallFunc::create([&] {
            // Stops the sequence this callback belongs to and also the second one queued below,
            // whose delay would end in this very step. Neither may raise "later".
            node->stopAllActions();
            // A new sequence on the same node, as a tutorial page does.
            node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++restarted; })}));
        }),
        CallFunc::create([&] { ++later; }),
        MoveBy::create(1.0f, Vec2(5.0f, 0.0f)),
    }));
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++later; })}));
    // Needs both steps of 0.1 s to cover its 10 units, so it shows that the other node kept its
    // time throughout.
    other->runAction(MoveBy::create(0.2f, Vec2(10.0f, 0.0f)));
    step(0.1f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(restarted, 0);
    // What is left is the sequence started in the callback. It has had no time yet, so the next
    // 0.1 s completes its delay.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.1f);
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
    // stopAllActions touched only that node.
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.0f);
}

TEST_F(ActionManagerTest, StopAllActionsLeavesChildrenRunning) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    child->runAction(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    // Only the parent's own move goes; the child is then half way through its second, at 5 of 10.
    parent->stopAllActions();
    step(0.5f);
    EXPECT_EQ(parent->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 5.0f);
}

TEST_F(ActionManagerTest, CallbackRemovingItsNodeKeepsItAliveUntilTheStepEnds) {
    struct RemovalCase {
        // Each row builds the action that takes the node out, to be placed in the middle of the
        // same longer sequence.
        std::string name;
        std::function<FiniteTimeAction*(Node*)> remover;
    };
    const std::vector<RemovalCase> cases = {
        {"RemoveSelf", [](Node*) { return RemoveSelf::create(); }},
        {"CallFuncRemove", [](Node* node) { return CallFunc::create([node] { node->removeFromParent(); }); }},
        {"CallFuncRemoveAndStop",
         [](Node* node) {
             return CallFunc::create([node] {
                 node->removeFromParent();
                 node->stopAllActions();
                 node->setPosition(Vec2(1.0f, 1.0f));  // still a valid object here
             });
         }},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        int pending = 0;
        MortalNode* node = MortalNode::create(&destroyed);
        scene()->addChild(node);
        step();  // the pool lets go: only the scene holds the node now
        // With another reference around, the node could not die in the step and the check of
        // "destroyed" would say nothing about the manager.
        ASSERT_EQ(node->getReferenceCount(), 1u);
        // The removal comes at 0.1 s with a callback and a fade still behind it in the sequence,
        // and with a second sequence on the node due at 0.2 s. All of that has to be dropped.
        node->runAction(Sequence::create(
            {DelayTime::create(0.1f), c.remover(node), CallFunc::create([&] { ++pending; }), FadeOut::create(0.2f)}));
        node->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { ++pending; })}));
        step(0.1f);
        // The node is gone when step returns, not some steps later. From here on its pointer is
        // dead, so the checks use the flag, the counter and the manager.
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(pending, 0);
        advance(0.5f);
        EXPECT_EQ(pending, 0);
        EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionManagerTest, CallbackDestroyingAnotherNodeStopsItsActions) {
    Node* first = addNode();
    bool destroyed = false;
    MortalNode* second = MortalNode::create(&destroyed);
    scene()->addChild(second);
    // Ends the pool's hold on the second node, so that removing it from the scene can destroy it.
    step();
    int secondCalls = 0;
    // The first node got its action first and is stepped first, so the second one is removed
    // before its turn comes.
    first->runAction(CallFunc::create([&] { second->removeFromParent(); }));
    second->runAction(CallFunc::create([&] { ++secondCalls; }));
    // An endless action would never leave by itself, so the count of 0 at the end shows that the
    // removal dropped it.
    second->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    step();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(secondCalls, 0);
    // A node created now may reuse the freed address; it starts clean and runs normally.
    Node* third = addNode();
    third->runAction(MoveBy::create(0.1f, Vec2(1.0f, 0.0f)));
    step(0.1f);
    EXPECT_FLOAT_EQ(third->getPositionX(), 1.0f);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CallbackReplacingTheSceneIsSafe) {
    Node* node = addNode();
    int before = 0;
    int after = 0;
    node->runAction(Sequence::create({
        DelayTime::create(0.1f),
        CallFunc::create([&] {
            ++before;
            // This only requests the change. The callback behind it still runs in the same step,
            // which is why "before" reaches 2.
            director()->replaceScene(Scene::create());
        }),
        CallFunc::create([&] { ++before; }),
        DelayTime::create(0.1f),
        CallFunc::create([&] { ++after; }),
    }));
    step(0.1f);
    EXPECT_EQ(before, 2);  // the change waits for the next step
    EXPECT_EQ(director()->getRunningScene(), scene());
    // The second delay would end in this step and raise "after". The count stays 0, so the old
    // scene has to go before its actions get this step's time.
    step(0.1f);
    EXPECT_NE(director()->getRunningScene(), scene());
    advance(0.5f);
    EXPECT_EQ(after, 0);  // the old scene was cleaned up, its actions with it
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsFollowTheNodeLifeCycle) {
    Node* node = Node::create();
    // The test's own reference carries the node through the times when no scene holds it; the
    // release at the end pairs with it.
    node->retain();
    node->runAction(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    step(0.5f);
    EXPECT_EQ(node->getPositionX(), 0.0f);  // not running: waits
    scene()->addChild(node);
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
    node->removeFromParentAndCleanup(false);
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);  // left without cleanup: paused
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene()->addChild(node);
    // Continues from 5 with a quarter of the move, to 7.5. The quarter second spent outside the
    // scene is not made up for.
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7.5f);
    int fired = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })}));
    // With cleanup the move and the delayed callback are dropped, not paused, so adding the node
    // again resumes neither.
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene()->addChild(node);
    advance(1.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7.5f);
    EXPECT_EQ(fired, 0);
    node->removeFromParent();
    node->release();
}

TEST_F(ActionManagerTest, OneActionObjectRunsOnOneNodeAtATime) {
    Node* a = addNode();
    Node* b = addNode();
    RefPtr<Action> move(MoveBy::create(0.1f, Vec2(10.0f, 0.0f)));
    // The refusal is announced beforehand; the second runAction then records this failure and
    // leaves b without an action.
    expectCheckFailure("ActionManager: action is already running");
    a->runAction(move.get());
    b->runAction(move.get());
    EXPECT_EQ(checkFailures().size(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    step(0.1f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10.0f);
    // Once finished it may run again.
    b->runAction(move.get());
    step(0.1f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10.0f);
    // Still the one failure from above: running the finished action again raised no second one.
    EXPECT_EQ(checkFailures().size(), 1u);
}

TEST_F(ActionManagerTest, StoppedActionObjectCanBeRunAgainFromItsOwnCallback) {
    Node* node = addNode();
    int loops = 0;
    RefPtr<Action> loop;
    // The callback captures the pointer by reference because it is still empty while the sequence
    // is being built; it is filled by the time the callback fires.
    loop = Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                 ++loops;
                                 // Must come before runAction: an action that still counts as
                                 // running is refused, as the test above shows.
                                 node->stopAllActions();
                                 node->runAction(loop.get());
                             })});
    node->runAction(loop.get());
    advance(0.5f, 0.1f);
    // Each restart waits for the next step, whose full dt then completes the delay: one loop per step.
    EXPECT_EQ(loops, 5);
    EXPECT_TRUE(checkFailures().empty());
    // The last restart is still waiting, and its callback refers to locals of this test.
    node->stopAllActions();
    loop.reset();
}

}  // namespace
