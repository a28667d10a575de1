/*
 * Checks whom the dispatcher serves, in what order, and what happens when listeners or nodes
 * change between or during dispatches. Listeners log a name to the fixture when called, optionally
 * followed by a phase, and takeCalls() hands over the log collected since the last look. Touches
 * pass through began, moved and ended, and a listener gets the later phases only if it claimed the
 * first. Several tests call step() before injecting, so that the pool's references are gone and
 * ownership is what it would be in a later frame.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/TransitionScene.h"
#include "tests/engine/events/EventsFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace {

using engine::Event;
using engine::EventCustom;
using engine::EventListenerCustom;
using engine::EventListenerKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::KeyCode;
using engine::Node;
using engine::Touch;
using events_test::EventsFixture;
using events_test::TouchOptions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventDispatcherTest : public EventsFixture {
protected:
    // The screen the game builds: a board under two dialogs (the first with a blocker laid over it),
    // and a loading layer raised to z 1001 after it was added.
    //
    //   scene (own listener)
    //     board
    //     loading                (added first at z 0, raised to 1001 afterwards)
    //     dialog1 z 500
    //       shade z -1           (drawn before dialog1 itself)
    //       button1
    //       blocker z 1000
    //     dialog2 z 500          (opened later)
    //       button2
    void buildScreen(TouchOptions options) {
        Node* board = addNode(scene(), "board");
        Node* loading = addNode(scene(), "loading");
        Node* dialog1 = addNode(scene(), "dialog1", 500);
        Node* shade = addNode(dialog1, "shade", -1);
        Node* button1 = addNode(dialog1, "button1");
        Node* blocker = addNode(dialog1, "blocker", 1000);
        Node* dialog2 = addNode(scene(), "dialog2", 500);
        Node* button2 = addNode(dialog2, "button2");
        // Registration order differs from tree order on purpose: the order must come from the tree.
        for (Node* node : {button2, blocker, board, dialog1, loading, shade, button1, dialog2}) {
            listenTouch(node, node->getName(), options);
            listenKeys(node, node->getName());
        }
        // The scene would claim a touch without swallowing it, but it sits at the bottom, so it
        // hears one only if nothing above swallows.
        listenTouch(scene(), "scene", {.claim = true, .swallow = false});
        listenKeys(scene(), "scene");
        // Raising the node after registration shows that the order follows the current z and not
        // the z at the time of adding.
        loading->setLocalZOrder(1001);
        step();  // the pool lets go of everything; only the tree and the dispatcher hold on
    }
};

TEST_F(EventDispatcherTest, SceneGraphOrderServesTopmostDrawnFirst) {
    buildScreen({.claim = false});
    // The order is the reverse of drawing. Both dialogs have z 500, so the later one comes first.
    // Inside dialog1 the blocker and button1 lie above their parent, while shade with z -1 is
    // drawn beneath it and so follows it. The scene is drawn first and served last.
    const auto expected =
        ElementsAre("loading", "button2", "dialog2", "blocker", "button1", "dialog1", "shade", "board", "scene");
    dispatcher()->injectTouchBegan(1, {10, 10});
    EXPECT_THAT(takeCalls(), expected);

    dispatcher()->injectKeyReleased(KeyCode::Back);
    std::vector<std::string> released;
    // Cuts the phase and key code, so that loading:released6 becomes loading and the touch order
    // can be reused for keys.
    for (const std::string& call : takeCalls()) released.push_back(call.substr(0, call.find(':')));
    EXPECT_THAT(released, expected);
}

TEST_F(EventDispatcherTest, SwallowingListenerHidesTheTouchFromEverythingBelow) {
    buildScreen({.claim = true, .swallow = true});
    // Loading claims and swallows the began, so the layers below see neither the began nor the
    // ended.
    tap();
    EXPECT_THAT(takeCalls(), ElementsAre("loading", "loading:ended"));

    // With the loading layer and the later dialog gone, the blocker covers its own dialog's content.
    scene()->removeChildByName("loading");
    scene()->removeChildByName("dialog2");
    tap();
    EXPECT_THAT(takeCalls(), ElementsAre("blocker", "blocker:ended"));

    // With the blocker gone the next in drawing order takes over: button1 lies above dialog1 and
    // shade.
    scene()->getChildByName("dialog1")->removeChildByName("blocker");
    tap();
    EXPECT_THAT(takeCalls(), ElementsAre("button1", "button1:ended"));
}

TEST_F(EventDispatcherTest, SceneListenerThatDoesNotSwallowComesLastAndStillClaims) {
    Node* board = addNode(scene(), "board");
    listenTouch(board, "board", {.claim = true, .swallow = false});
    listenTouch(scene(), "scene", {.claim = true, .swallow = false});
    // Neither listener swallows, so both claim, and the ended goes to the claimers in the same
    // order as the began.
    tap();
    EXPECT_THAT(takeCalls(), ElementsAre("board", "scene", "board:ended", "scene:ended"));
}

TEST_F(EventDispatcherTest, GlobalZOrderCountsBeforeTreeOrder) {
    Node* deep = addNode(addNode(addNode(scene(), "panel"), "row"), "cell");
    Node* top = addNode(scene(), "top", 1001);
    Node* sunk = addNode(scene(), "sunk", 2000);
    listenTouch(deep, "cell", {.claim = false});
    listenTouch(top, "top", {.claim = false});
    listenTouch(sunk, "sunk", {.claim = false});
    // A global z outranks nesting and local z: the cell at 1 beats top with its local 1001, and
    // sunk at -1 falls behind top despite its local 2000. Top keeps the default, which lies
    // between the two.
    deep->setGlobalZOrder(1.0f);
    sunk->setGlobalZOrder(-1.0f);
    dispatcher()->injectTouchBegan(1, {0, 0});
    EXPECT_THAT(takeCalls(), ElementsAre("cell", "top", "sunk"));
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    Node* dialog = addNode(scene(), "dialog", 500);
    listenTouch(dialog, "dialog", {.claim = true, .swallow = true});
    // Registered out of order: priorities, not registration, decide.
    dispatcher()->addEventListenerWithFixedPriority(makeTouchListener("after", {}), 5);
    // Negative priorities run before the scene graph and positive ones after it, so this listener
    // sees the touch before the dialog can swallow it.
    dispatcher()->addEventListenerWithFixedPriority(makeTouchListener("tick", {.claim = true}), -1);
    dispatcher()->addEventListenerWithFixedPriority(makeTouchListener("first", {.claim = false}), -10);
    step();

    // The first listener at -10 declines and gets no later phase. The one at -1 claims, then the
    // dialog claims and swallows, so the one at 5 sees nothing.
    dispatcher()->injectTouchBegan(1, {0, 0});
    dispatcher()->injectTouchMoved(1, {5, 0});
    dispatcher()->injectTouchEnded(1, {5, 0});
    // The -1 listener claims without swallowing; the dialog still gets the touch and swallows it.
    EXPECT_THAT(takeCalls(),
                ElementsAre("first", "tick", "dialog", "tick:moved", "dialog:moved", "tick:ended", "dialog:ended"));

    // Nothing swallows any more, so the touch gets through to priority 5.
    dialog->removeFromParent();
    tap();
    EXPECT_THAT(takeCalls(), ElementsAre("first", "tick", "after", "tick:ended", "after:ended"));
}

TEST_F(EventDispatcherTest, FixedPriorityZeroIsRefused) {
    auto* listener = makeTouchListener("zero", {});
    // The expectation is set before the offending call, so the reported failure counts as the
    // wanted result.
    expectCheckFailure("EventDispatcher: addEventListenerWithFixedPriority: priority 0 is reserved");
    dispatcher()->addEventListenerWithFixedPriority(listener, 0);
    // A refused listener must stay out altogether, which the empty log after the tap confirms.
    EXPECT_FALSE(listener->isRegistered());
    tap();
    EXPECT_THAT(takeCalls(), IsEmpty());
}

TEST_F(EventDispatcherTest, AddingARegisteredListenerAgainIsRefused) {
    auto* listener = listenTouch(scene(), "scene");
    expectCheckFailure("EventDispatcher: addEventListener: listener is already registered");
    // The refusal must leave the first registration as it was. A second entry would log the scene
    // twice, and a moved one would change its priority.
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    tap();
    EXPECT_THAT(takeCalls(), ElementsAre("scene", "scene:ended"));
}

TEST_F(EventDispatcherTest, KeyStopPropagationKeepsTheKeyFromLowerListeners) {
    Node* board = addNode(scene(), "board");
    Node* dialog = addNode(scene(), "dialog", 500);
    listenKeys(scene(), "scene");
    listenKeys(board, "board");
    // The dialog stands above the board and the scene, so stopping here silences both.
    listenKeys(dialog, "dialog", /*stop=*/true);

    dispatcher()->injectKeyPressed(KeyCode::Back);
    // A different key is released on purpose: the digits in the log are key codes, 6 for Back and
    // 7 for Backspace, so a mix-up would show.
    dispatcher()->injectKeyReleased(KeyCode::Backspace);
    EXPECT_THAT(takeCalls(), ElementsAre("dialog:pressed6", "dialog:released7"));

    // Removing the dialog removes the stop with it, and the key travels down again.
    dialog->removeFromParent();
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("board:released6", "scene:released6"));
}

TEST_F(EventDispatcherTest, ListenersOfNodesThatAreNotRunningOrArePausedAreSkipped) {
    Node* detached = Node::create();
    // Registering on a node outside the scene is allowed; the listener waits until its node runs.
    listenKeys(detached, "detached");
    Node* board = addNode(scene(), "board");
    auto* boardListener = listenKeys(board, "board");
    // The count includes the listener of the detached node, although that one is not served yet.
    EXPECT_EQ(dispatcher()->getListenerCount(), 2u);
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("board:released6"));

    scene()->addChild(detached);
    // Pausing the node pauses its listener as well, so the listener itself need not be touched.
    board->pause();
    EXPECT_TRUE(boardListener->isPaused());
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("detached:released6"));

    board->resume();
    // Enabled and paused are separate states: the node runs again here, yet the disabled listener
    // stays silent.
    boardListener->setEnabled(false);
    // Without cleanup the listener keeps its registration and works again once the node returns to
    // the scene.
    detached->removeFromParentAndCleanup(false);
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), IsEmpty());

    boardListener->setEnabled(true);
    // Added back as the last child, detached now lies above the board and is served before it.
    scene()->addChild(detached);
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("detached:released6", "board:released6"));
}

TEST_F(EventDispatcherTest, RemovalByListenerByNodeAndRecursively) {
    Node* dialog = addNode(scene(), "dialog", 500);
    Node* button = addNode(dialog, "button");
    listenKeys(dialog, "dialog");
    // Two listeners on one node share a place in the tree and are served in the order of
    // registration.
    listenKeys(dialog, "dialog-second");
    listenKeys(button, "button");
    auto* sceneListener = listenKeys(scene(), "scene");

    dispatcher()->removeEventListener(sceneListener);
    EXPECT_FALSE(sceneListener->isRegistered());
    dispatcher()->removeEventListener(sceneListener);  // a second removal is harmless
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("button:released6", "dialog:released6", "dialog-second:released6"));

    // Without the recursive flag the button, a child of the dialog, keeps its listener.
    dispatcher()->removeEventListenersForTarget(dialog);
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("button:released6"));

    // Puts the parent's listener back, so that the recursive call has to remove one at each level.
    listenKeys(dialog, "dialog");
    dispatcher()->removeEventListenersForTarget(dialog, /*recursive=*/true);
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), IsEmpty());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, DestroyedNodeTakesItsListenersAlong) {
    Node* board = addNode(scene(), "board");
    auto* listener = listenKeys(board, "board");
    // Our own reference keeps the listener readable after the dispatcher drops it; it is released
    // at the end.
    listener->retain();
    board->removeFromParent();
    step();  // the pool's reference goes; the node is destroyed
    EXPECT_FALSE(listener->isRegistered());
    // The back pointer must be cleared, or it would point at a destroyed node.
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), IsEmpty());
    listener->release();
}

// ---------------------------------------------------------------- changes between dispatches

// The order of service is kept from one dispatch to the next; each change of the tree or of the listeners
// made between two dispatches must still decide who is served first at the second.
//
//   scene
//     a
//     b
//       b1
//     c
//   spare (not in the scene yet; its listener is registered)
TEST_F(EventDispatcherTest, EveryChangeBetweenTwoDispatchesIsSeenByTheSecond) {
    // Each case names a change, applies it to the freshly built tree and lists the names served
    // afterwards, topmost first.
    struct Case {
        std::string change;
        std::function<void(std::map<std::string, Node*>&, std::map<std::string, engine::EventListener*>&)> apply;
        std::vector<std::string> served;
    };
    using Nodes = std::map<std::string, Node*>;
    using Listeners = std::map<std::string, engine::EventListener*>;
    // Every case starts from c, b1, b, a, so a served list that differs shows the effect of its
    // one change. The first case changes nothing and guards against an order that shifts by
    // itself.
    const std::vector<Case> cases = {
        {"nothing", [](Nodes&, Listeners&) {}, {"c", "b1", "b", "a"}},
        {"a child added",
         [](Nodes& n, Listeners&) { n["b"]->addChild(n["spare"], -1); },
         {"c", "b1", "b", "spare", "a"}},
        {"a local z raised", [](Nodes& n, Listeners&) { n["a"]->setLocalZOrder(1); }, {"a", "c", "b1", "b"}},
        {"a child's local z lowered", [](Nodes& n, Listeners&) { n["b1"]->setLocalZOrder(-1); }, {"c", "b", "b1", "a"}},
        {"a global z raised", [](Nodes& n, Listeners&) { n["a"]->setGlobalZOrder(2.0f); }, {"a", "c", "b1", "b"}},
        {"a global z lowered", [](Nodes& n, Listeners&) { n["b1"]->setGlobalZOrder(-1.0f); }, {"c", "b", "a", "b1"}},
        {"a node moved to another parent",
         [](Nodes& n, Listeners&) {
             // Removal drops the parent's reference, so this extra one carries the node across to
             // its new parent.
             Node* a = n["a"];
             a->retain();
             a->removeFromParentAndCleanup(false);
             n["c"]->addChild(a);
             a->release();
         },
         {"a", "c", "b1", "b"}},
        {"a node taken out", [](Nodes& n, Listeners&) { n["b"]->removeChild(n["b1"], false); }, {"c", "b", "a"}},
        {"a sibling taken out before another moves",
         [](Nodes& n, Listeners&) {
             // Taking out b also takes b1 from the service. Raising a to z 1 then has to work on
             // the shorter list of siblings and puts it above c.
             n["scene"]->removeChild(n["b"], false);
             n["a"]->setLocalZOrder(1);
         },
         {"a", "c"}},
        {"a listener added",
         [this](Nodes& n, Listeners&) { listenTouch(n["b"], "b-second", {.claim = false}); },
         {"c", "b1", "b", "b-second", "a"}},
        {"a listener removed",
         [this](Nodes&, Listeners& l) { dispatcher()->removeEventListener(l["c"]); },
         {"b1", "b", "a"}},
        {"a node's listeners removed",
         [this](Nodes& n, Listeners&) { dispatcher()->removeEventListenersForTarget(n["b"], /*recursive=*/true); },
         {"c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Listeners and children from the previous case go first, so that no case inherits
        // another's changes.
        dispatcher()->removeAllEventListeners();
        scene()->removeAllChildren();
        Nodes nodes{{"scene", scene()}};
        Listeners listeners;
        // Parents come before their children because each parent is looked up in the map. One
        // listed too late would be inserted there as null.
        for (const auto& [name, parent] : std::vector<std::pair<std::string, std::string>>{
                 {"a", "scene"}, {"b", "scene"}, {"b1", "b"}, {"c", "scene"}}) {
            nodes[name] = addNode(nodes[parent], name);
        }
        nodes["spare"] = Node::create();
        nodes["spare"]->setName("spare");
        // This node starts without a parent, so the test holds it until the end of the case,
        // whether or not the change adds it to the tree.
        nodes["spare"]->retain();
        // Registration order differs from both tree order and served order. The spare node's
        // listener is registered although the node is not running.
        for (const char* name : {"spare", "c", "a", "b1", "b"})
            listeners[name] = listenTouch(nodes[name], name, {.claim = false});

        // This tap makes the dispatcher settle on an order before the change. Without it the
        // second tap would sort for the first time and could not reveal a stale order.
        tap();
        EXPECT_THAT(takeCalls(), ElementsAre("c", "b1", "b", "a"));
        c.apply(nodes, listeners);
        tap();
        EXPECT_EQ(takeCalls(), c.served);
        nodes["spare"]->release();
    }
}

TEST_F(EventDispatcherTest, ClaimersOfADragFollowTheTreeAsItChanges) {
    Node* a = addNode(scene(), "a");
    Node* b = addNode(scene(), "b");
    Node* c = addNode(scene(), "c");
    // The default options claim without swallowing, so all three nodes hold the touch.
    for (Node* node : {a, b, c}) listenTouch(node, node->getName());
    dispatcher()->injectTouchBegan(1, {0, 0});
    dispatcher()->injectTouchMoved(1, {1, 0});
    EXPECT_THAT(takeCalls(), ElementsAre("c", "b", "a", "c:moved", "b:moved", "a:moved"));

    // A moved event follows the order of the tree at that moment, not the order in which the touch
    // was claimed. At z 5 node a goes from last to first.
    a->setLocalZOrder(5);
    dispatcher()->injectTouchMoved(1, {2, 0});
    EXPECT_THAT(takeCalls(), ElementsAre("a:moved", "c:moved", "b:moved"));

    // A global z of 1 puts b ahead of a, whose local 5 counts only after the global value.
    b->setGlobalZOrder(1.0f);
    c->removeFromParentAndCleanup(false);  // out of the scene: a claimer no longer served
    dispatcher()->injectTouchEnded(1, {2, 0});
    EXPECT_THAT(takeCalls(), ElementsAre("b:ended", "a:ended"));
}

// ---------------------------------------------------------------- changes during a dispatch

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
    Node* board = addNode(scene(), "board");
    auto* opener = EventListenerKeyboard::create();
    opener->onKeyReleased = [this](KeyCode, Event*) {
        m_calls.push_back("board:released");
        // A back release opens a dialog above the board; the dialog must not see that same release.
        Node* dialog = addNode(scene(), "dialog", 500);
        listenKeys(dialog, "dialog", /*stop=*/true);
    };
    // The opener does not stop propagation, so the new dialog is kept from the first release by
    // the dispatcher and not by a stop.
    dispatcher()->addEventListenerWithSceneGraphPriority(opener, board);

    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("board:released"));
    // Now the dialog is on top and stops the key, so the opener does not run again and no second
    // dialog appears.
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("dialog:released6"));
}

TEST_F(EventDispatcherTest, TouchListenerAddedDuringBeganGetsNothingOfThatTouch) {
    Node* board = addNode(scene(), "board");
    auto* adder = makeTouchListener("board", {.claim = true});
    // Only the began handler is replaced; the moved and ended handlers from makeTouchListener
    // still log for the board.
    adder->onTouchBegan = [this](Touch*, Event*) {
        m_calls.push_back("board");
        // The scene lies below the board, so its turn would come later in this same dispatch. A
        // listener let in at once would log late.
        listenTouch(scene(), "late");
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(adder, board);
    dispatcher()->injectTouchBegan(1, {0, 0});
    dispatcher()->injectTouchMoved(1, {1, 0});
    dispatcher()->injectTouchEnded(1, {1, 0});
    EXPECT_THAT(takeCalls(), ElementsAre("board", "board:moved", "board:ended"));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAgain) {
    Node* board = addNode(scene(), "board");
    // The scene is served after the board, so its listener is removed while its turn in the same
    // dispatch is still to come.
    auto* lower = listenKeys(scene(), "scene");
    auto* remover = EventListenerKeyboard::create();
    remover->onKeyReleased = [this, lower](KeyCode, Event*) {
        m_calls.push_back("board");
        // This drops the dispatcher's registration in the middle of the walk. The walk must then
        // skip the entry without reading a freed listener.
        dispatcher()->removeEventListener(lower);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, board);
    step();  // from here only the dispatcher holds `lower`
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("board"));
}

TEST_F(EventDispatcherTest, ListenerRemovedAndAddedAgainDuringDispatchWaitsForTheNextEvent) {
    auto* lower = listenKeys(scene(), "scene");
    bool readded = false;
    auto* readder = EventListenerKeyboard::create();
    readder->onKeyReleased = [this, lower, &readded](KeyCode, Event*) {
        m_calls.push_back("top");
        // The swap happens once. Repeated at every event it would make the lower listener new each
        // time, and the second release would not reach it either.
        if (readded)
            return;
        readded = true;
        // Removed and added within one callback, the listener is registered again when its turn
        // comes. Being registered is therefore not enough to be served; it must have been so when
        // the event began.
        dispatcher()->removeEventListener(lower);
        dispatcher()->addEventListenerWithSceneGraphPriority(lower, scene());
    };
    // A fixed priority of -1 runs before the scene graph, so the swap is done before the lower
    // listener's turn.
    dispatcher()->addEventListenerWithFixedPriority(readder, -1);
    step();
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("top"));
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("top", "scene:released6"));
}

TEST_F(EventDispatcherTest, ClaimerRemovedDuringTheTouchGetsNoMoreOfIt) {
    auto* upper = listenTouch(addNode(scene(), "dialog", 500), "dialog");
    listenTouch(scene(), "scene");
    dispatcher()->injectTouchBegan(1, {0, 0});
    // The dialog has claimed the touch but leaves before it ends. The scene's claim is separate
    // and still gets the ended.
    dispatcher()->removeEventListener(upper);
    dispatcher()->injectTouchEnded(1, {0, 0});
    EXPECT_THAT(takeCalls(), ElementsAre("dialog", "scene", "scene:ended"));
}

// A node whose destruction the test can see.
class WatchedNode : public Node {
public:
    static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode(destroyed);
        node->autorelease();
        return node;
    }
    ~WatchedNode() override { *m_destroyed = true; }

private:
    explicit WatchedNode(bool* destroyed) : m_destroyed(destroyed) {}
    bool* m_destroyed;
};

TEST_F(EventDispatcherTest, NodeRemovedInsideItsOwnCallbackLivesUntilTheCallbackReturns) {
    bool destroyed = false;
    WatchedNode* dialog = WatchedNode::create(&destroyed);
    dialog->setName("dialog");
    scene()->addChild(dialog, 500);
    auto* listener = EventListenerTouchOneByOne::create();
    // Swallowing keeps the first tap from the scene, so the log holds the dialog's entry alone.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this, dialog, &destroyed](Touch*, Event*) {
        dialog->removeFromParent();  // the scene held the only other reference
        EXPECT_FALSE(destroyed);
        m_calls.push_back(dialog->getName() + ":dismissed");  // ASan would catch a freed node here
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
    listenTouch(scene(), "scene");
    step();  // only the scene holds the dialog now

    // The began claims the touch, and the ended removes the dialog from inside its own listener.
    // Something must keep the node alive until the callback returns and let go before the tap is
    // over, since the flag is checked right after it.
    tap();
    EXPECT_TRUE(destroyed);
    EXPECT_THAT(takeCalls(), ElementsAre("dialog:dismissed"));
    // With the dialog and its listener gone the same tap reaches the scene.
    tap();
    EXPECT_THAT(takeCalls(), ElementsAre("scene", "scene:ended"));
}

TEST_F(EventDispatcherTest, KeyListenerMayDestroyItsNodeAndTheNextListenerStillRuns) {
    bool destroyed = false;
    WatchedNode* dialog = WatchedNode::create(&destroyed);
    scene()->addChild(dialog, 500);
    auto* listener = EventListenerKeyboard::create();
    // The callback does not stop the key, so the walk has to go on to the scene after this node
    // and listener are gone.
    listener->onKeyReleased = [dialog, &destroyed](KeyCode, Event*) {
        dialog->removeFromParent();
        dialog->setName("closing");  // still alive
        EXPECT_FALSE(destroyed);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
    listenKeys(scene(), "scene");
    step();
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_TRUE(destroyed);
    EXPECT_THAT(takeCalls(), ElementsAre("scene:released6"));
}

// ---------------------------------------------------------------- transitions

TEST_F(EventDispatcherTest, TouchesAndKeysWaitOutATransitionButCustomEventsDoNot) {
    listenTouch(scene(), "old");
    listenKeys(scene(), "old");
    int custom = 0;
    // This listener is tied to no node and so is independent of the scene change.
    dispatcher()->addCustomEventListener("ImageSaveEvent", [&custom](EventCustom*) { ++custom; });
    dispatcher()->injectTouchBegan(1, {0, 0});  // held across the change
    EXPECT_THAT(takeCalls(), ElementsAre("old"));

    engine::Scene* incoming = engine::Scene::create();
    listenTouch(incoming, "new");
    listenKeys(incoming, "new");
    // The incoming scene is already running during the transition, so its custom listeners hear.
    auto* incomingCustom = EventListenerCustom::create("ImageSaveEvent", [&custom](EventCustom*) { custom += 10; });
    dispatcher()->addEventListenerWithSceneGraphPriority(incomingCustom, incoming);
    // The transition wraps the incoming scene and runs for a second, so one step() leaves it in
    // progress.
    auto* transition = engine::TransitionScene::create(1.0f, incoming);
    director()->replaceScene(transition);
    step();
    ASSERT_TRUE(director()->isInTransition());

    // The old scene claimed touch 1, yet it gets neither the moved nor the ended while the
    // transition runs.
    dispatcher()->injectTouchMoved(1, {5, 0});
    dispatcher()->injectTouchEnded(1, {5, 0});
    tap(2);
    dispatcher()->injectTouchBegan(3, {0, 0});  // begins during the transition, ends after it
    dispatcher()->injectKeyPressed(KeyCode::Back);
    dispatcher()->injectKeyReleased(KeyCode::Back);
    dispatcher()->dispatchCustomEvent("ImageSaveEvent");
    EXPECT_THAT(takeCalls(), IsEmpty());
    // One dispatch reaches both listeners: 1 from the free one and 10 from the incoming scene's,
    // 11 in all. A listener called twice would give another sum.
    EXPECT_EQ(custom, 11);

    // Ends the transition directly instead of stepping through its full second.
    transition->finish();
    step();
    ASSERT_FALSE(director()->isInTransition());
    // The began of touch 3 was held back, so nobody claimed it, and its ended must not reach the
    // new scene on its own.
    dispatcher()->injectTouchEnded(3, {0, 0});
    EXPECT_THAT(takeCalls(), IsEmpty());
    // A touch that begins after the transition is served normally, by the new scene alone.
    tap(4);
    dispatcher()->injectKeyReleased(KeyCode::Back);
    EXPECT_THAT(takeCalls(), ElementsAre("new", "new:ended", "new:released6"));
    // Touches 1 and 2 ended during the transition and touch 3 after it. None of them may stay
    // behind as active.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// ---------------------------------------------------------------- custom events

struct ImagePickerResult {
    std::string path;
    int status = 0;
};

TEST_F(EventDispatcherTest, CustomEventReachesEveryListenerOfItsNameBeforeDispatchReturns) {
    std::vector<std::string> seen;
    dispatcher()->addCustomEventListener("ImagePickerEvent", [&seen](EventCustom* event) {
        auto* result = static_cast<ImagePickerResult*>(event->getUserData());
        seen.push_back(event->getEventName() + " " + result->path + " " + std::to_string(result->status));
        // Writes into the sender's own object, so a status of 1 comes back as 11. The sender reads
        // it right after the dispatch, which works because every listener has run by then.
        result->status += 10;
    });
    Node* dialog = addNode(scene(), "feedback", 500);
    auto* attached = EventListenerCustom::create("ImagePickerEvent", [&seen](EventCustom* event) {
        seen.push_back("feedback " + std::to_string(static_cast<ImagePickerResult*>(event->getUserData())->status));
    });
    // Registered later than the free listener but served earlier, so it reads status 1 before the
    // 10 is added.
    dispatcher()->addEventListenerWithSceneGraphPriority(attached, dialog);
    dispatcher()->addCustomEventListener("ImageSaveEvent", [&seen](EventCustom*) { seen.push_back("save"); });

    {
        ImagePickerResult result{"/tmp/picked.png", 1};  // lives only for this block, as a real payload does
        dispatcher()->dispatchCustomEvent("ImagePickerEvent", &result);
        EXPECT_EQ(result.status, 11);
    }
    // Scene-graph listeners come before fixed priority 1.
    EXPECT_THAT(seen, ElementsAre("feedback 1", "ImagePickerEvent /tmp/picked.png 1"));

    seen.clear();
    // Removal goes by event name and covers the listener attached to the dialog as well as the
    // free one, while ImageSaveEvent keeps its own.
    dispatcher()->removeCustomEventListeners("ImagePickerEvent");
    ImagePickerResult again{"x", 2};
    dispatcher()->dispatchCustomEvent("ImagePickerEvent", &again);
    dispatcher()->dispatchCustomEvent("ImageSaveEvent");
    EXPECT_THAT(seen, ElementsAre("save"));
    // The status stays at 2 because no listener was left to add its 10.
    EXPECT_EQ(again.status, 2);
}

TEST_F(EventDispatcherTest, CustomListenerRemovingItsOwnNameInsideTheDispatch) {
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        dispatcher()->addCustomEventListener("done", [this, &calls](EventCustom*) {
            ++calls;
            // The first call removes all three listeners, including the one now running. The two
            // still waiting in this dispatch must be skipped, so the count stops at 1. The removal
            // comes last in the callback, after the captured counter has been used.
            dispatcher()->removeCustomEventListeners("done");
        });
    }
    dispatcher()->dispatchCustomEvent("done");
    // Sending a name that has no listeners left does nothing.
    dispatcher()->dispatchCustomEvent("done");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

}  // namespace
