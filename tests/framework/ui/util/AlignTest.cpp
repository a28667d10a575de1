/*
 * Places child nodes through Align and compares the resulting positions with hand-computed ones.
 * Most cases sit in one table: each row builds a fresh parent and child, applies one operation or
 * a chain, and reads back both coordinates. The expected values depend on the parent's size and
 * scale, on the child's anchor and scale, and on the visible size where there is no usable parent
 * size. Separate tests cover nodes without a parent, and a colour layer that ignores its anchor
 * for positioning.
 */
#include "framework/ui/util/Align.h"

#include "engine/render/LayerColor.h"
#include "tests/support/EngineTest.h"

#include <functional>

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using testing_support::EngineTest;
using zorvan::Align;

class AlignTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixes the fallback size, so that right(0) in a parent of width 0 gives 750 and
        // centerY(3) in an empty parent gives 1334 / 2 + 3 = 670.
        director()->setHeadlessVisibleSize({750, 1334});
    }
    // A parent of the given size and scale on the scene, holding a 100 x 40 child.
    Node* makeChild(Size parentSize, float parentScale, Vec2 anchor, float scale = 1.0f) {
        Node* parent = Node::create();
        parent->setContentSize(parentSize);
        parent->setScale(parentScale);
        scene()->addChild(parent);
        Node* child = Node::create();
        child->setContentSize({100, 40});
        child->setAnchorPoint(anchor);
        child->setScale(scale);
        // Marks both axes as untouched: a -1 in an expected position means that the operation left
        // that axis alone.
        child->setPosition(-1, -1);
        parent->addChild(child);
        return child;
    }
};

TEST_F(AlignTest, OperationsTable) {
    const Vec2 mid{0.5f, 0.5f};
    const Vec2 origin{0, 0};
    struct Case {
        const char* what;
        Size parent;
        float parentScale;
        Vec2 anchor;
        float scale;
        // Runs against an Align already bound to the child, so a row can hold a single call or a
        // chain.
        std::function<void(Align&)> op;
        Vec2 expected;
    };
    // Margins measure to the child's edge: topMargin(30) with a middle anchor is 800 - 30 - 20 =
    // 750, with an origin anchor 800 - 30 - 40 = 730. The child's scale counts in leftMargin, 20 +
    // 100 * 0.6 / 2 = 50, but not in belowLeft, 10 + 100 / 2 = 60. The parent's scale counts in
    // right, 300 * 2 = 600, but not in centerX, 300 / 2 = 150. In the chain the last call for an
    // axis wins.
    const Case cases[] = {
        {"centerX (0,500) parent", {0, 500}, 1, mid, 1, [](Align& a) { a.centerX(0); }, {0, -1}},
        {"right (0,500) parent", {0, 500}, 1, mid, 1, [](Align& a) { a.right(0); }, {750, -1}},
        {"centerY zero parent", {0, 0}, 1, mid, 1, [](Align& a) { a.centerY(3); }, {-1, 670}},
        {"centerX scaled", {300, 100}, 2, mid, 1, [](Align& a) { a.centerX(0); }, {150, -1}},
        {"right scaled", {300, 100}, 2, mid, 1, [](Align& a) { a.right(0); }, {600, -1}},
        {"centerTop scaled", {300, 100}, 2, mid, 1, [](Align& a) { a.centerTop(10); }, {300, 190}},
        {"centerBottom", {300, 100}, 2, mid, 1, [](Align& a) { a.centerBottom(7); }, {150, 7}},
        {"rightBottom", {600, 800}, 1, mid, 1, [](Align& a) { a.rightBottom(10, 20); }, {590, 20}},
        {"leftTop", {600, 800}, 1, mid, 1, [](Align& a) { a.leftTop(10, 20); }, {10, 780}},
        {"rightTop", {600, 800}, 1, mid, 1, [](Align& a) { a.rightTop(10, 20); }, {590, 780}},
        {"topMargin mid", {600, 800}, 1, mid, 1, [](Align& a) { a.topMargin(30); }, {-1, 750}},
        {"rightMargin mid", {600, 800}, 1, mid, 1, [](Align& a) { a.rightMargin(20); }, {530, -1}},
        {"leftMargin mid", {600, 800}, 1, mid, 1, [](Align& a) { a.leftMargin(20); }, {70, -1}},
        {"bottomMargin mid", {600, 800}, 1, mid, 1, [](Align& a) { a.bottomMargin(20); }, {-1, 40}},
        {"topMargin origin", {600, 800}, 1, origin, 1, [](Align& a) { a.topMargin(30); }, {-1, 730}},
        {"rightMargin origin", {600, 800}, 1, origin, 1, [](Align& a) { a.rightMargin(20); }, {480, -1}},
        {"negative margin", {600, 800}, 1, origin, 1, [](Align& a) { a.leftMargin(-10); }, {-10, -1}},
        {"leftMargin scaled 0.6", {600, 800}, 1, mid, 0.6f, [](Align& a) { a.leftMargin(20); }, {50, -1}},
        {"belowLeft null", {600, 800}, 1, mid, 0.6f, [](Align& a) { a.belowLeft(nullptr, 10, 5); }, {60, -25}},
        {"chain", {600, 800}, 1, mid, 1, [](Align& a) { a.centerX(0).centerY(0).topMargin(30); }, {300, 750}},
    };
    for (const auto& c : cases) {
        Node* child = makeChild(c.parent, c.parentScale, c.anchor, c.scale);
        Align align(child);
        c.op(align);
        EXPECT_FLOAT_EQ(child->getPositionX(), c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(child->getPositionY(), c.expected.y) << c.what;
    }
}

TEST_F(AlignTest, NoParentUsesTheVisibleSize) {
    Node* node = Node::create();
    // Both calls set x, so the later one decides: 750 - 20 = 730.
    Align(node).centerX(0).right(20);
    EXPECT_EQ(node->getPositionX(), 730.0f);
    Align(node).centerX(0);
    EXPECT_EQ(node->getPositionX(), 375.0f);
    EXPECT_EQ(Align(node).getParentSize(), Size(750, 1334));
}

TEST_F(AlignTest, ColourLayerCountsAsAnchoredAtOriginOnlyForTheTopAndBelow) {
    Node* parent = Node::create();
    parent->setContentSize({600, 800});
    scene()->addChild(parent);
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 200, 40);
    // The rest of the test rests on this default; without it the layer would be placed like a
    // plain node.
    ASSERT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(layer);
    Align(layer).topMargin(30);
    // 800 - 30 - 40 = 730, the result for an origin anchor; the stored middle anchor would give
    // 750.
    EXPECT_EQ(layer->getPositionY(), 730.0f);
    // The other margins read the anchor as stored, though the layer ignores it for positioning.
    Align(layer).leftMargin(20).bottomMargin(20);
    EXPECT_EQ(layer->getPosition(), Vec2(20 + 200 * 0.5f, 20 + 40 * 0.5f));
    Align(layer).rightMargin(20);
    EXPECT_EQ(layer->getPositionX(), 600 - 20 - 200 * 0.5f);

    // belowLeft: left edges line up and the top edge sits dy below the other's bottom edge.
    Node* other = Node::create();
    other->setContentSize({50, 20});
    other->setAnchorPoint({0.5f, 0.5f});
    other->setPosition(100, 300);
    Node* below = Node::create();
    below->setContentSize({100, 40});
    below->setAnchorPoint({0.5f, 0.5f});
    Align(below).belowLeft(other, 0, 10);
    // The other's left edge is 100 - 25 = 75 and its bottom edge 300 - 10 = 290. Neither node has
    // a parent, so only their own positions, sizes and anchors enter the result.
    EXPECT_EQ(below->getPosition(), Vec2(75 + 50, 290 - 20 - 10));
}

}  // namespace
