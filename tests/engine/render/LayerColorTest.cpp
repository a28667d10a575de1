/*
 * Exercises flat-colour and gradient layers through the draw commands they leave with the
 * renderer. Both tests follow the same path: create a layer, add it to the running scene, step one
 * frame, then read the director's command list. The list is empty of a layer's work until that
 * step.
 */
#include "engine/render/LayerColor.h"

#include "engine/scene/Renderer.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color4B;
using engine::DrawCommand;
using engine::LayerColor;
using engine::LayerGradient;
using engine::Size;
using testing_support::EngineTest;

class LayerColorTest : public EngineTest {};

TEST_F(LayerColorTest, DefaultsToTheVisibleSizeAndIgnoresItsAnchor) {
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 205));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getContentSize(), director()->getVisibleSize());
    EXPECT_EQ(dim->getOpacity(), 205);
    EXPECT_FALSE(dim->isCascadeOpacityEnabled());
    dim->setPosition(10, 20);
    scene()->addChild(dim);

    LayerColor* panel = LayerColor::create(Color4B(255, 255, 255, 255), 550, 480);
    EXPECT_EQ(panel->getContentSize(), Size(550, 480));
    // Replaces the three colour channels and leaves the alpha of 255 given at creation alone.
    panel->setColor(engine::Color3B(21, 101, 192));
    scene()->addChild(panel);
    step();

    // One command per layer, in the order they were added: the dimming layer first, the panel over
    // it.
    const auto& commands = director()->getRenderer().commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(commands[0].texture, nullptr);
    EXPECT_EQ(commands[0].color, Color4B(0, 0, 0, 205));
    EXPECT_FLOAT_EQ(commands[0].transform.tx, 10.0f);  // lower-left corner at the position
    EXPECT_FLOAT_EQ(commands[0].transform.ty, 20.0f);
    EXPECT_EQ(commands[1].color, Color4B(21, 101, 192, 255));
}

TEST_F(LayerColorTest, GradientRunsFromStartAtTheTopByDefault) {
    LayerGradient* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 128));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getVector(), engine::Vec2(0, -1));
    gradient->setContentSize(Size(100, 200));
    gradient->setOpacity(128);
    scene()->addChild(gradient);
    step();
    const auto& c = director()->getRenderer().commands().at(0);
    EXPECT_EQ(c.kind, DrawCommand::Kind::GradientQuad);
    EXPECT_EQ(c.color, Color4B(255, 0, 0, 128));
    // The layer's opacity scales each end's own alpha: 255 * 128 / 255 = 128 at the start, 128 *
    // 128 / 255 = 64 at the end.
    EXPECT_EQ(c.endColor, Color4B(0, 0, 255, 64));
    EXPECT_EQ(c.direction, engine::Vec2(0, -1));
    EXPECT_EQ(c.rect.size, Size(100, 200));
}

}  // namespace
