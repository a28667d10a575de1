/*
 * Checks that a batch made from a picture file accepts sprites that share its texture, turns away
 * a plain node, draws one command per sprite and gives up its hold on the texture once it has left
 * the scene.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using engine::Sprite;
using engine::SpriteBatchNode;
using testing_support::EngineTest;

class SpriteBatchNodeTest : public EngineTest {};

TEST_F(SpriteBatchNodeTest, HoldsSpritesOfItsTextureAndRefusesOtherNodes) {
    const auto path = (writableDir() / "game_cube_new.png").string();
    ASSERT_TRUE(testing_support::writeSolidPng(path, 16, 16));
    SpriteBatchNode* batch = SpriteBatchNode::create(path, 100);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 100u);
    for (int i = 0; i < 100; ++i) batch->addChild(Sprite::createWithTexture(batch->getTexture()));
    EXPECT_EQ(batch->getChildrenCount(), 100u);
    expectCheckFailure("SpriteBatchNode: only sprites can be added to a batch");
    batch->addChild(engine::Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 100u);

    scene()->addChild(batch);
    step();
    EXPECT_EQ(director()->getRenderer().commands().size(), 100u);
    batch->removeFromParent();
    step();
    // The step drains the pool after the removal, so the batch and its 100 sprites are gone and
    // the one reference left is the cache's.
    EXPECT_EQ(engine::TextureCache::shared()->getTextureForKey(path)->getReferenceCount(), 1u);

    EXPECT_EQ(SpriteBatchNode::create("level/missing.png", 100), nullptr);
}

}  // namespace
