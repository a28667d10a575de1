/*
 * Builds small sprite trees, runs one step and compares the renderer's sorted draw commands with
 * hand-worked order, transforms, colours and opacity. Sprites come from frames registered by size,
 * so no picture files are needed. The last test works on a sprite directly and checks how its
 * texture, texture rectangle and content size follow one another.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Renderer.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::DrawCommand;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using testing_support::EngineTest;

class DrawListTest : public EngineTest {
protected:
    // Copies the sorted commands and leaves out stencil quads and other kinds, so an index into
    // the result follows draw order. Call step() first, since the commands come from the rendered
    // frame.
    std::vector<DrawCommand> quads() {
        std::vector<DrawCommand> out;
        for (const auto& c : director()->getRenderer().sortedCommands())
            if (c.kind == DrawCommand::Kind::Quad && !c.stencil)
                out.push_back(c);
        return out;
    }
    // Registers the frame before creating the sprite, which finds it by name. The node gets the
    // same name so that a draw command can be traced back to its sprite.
    Sprite* sprite(const std::string& name, float w = 10, float h = 10) {
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize(name, Size(w, h));
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        s->setName(name);
        return s;
    }
};

TEST_F(DrawListTest, SmallTreeListsQuadsInDrawOrderWithWorldTransformsAndOpacity) {
    Sprite* parent = sprite("parent", 100, 50);
    parent->setPosition(200, 300);
    parent->setScale(2.0f);
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    scene()->addChild(parent);

    Sprite* behind = sprite("behind");
    behind->setPosition(10, 20);
    parent->addChild(behind, -1);
    Sprite* front = sprite("front");
    front->setPosition(30, 40);
    front->setOpacity(128);
    parent->addChild(front, 1);
    Sprite* sameZLater = sprite("sameZLater");
    parent->addChild(sameZLater, 1);
    Sprite* hidden = sprite("hidden");
    hidden->setVisible(false);
    parent->addChild(hidden, 2);
    Sprite* lifted = sprite("lifted");
    lifted->setGlobalZOrder(5.0f);
    scene()->addChild(lifted, -10);

    step();
    auto list = quads();
    std::vector<std::string> order;
    for (const auto& c : list) order.push_back(c.node->getName());
    // A negative z draws before the parent, and equal z keeps the order of adding. The hidden
    // sprite gives no quad. The global z of 5 places lifted last, although its local z of -10
    // would put it first among the scene's children.
    EXPECT_EQ(order, (std::vector<std::string>{"behind", "parent", "front", "sameZLater", "lifted"}));

    // parent: translate(200,300) * scale 2 * translate(-anchor 50,25) => origin at (100, 250).
    const auto& p = list[1].transform;
    EXPECT_FLOAT_EQ(p.a, 2.0f);
    EXPECT_FLOAT_EQ(p.d, 2.0f);
    EXPECT_FLOAT_EQ(p.tx, 100.0f);
    EXPECT_FLOAT_EQ(p.ty, 250.0f);
    EXPECT_EQ(list[1].color.a, 128);
    EXPECT_EQ(list[1].rect, Rect(0, 0, 100, 50));

    // front: in the parent's space at (30,40) - anchor (5,5), so world (100 + 2*25, 250 + 2*35).
    const auto& f = list[2].transform;
    EXPECT_FLOAT_EQ(f.tx, 150.0f);
    EXPECT_FLOAT_EQ(f.ty, 320.0f);
    EXPECT_FLOAT_EQ(f.a, 2.0f);
    EXPECT_EQ(list[2].color.a, 64);  // 128 * 128 / 255
    // The sprite behind is fully opaque itself and takes 128 from its cascading parent, while
    // lifted hangs from the scene and keeps 255.
    EXPECT_EQ(list[0].color.a, 128);
    EXPECT_EQ(list[4].color.a, 255);
}

TEST_F(DrawListTest, SpriteColourFlipAndEmptySprite) {
    Sprite* s = sprite("tinted");
    s->setColor(engine::Color3B(10, 20, 30));
    s->setFlippedX(true);
    scene()->addChild(s);
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    scene()->addChild(empty);
    step();
    auto list = quads();
    ASSERT_EQ(list.size(), 1u);  // an empty sprite draws nothing
    EXPECT_EQ(list[0].color, engine::Color4B(10, 20, 30, 255));
    EXPECT_TRUE(list[0].flippedX);
    EXPECT_FALSE(list[0].flippedY);
    EXPECT_EQ(list[0].texture, s->getTexture());
}

TEST_F(DrawListTest, TextureRectReadsBackAndSetTextureShowsTheWholeTexture) {
    engine::Texture2D* texture = engine::Texture2D::createWithSize(Size(64, 32));
    Sprite* s = Sprite::createWithTexture(texture, Rect(0, 0, 16, 16));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    s->setTextureRect(Rect(0, 0, 64, 32));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    // Clearing the texture also drops the content size to zero, so the 64x32 seen at the end comes
    // from the texture and not from the rectangle set earlier.
    s->setTexture(static_cast<engine::Texture2D*>(nullptr));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size::ZERO);
    s->setTexture(texture);
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
}

}  // namespace
