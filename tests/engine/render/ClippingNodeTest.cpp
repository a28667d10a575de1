/*
 * Checks the draw commands of a ClippingNode after a step, and the life of its stencil. The
 * stencil is handed over by create or setStencil, not added with addChild, yet it starts and stops
 * running with its node. Its commands come after ClipBegin and before those of the clipped
 * children, and ClipEnd closes the group.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Renderer.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::ClippingNode;
using engine::DrawCommand;
using engine::DrawNode;
using engine::Rect;
using engine::Vec2;
using testing_support::EngineTest;

class ClippingNodeTest : public EngineTest {};

TEST_F(ClippingNodeTest, BracketsClippedChildrenWithTheStencilRegion) {
    DrawNode* circle = DrawNode::create();
    circle->drawSolidCircle(Vec2(0, 0), 50, 0, 100, engine::Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(circle);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getStencil(), circle);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 1.0f);
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(true);
    clip->setPosition(100, 100);
    engine::Sprite* avatar =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithSize(engine::Size(100, 100)));
    clip->addChild(avatar);
    scene()->addChild(clip);
    step();

    const auto& list = director()->getRenderer().commands();
    // The four are the start of the clip, the circle drawn as stencil, the avatar drawn under the
    // clip, and the end of the clip. The assertion stops the test before a shorter list is
    // indexed.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::ClipBegin);
    EXPECT_TRUE(list[0].inverted);
    EXPECT_FLOAT_EQ(list[0].alphaThreshold, 0.5f);
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::Shapes);
    EXPECT_TRUE(list[1].stencil);
    EXPECT_EQ(list[2].node, avatar);
    EXPECT_FALSE(list[2].stencil);
    EXPECT_EQ(list[3].kind, DrawCommand::Kind::ClipEnd);
    // The circle of radius 50 around the clipping node's origin, in world space.
    EXPECT_NEAR(list[0].clipRegion.getMinX(), 50.0f, 0.01f);
    EXPECT_NEAR(list[0].clipRegion.getMaxX(), 150.0f, 0.01f);
    EXPECT_NEAR(list[0].clipRegion.getMinY(), 50.0f, 0.1f);
    EXPECT_NEAR(list[0].clipRegion.getMaxY(), 150.0f, 0.1f);
}

TEST_F(ClippingNodeTest, StencilRunsActionsAndCanBeReplaced) {
    // The reference keeps this node alive after setStencil replaces it, so it can still be asked
    // whether it runs.
    engine::RefPtr<engine::Node> stencil = engine::Node::create();
    ClippingNode* clip = ClippingNode::create(stencil.get());
    scene()->addChild(clip);
    step();
    EXPECT_TRUE(stencil->isRunning());
    int fired = 0;
    // The callback is due at 0.1 s and fires once within the 0.2 s: the stencil's timers run with
    // the clipping node in the scene.
    stencil->scheduleOnce([&](float) { ++fired; }, 0.1f, "tick");
    advance(0.2f);
    EXPECT_EQ(fired, 1);

    engine::Node* next = engine::Node::create();
    clip->setStencil(next);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(next->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(next->isRunning());
}

}  // namespace
