/*
 * Checks that a padding sizes itself around its first child: child size plus insets, bounded by a
 * minimum and a maximum. The child is shrunk when the maximum leaves too little room and centred
 * when the minimum leaves too much. Sizes are read straight after adding a child, but after a
 * later change to the child's own size the tests step first.
 */
#include "framework/ui/widgets/Padding.h"

#include "framework/ui/util/NodeUtils.h"
#include "tests/framework/ui/widgets/WidgetFixture.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using zorvan::Padding;

class PaddingTest : public widget_test::WidgetFixture {
protected:
    /// A 50 x 20 child anchored at its middle.
    static engine::Node* child() {
        engine::Node* node = engine::Node::create();
        node->setContentSize({50, 20});
        node->setAnchorPoint({0.5f, 0.5f});
        return node;
    }
    /// The child's lower-left corner in the padding.
    static Vec2 corner(const engine::Node* node) {
        return node->getPosition() - Vec2(25 * node->getScaleX(), 10 * node->getScaleY());
    }
};

TEST_F(PaddingTest, WrapsItsFirstChildWithinTheLimits) {
    struct Case {
        const char* name;
        Size minSize;
        Size maxSize;
        Size size;
        float scale;
        Vec2 corner;
    };
    // A zero in either limit means no limit on that side. Insets only: 50 + 20 = 70 by 20 + 20 =
    // 40. A maximum width of 60 leaves 40 for a child of 50, hence scale 0.8, while the height
    // still counts the unscaled 20. A minimum width of 100 leaves 80, so 30 is spare and the child
    // starts at 10 + 15 = 25. A minimum height of 60 leaves 20 spare, so it starts at 10 + 10 =
    // 20.
    const Case cases[] = {
        {"insets only", {}, {}, {70, 40}, 1.0f, {10, 10}},
        {"maximum width", {}, {60, 0}, {60, 40}, 0.8f, {10, 10}},
        {"minimum width", {100, 0}, {}, {100, 40}, 1.0f, {25, 10}},
        {"minimum height", {0, 60}, {}, {70, 60}, 1.0f, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* padding = zorvan::make<Padding>(scene());
        padding->setPadding(Rect(10, 10, 10, 10));
        padding->setMinSize(c.minSize);
        padding->setMaxSize(c.maxSize);
        engine::Node* first = child();
        padding->addChild(first);
        EXPECT_EQ(padding->getContentSize(), c.size);
        EXPECT_FLOAT_EQ(first->getScale(), c.scale);
        EXPECT_EQ(corner(first), c.corner);
    }
}

TEST_F(PaddingTest, FollowsTheChildsSizeBeforeDrawing) {
    auto* padding = zorvan::make<Padding>(scene());
    padding->setPadding(Rect(4, 6, 8, 10));  // left 4, bottom 6, right 8, top 10
    engine::Node* first = child();
    padding->addChild(first);
    engine::Node* second = engine::Node::create();
    second->setPosition(3, 3);
    padding->addChild(second);
    step();
    // 50 + 4 + 8 = 62 and 20 + 6 + 10 = 36.
    EXPECT_EQ(padding->getContentSize(), Size(62, 36));
    EXPECT_EQ(second->getPosition(), Vec2(3, 3)) << "only the first child is placed";
    first->setContentSize({80, 20});
    // Nothing was called on the padding itself; it has to notice the child's new size.
    EXPECT_TRUE(padding->isLayoutDirty());
    step();
    EXPECT_EQ(padding->getContentSize(), Size(92, 36));
    EXPECT_EQ(padding->getChildContentSize(), Size(80, 20));
}

TEST_F(PaddingTest, EmptyPaddingIsItsInsets) {
    auto* padding = zorvan::make<Padding>(scene());
    padding->setPadding(Rect(5, 5, 5, 5));
    EXPECT_EQ(padding->getContentSize(), Size(10, 10));
    frame("bubble.png", 40, 40);
    auto* framed = zorvan::make<Padding>(scene(), std::string("bubble.png"), Rect(10, 10, 20, 20));
    ASSERT_NE(framed, nullptr);
    // A frame name that cannot be found makes creation fail instead of giving a padding without a
    // background.
    EXPECT_EQ(zorvan::make<Padding>(scene(), std::string("missing.png"), Rect()), nullptr);
}

}  // namespace
