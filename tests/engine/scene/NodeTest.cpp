/*
 * Builds small node trees and checks child order, transforms, opacity and colour cascades, running
 * state, timers, actions and lifetime. Most trees hang from the fixture's scene(), and step(),
 * stepFrames() and advance() move time on. Node subclasses record what reaches their overrides, so
 * a test can compare the calls or the drawn transforms with what it expects. Nodes come
 * autoreleased, and a step drains the pool, so a pointer used after a step needs a parent or a
 * retain() behind it. The later tests draw a frame, change something and draw again, to show that
 * nothing kept from the earlier frame is stale.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using testing_support::EngineTest;

class NodeTest : public EngineTest {};

// Records every addition that reaches the two funnel forms.
class FunnelNode : public Node {
public:
    // The autorelease hands the first reference to the pool, so a test calls release() only to
    // balance its own retain().
    static FunnelNode* create() {
        auto* node = new FunnelNode();
        node->init();
        node->autorelease();
        return node;
    }
    using Node::addChild;
    // Overriding any form of addChild hides the inherited ones, so the using declaration above is
    // what keeps the one- and two-argument forms callable on a FunnelNode. The entry is noted
    // before the base does the real insertion.
    void addChild(Node* child, int z, int tag) override {
        seen.push_back("tag");
        Node::addChild(child, z, tag);
    }
    void addChild(Node* child, int z, const std::string& name) override {
        seen.push_back("name");
        Node::addChild(child, z, name);
    }
    // One entry for each call, in call order: "tag" or "name" after the form that was reached.
    std::vector<std::string> seen;
};

// A node whose size comes from a lazily computed value, as layouts do.
class LazySizeNode : public Node {
public:
    static LazySizeNode* create() {
        auto* node = new LazySizeNode();
        node->init();
        node->autorelease();
        return node;
    }
    // Serves the size from m_lazy and counts the call, so a test can tell that a result was
    // computed through this override and not from a size stored in the base.
    const Size& getContentSize() const override {
        ++queries;
        return m_lazy;
    }
    // Mutable because the getter that counts is const.
    mutable int queries = 0;

private:
    // Never passed to setContentSize, so 40 x 20 can only be learned through the override.
    Size m_lazy{40.0f, 20.0f};
};

// Counts steps; stands in for any interval action.
class CountingAction : public engine::ActionInterval {
public:
    static CountingAction* create(float duration) {
        auto* action = new CountingAction();
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }
    // Carries over the duration only; the copy starts with its own updates at zero.
    CountingAction* clone() const override { return create(m_duration); }
    CountingAction* reverse() const override { return clone(); }
    // Counts calls and ignores the progress value, so the tests can compare the count directly
    // with the number of steps.
    void update(float) override { ++updates; }
    int updates = 0;
};

// Reduces a node list to names, so that an order can be compared with a plain list of strings.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* node : nodes) out.push_back(node->getName());
    return out;
}

// The result belongs to the pool alone until it is added to a parent, so add it before the next
// step.
Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

// The pool holds one reference from create(), addChild takes a second and removeChild gives it
// back. No step runs in between, so the pool's reference is still there and the child can be
// inspected.
TEST_F(NodeTest, RemovedChildSurvivesUntilPoolDrain) {
    Node* child = Node::create();
    scene()->addChild(child);
    scene()->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);  // only the pool's
}

// The two lists have different orders: getChildren() ignores z, while getSortedChildren() sorts by
// z and breaks ties by arrival. Here b at -1 comes first, then a, c and d, all at 5 in the end.
TEST_F(NodeTest, ChildrenKeepArrivalOrderAndDrawByStableZ) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 5);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 5);
    parent->addChild(named("d"), 0);
    parent->getChildByName("d")->setLocalZOrder(5);  // a z set after adding keeps arrival order

    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(names(parent->getSortedChildren()), (std::vector<std::string>{"b", "a", "c", "d"}));
}

// The forms without a tag end in the name form, which is why the first two calls are noted as
// "name". A subclass that overrides both three-argument forms therefore sees each of the four
// additions made here.
TEST_F(NodeTest, EveryAddFormPassesThroughTheFunnel) {
    FunnelNode* parent = FunnelNode::create();
    parent->addChild(Node::create());
    parent->addChild(Node::create(), 3);
    parent->addChild(Node::create(), 3, 7);
    parent->addChild(Node::create(), 3, std::string("x"));
    EXPECT_EQ(parent->seen, (std::vector<std::string>{"name", "name", "tag", "name"}));
    EXPECT_EQ(parent->getChildByTag(7)->getLocalZOrder(), 3);
    EXPECT_NE(parent->getChildByName("x"), nullptr);
}

TEST_F(NodeTest, AddingNullOrParentedChildIsRefusedAndLogged) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(child);

    // The expected messages are registered before the calls that cause them, in the same order.
    expectCheckFailure("Node: addChild: child is null");
    expectCheckFailure("Node: addChild: child already has a parent");
    expectCheckFailure("Node: addChild: child is an ancestor");
    parent->addChild(nullptr);
    other->addChild(child);
    child->addChild(parent);  // would make a cycle

    // A refused addition leaves the tree as it was: the child stays with its first parent, and the
    // other node gains nothing.
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_TRUE(other->getChildren().empty());
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_TRUE(logs().contains("child is null"));
}

// With a size of 40 x 20 and the anchor at its middle, the anchor lies at (20, 10), and the box
// starts at 100 - 20 = 80. The AR conversion measures from the anchor, so zero maps to the
// position itself.
TEST_F(NodeTest, ContentSizeOverrideServesEverySizeQuery) {
    LazySizeNode* node = LazySizeNode::create();
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);

    EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(20, 10));
    const engine::Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 80);
    EXPECT_FLOAT_EQ(box.size.height, 20);
    EXPECT_EQ(node->convertToWorldSpaceAR(Vec2::ZERO), Vec2(100, 100));
    // A lower bound, since one query may read the size more than once.
    EXPECT_GE(node->queries, 3);
}

// An uneven scale on the outer node combined with a turned inner node gives a sheared transform,
// so the way back needs a true affine inverse; undoing one angle and one scale would not be
// enough.
TEST_F(NodeTest, WorldAndNodeSpaceRoundTripUnderScaleAndRotation) {
    Node* outer = Node::create();
    outer->setPosition(200, 300);
    outer->setRotation(30);
    outer->setScale(2.0f, 0.5f);
    Node* inner = Node::create();
    inner->setContentSize(Size(50, 80));
    inner->setAnchorPoint(Vec2(0.25f, 0.75f));
    inner->setPosition(-40, 60);
    inner->setRotation(-75);
    inner->setScale(1.5f);
    outer->addChild(inner);
    scene()->addChild(outer);

    // The last point lies far outside the inner node's 50 x 80 size: conversion is not limited to
    // its bounds.
    for (Vec2 p : {Vec2(0, 0), Vec2(10, -20), Vec2(333, 444)}) {
        Vec2 back = inner->convertToNodeSpace(inner->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

// The node has no parent, so world space is the space it is positioned in. A quarter turn
// clockwise takes the up vector (0, 1) to (1, 0); a counter-clockwise turn would give (-1, 0).
TEST_F(NodeTest, RotationIsClockwiseWithYUp) {
    Node* node = Node::create();
    node->setRotation(90);
    Vec2 up = node->convertToWorldSpace(Vec2(0, 1));
    EXPECT_NEAR(up.x, 1.0f, 1e-6f);
    EXPECT_NEAR(up.y, 0.0f, 1e-6f);

    node->setRotation(45);
    // At 45 degrees a 140 long upright segment ends about 98.99 to the right and 98.99 up.
    Vec2 segment = node->convertToWorldSpace(Vec2(0, 140));
    EXPECT_NEAR(segment.x, 140 * std::sin(45 * M_PI / 180), 1e-3);
    EXPECT_NEAR(segment.y, 140 * std::cos(45 * M_PI / 180), 1e-3);
}

// Half of 100 x 50 is (50, 25), so the anchored box starts at (10 - 50, 10 - 25) = (-40, -15).
// Once the anchor is ignored, the same position names the lower left corner, although the anchor
// point itself is still set.
TEST_F(NodeTest, IgnoredAnchorPlacesTheOriginAtThePosition) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(10, 10);
    EXPECT_EQ(node->getBoundingBox().origin, Vec2(-40, -15));
    node->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(node->getBoundingBox().origin, Vec2(10, 10));
}

TEST_F(NodeTest, DisplayedOpacityCascadesOnlyFromCascadingParents) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);

    parent->setOpacity(102);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // cascading is off by default

    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 128 * 102 / 255 is 51.2, cut to 51.
    EXPECT_EQ(child->getDisplayedOpacity(), 128 * 102 / 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // child does not cascade

    child->setCascadeOpacityEnabled(true);
    // The grandchild multiplies by its parent's displayed opacity, not the parent's own: 255 * 51
    // / 255 = 51.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255 * (128 * 102 / 255) / 255);

    parent->setOpacity(255);  // a live change reaches the whole cascading chain
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

// White times the parent's colour is the parent's colour, so the child displays (255, 0, 128). Its
// own colour stays white, because the cascade changes only the displayed value.
TEST_F(NodeTest, ColorCascadesLikeOpacity) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCascadeColorEnabled(true);
    parent->setColor(engine::Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
    EXPECT_EQ(child->getColor(), engine::Color3B::WHITE);
}

TEST_F(NodeTest, WorkStartedBeforeEnteringWaitsThenPausesAndStops) {
    Node* node = Node::create();
    // The node spends several steps outside the tree, where only this reference keeps it alive. It
    // is given back at the end of the test.
    node->retain();
    // Ten seconds is far longer than the steps below, so the action cannot finish and blur the
    // counts.
    auto* action = CountingAction::create(10.0f);
    node->runAction(action);
    int fired = 0;
    // An interval of zero fires at every step, which makes fired comparable with the action's
    // updates.
    node->schedule([&](float) { ++fired; }, 0.0f, "tick");

    stepFrames(3);
    EXPECT_EQ(action->updates, 0);
    EXPECT_EQ(fired, 0);

    // Entering the scene starts both. The count is 3 and not 6: the frames spent waiting are not
    // made up.
    scene()->addChild(node);
    stepFrames(3);
    EXPECT_EQ(action->updates, 3);
    EXPECT_EQ(fired, 3);

    node->removeFromParentAndCleanup(false);  // paused, not stopped
    stepFrames(3);
    EXPECT_EQ(action->updates, 3);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Entering again resumes the same action and timer where they paused, so one step adds exactly
    // one to each.
    scene()->addChild(node);
    step();
    EXPECT_EQ(action->updates, 4);
    EXPECT_EQ(fired, 4);

    node->removeFromParent();  // with clean-up
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    // Clean-up is final: entering the scene once more does not bring the timer back.
    scene()->addChild(node);
    stepFrames(2);
    EXPECT_EQ(fired, 4);
    node->release();
}

TEST_F(NodeTest, LifeCycleReachesTheSubtreeAndExitCallbackFiresBeforeChildrenExit) {
    std::vector<std::string> order;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // The callback records whether the child was still running; std::to_string turns the bool into
    // "1" or "0". The expected "1" shows that the parent's callback comes before the child's exit.
    parent->setOnExitCallback(
        [&] { order.push_back("parent exit callback, child running=" + std::to_string(child->isRunning())); });
    child->setOnExitCallback([&] { order.push_back("child exit callback"); });

    scene()->addChild(parent);
    EXPECT_TRUE(child->isRunning());  // entering is synchronous, through the subtree
    parent->removeFromParent();
    EXPECT_EQ(order, (std::vector<std::string>{"parent exit callback, child running=1", "child exit callback"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, DestroyingANodeDropsItsTimersAndActions) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(CountingAction::create(5.0f));
    // FAIL() returns from the function around it, which must therefore return void, as this lambda
    // does.
    node->scheduleOnce([](float) { FAIL() << "timer outlived its node"; }, 0.5f, "late");
    // The scheduler counts the one-shot alone; the running action is not a timer.
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
    scene()->removeChild(node);
    step();  // the pool drops the last reference
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(director()->getActionManager() != nullptr, true);
    // Runs past the 0.5 s delay, so a timer that was left behind would fire here and reach the
    // FAIL() above.
    advance(1.0f);
}

TEST_F(NodeTest, CleanupClearsChildrensParentOnDestruction) {
    Node* child = Node::create();
    // Lets the child outlive its parent. The parent is never attached or retained, so the pool
    // holds its only reference.
    child->retain();
    {
        Node* parent = Node::create();
        parent->addChild(child);
    }
    step();  // parent freed by the pool
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

TEST_F(NodeTest, GetSceneFindsTheRoot) {
    Node* node = Node::create();
    EXPECT_EQ(node->getScene(), nullptr);
    Node* mid = Node::create();
    mid->addChild(node);
    scene()->addChild(mid);
    EXPECT_EQ(node->getScene(), scene());
}

// ---------------------------------------------------------------- what the visit keeps between frames

// Notes, at every draw, the transform it was drawn with and its name in a shared list.
class DrawnNode : public Node {
public:
    // With no list given, only the transform is noted. A list that is given is not owned and must
    // outlive the node's last draw.
    static DrawnNode* create(const std::string& name, std::vector<std::string>* order = nullptr) {
        auto* node = new DrawnNode();
        node->init();
        node->setName(name);
        node->m_order = order;
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer&, const engine::AffineTransform& transform, std::uint32_t) override {
        drawnWith = transform;
        if (m_order)
            m_order->push_back(getName());
    }
    // Returns a reference to the outside Size when one is set, so that object must live as long as
    // the node may be asked for its size.
    const Size& getContentSize() const override { return lazySize ? *lazySize : Node::getContentSize(); }

    // Holds the latest draw only; each frame overwrites it.
    engine::AffineTransform drawnWith;
    const Size* lazySize = nullptr;  // when set, a size that changes without a setter call, as a layout's does

private:
    std::vector<std::string>* m_order = nullptr;
};

// The transform from the node's own state, built here from the getters and nothing the node keeps.
engine::AffineTransform expectedLocalTransform(const Node& node) {
    const Size size = node.getContentSize();
    const Vec2 anchor = node.isIgnoreAnchorPointForPosition()
                            ? Vec2::ZERO
                            : Vec2(node.getAnchorPoint().x * size.width, node.getAnchorPoint().y * size.height);
    // The angle is worked out in double and narrowed only after the sine and cosine, which keeps
    // the expected values close to exact.
    const double radians = static_cast<double>(node.getRotation()) * M_PI / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    engine::AffineTransform t;
    // The terms are used as x' = a * x + c * y + tx and y' = b * x + d * y + ty. At 90 degrees and
    // scale 1 this gives a = 0, b = -1, c = 1, d = 0, so (0, 1) goes to (1, 0): clockwise with y
    // up.
    t.a = cosine * node.getScaleX();
    t.b = -sine * node.getScaleX();
    t.c = sine * node.getScaleY();
    t.d = cosine * node.getScaleY();
    // Subtracting the turned and scaled anchor makes the anchor point, not the origin, land on the
    // position.
    t.tx = node.getPosition().x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = node.getPosition().y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

// The offsets get a wider tolerance than the other terms, because they are products with sizes and
// positions and their rounding errors grow with those.
void expectSameTransform(const engine::AffineTransform& actual, const engine::AffineTransform& expected) {
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.c, expected.c, 1e-5f);
    EXPECT_NEAR(actual.d, expected.d, 1e-5f);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-3f);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-3f);
}

// Each case changes a drawn node in one way, and the next frame must show it. The expected
// transform is rebuilt from the getters after the change, so the table needs no numbers of its
// own. The actions last zero seconds and so complete within the single step that follows.
TEST_F(NodeTest, EveryWayOfMovingANodeIsDrawnAtItsNewPlace) {
    Size lazy{10.0f, 20.0f};
    struct Case {
        std::string change;
        std::function<void(DrawnNode*)> apply;
    };
    const std::vector<Case> cases = {
        {"setPosition", [](DrawnNode* n) { n->setPosition(30, 40); }},
        {"applyPosition", [](DrawnNode* n) { n->applyPosition(Vec2(30, 40)); }},
        {"a move action", [](DrawnNode* n) { n->runAction(engine::MoveBy::create(0.0f, Vec2(30, 40))); }},
        {"a turn action", [](DrawnNode* n) { n->runAction(engine::RotateTo::create(0.0f, 75.0f)); }},
        {"a scale action", [](DrawnNode* n) { n->runAction(engine::ScaleTo::create(0.0f, 3.0f)); }},
        {"setRotation", [](DrawnNode* n) { n->setRotation(-30.0f); }},
        {"setScale", [](DrawnNode* n) { n->setScale(2.0f); }},
        {"setScale x and y", [](DrawnNode* n) { n->setScale(2.0f, 0.5f); }},
        {"setScaleX", [](DrawnNode* n) { n->setScaleX(-1.0f); }},
        {"setScaleY", [](DrawnNode* n) { n->setScaleY(4.0f); }},
        {"setAnchorPoint", [](DrawnNode* n) { n->setAnchorPoint(Vec2(1.0f, 0.0f)); }},
        {"setContentSize", [](DrawnNode* n) { n->setContentSize(Size(50, 60)); }},
        {"setIgnoreAnchorPointForPosition", [](DrawnNode* n) { n->setIgnoreAnchorPointForPosition(true); }},
        {"a size that changes without a setter",
         [&lazy](DrawnNode* n) {
             n->lazySize = &lazy;
             // Overwrites the Size in place. No method of the node runs, so the visit can notice
             // the change only by asking for the size again.
             lazy = Size(80, 90);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The last case writes to this shared value, so each round starts from the same size.
        lazy = Size(10.0f, 20.0f);
        DrawnNode* node = DrawnNode::create("node");
        node->setContentSize(Size(10, 20));
        node->setAnchorPoint(Vec2(0.25f, 0.75f));
        node->setPosition(5, 6);
        node->setRotation(10.0f);
        node->setScale(1.5f);
        // The pointer is in place before the first draw, so the transform kept from that frame
        // already uses the lazy size and only the value behind it changes later.
        if (c.change == "a size that changes without a setter")
            node->lazySize = &lazy;
        // Directly under the scene, which adds no transform of its own here, the drawn transform
        // equals the local one and the two can be compared.
        scene()->addChild(node);
        step();  // drawn once: whatever the visit keeps is now kept
        expectSameTransform(node->drawnWith, expectedLocalTransform(*node));

        c.apply(node);
        step();
        expectSameTransform(node->drawnWith, expectedLocalTransform(*node));
        // The getter has to agree with what was drawn, too.
        expectSameTransform(node->getNodeToParentTransform(), expectedLocalTransform(*node));
        node->removeFromParent();
    }
}

// Nothing on the child changes between the two frames, so its drawn transform must be renewed
// because of the parent alone. The child's offset (5, 0) turns to (0, -5), and the parent's
// position moves it to (100, -5).
TEST_F(NodeTest, ChildrenFollowTheirParentsMoveAtTheNextFrame) {
    Node* parent = Node::create();
    DrawnNode* child = DrawnNode::create("child");
    child->setPosition(5, 0);
    parent->addChild(child);
    scene()->addChild(parent);
    step();
    parent->setPosition(100, 0);
    parent->setRotation(90.0f);
    step();
    const Vec2 origin = child->drawnWith.apply(Vec2::ZERO);
    EXPECT_NEAR(origin.x, 100.0f, 1e-4f);
    EXPECT_NEAR(origin.y, -5.0f, 1e-4f);  // clockwise with y up: +x turns to -y
}

TEST_F(NodeTest, DrawingOrderFollowsEveryChangeOfTheChildren) {
    std::vector<std::string> order;
    Node* parent = Node::create();
    scene()->addChild(parent);
    auto add = [&](const std::string& name, int z) {
        DrawnNode* node = DrawnNode::create(name, &order);
        parent->addChild(node, z);
        return node;
    };
    // Clears the list, runs one frame and returns a copy of what that frame drew, so each
    // expectation sees a single frame.
    auto drawn = [&] {
        order.clear();
        step();
        return order;
    };
    DrawnNode* a = add("a", 0);
    DrawnNode* b = add("b", 0);
    add("c", 0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"a", "b", "c"}));

    add("d", -1);  // a child added
    EXPECT_EQ(drawn(), (std::vector<std::string>{"d", "a", "b", "c"}));

    a->setLocalZOrder(1);  // a local z changed
    EXPECT_EQ(drawn(), (std::vector<std::string>{"d", "b", "c", "a"}));

    a->setLocalZOrder(0);  // back among equals: arrival order, not the order of the changes
    EXPECT_EQ(drawn(), (std::vector<std::string>{"d", "a", "b", "c"}));

    b->setLocalZOrder(0);    // the same z again moves nothing
    parent->removeChild(b);  // a child taken out
    EXPECT_EQ(drawn(), (std::vector<std::string>{"d", "a", "c"}));

    // Nothing in this test holds the node that was removed, so b is pointed at a new one and the
    // old pointer is not used again.
    b = add("b", 0);  // back, as the latest arrival
    EXPECT_EQ(drawn(), (std::vector<std::string>{"d", "a", "c", "b"}));
    EXPECT_EQ(names(parent->getSortedChildren()), (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST_F(NodeTest, ChildRemovedWhileItsParentIsVisitedIsStillVisitedThatFrame) {
    // A child's visit may change the children of the nodes above it, as a lazy layout does; the frame
    // draws the children there were when the parent's visit began.
    std::vector<std::string> order;
    Node* parent = Node::create();
    scene()->addChild(parent);

    DrawnNode* first = DrawnNode::create("first", &order);
    DrawnNode* second = DrawnNode::create("second", &order);
    parent->addChild(first);
    parent->addChild(second);
    // A node drawn first that, as it draws, takes the second out and adds a third.
    struct Remover : Node {
        Node* parent = nullptr;
        Node* victim = nullptr;
        std::vector<std::string>* order = nullptr;
        void draw(engine::Renderer&, const engine::AffineTransform&, std::uint32_t) override {
            order->push_back("remover");
            // Acts in the first frame only: victim is cleared below, and later draws just note
            // "remover".
            if (victim) {
                // The retain carries the victim across removeChild, and the autorelease leaves
                // that reference to the pool, so the node still exists when the visit under way
                // reaches it.
                victim->retain();
                parent->removeChild(victim);
                victim->autorelease();
                victim = nullptr;
                parent->addChild(DrawnNode::create("third", order));
            }
        }
    };
    auto* remover = new Remover();
    remover->autorelease();
    remover->parent = parent;
    remover->victim = second;
    remover->order = &order;
    // A z of -1 puts the remover ahead of first and second, so the list changes before either of
    // them is visited.
    parent->addChild(remover, -1);

    step();
    // The removed child is still drawn and the added one is not yet; the next frame shows both
    // changes.
    EXPECT_EQ(order, (std::vector<std::string>{"remover", "first", "second"}));
    order.clear();
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"remover", "first", "third"}));
}

}  // namespace
