/*
 * Exercises node creation with failing init, name lookup in a tree, and helpers that change a
 * whole subtree. A counting node type shows when objects are really destroyed, which pointers
 * alone could not. Lookup tests build small trees in which several nodes share a name, so the node
 * returned reveals the order of the search. That order follows how children are drawn, so both the
 * order of adding and the local z order matter.
 */
#include "framework/ui/util/NodeUtils.h"

#include "engine/render/Sprite.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Node;
using testing_support::EngineTest;

// Counts how many of its kind exist, so a test can see that a failed init destroyed the object.
class Counted : public Node {
public:
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool succeed, int value) {
        // The value is stored only after both checks pass, so a failed object never carries it.
        if (!Node::init() || !succeed)
            return false;
        m_value = value;
        return true;
    }
    [[nodiscard]] int value() const { return m_value; }
    // Shared by all instances and not reset between tests, so a test that uses it sets it to 0
    // first.
    static inline int alive = 0;

private:
    int m_value = 0;
};

class Other : public Node {
public:
    bool init() override { return Node::init(); }
};

class NodeUtilsTest : public EngineTest {
protected:
    // Children go in at the end, so the order of calls sets the order of siblings.
    Node* named(Node* parent, const std::string& name, Node* node = nullptr) {
        if (!node)
            node = Node::create();
        node->setName(name);
        parent->addChild(node);
        return node;
    }
};

TEST_F(NodeUtilsTest, MakeAndCreateDestroyWhatFailsToInit) {
    Counted::alive = 0;
    EXPECT_EQ(zorvan::make<Counted>(scene(), false, 1), nullptr);
    EXPECT_EQ(zorvan::create<Counted>(false, 1), nullptr);
    // No step has run yet, so the failed objects are destroyed at once and do not wait for the
    // pool to drain.
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);

    Counted* made = zorvan::make<Counted>(scene(), true, 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value(), 7);
    EXPECT_EQ(made->getParent(), scene());
    Counted* loose = zorvan::create<Counted>(true, 8);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_EQ(Counted::alive, 2);
    step();  // the pool drains: the loose one goes, the parent keeps the other
    EXPECT_EQ(Counted::alive, 1);
    scene()->removeAllChildren();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(NodeUtilsTest, FindChildByIdScansLastFirstAndEachChildBeforeItsSubtree) {
    Node* root = named(scene(), "root");
    Node* first = named(root, "btn_close");
    Node* box = named(root, "box");
    Node* deep = named(box, "btn_close");
    Node* second = named(root, "btn_close");
    // The last child is looked at first, so the newest of the three wins.
    EXPECT_EQ(zorvan::findChildById(root, "btn_close"), second);
    EXPECT_EQ(zorvan::findChildById(root, "root"), nullptr);  // never the node itself
    second->setLocalZOrder(-1);                               // now drawn below the others
    // The order is now second, btn_close, box. The scan starts at box, which does not match, and
    // enters its subtree before moving on to its sibling.
    EXPECT_EQ(zorvan::findChildById(root, "btn_close"), deep);
    box->removeFromParent();
    EXPECT_EQ(zorvan::findChildById(root, "btn_close"), first);
    EXPECT_EQ(zorvan::findChildById(root, "nothing"), nullptr);
    EXPECT_EQ(zorvan::findChildById(nullptr, "x"), nullptr);
}

TEST_F(NodeUtilsTest, TypeMismatchEndsThatListButTheSearchGoesOn) {
    Node* root = named(scene(), "root");
    // With a null parent the node is made but not attached; named() attaches it next.
    Other* early = zorvan::make<Other>(nullptr);
    named(root, "target", early);
    Node* box = named(root, "box");
    named(box, "a");
    named(box, "target");  // a plain Node, not an Other: ends the box's list
    named(box, "z");
    // In the box, z is passed over and the plain target ends that list, so a is never looked at.
    // The search then returns to the root's list and finds the older match.
    EXPECT_EQ(zorvan::findChildById<Other>(root, "target"), early);
    // For plain nodes the inner target fits the type and is reached first.
    EXPECT_NE(zorvan::findChildById<Node>(root, "target"), early);
}

TEST_F(NodeUtilsTest, SubtreeHelpers) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    scene()->addChild(root);
    zorvan::setGlobalZOrderRecursively(root, 1000);
    for (Node* node : {root, child, grandchild}) EXPECT_EQ(node->getGlobalZOrder(), 1000.0f);

    zorvan::enableCascadeOpacityRecursively(root);
    root->setOpacity(128);
    // The grandchild's own opacity was not set; 128 reaches it only because each level between it
    // and the root passes opacity on.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

}  // namespace
