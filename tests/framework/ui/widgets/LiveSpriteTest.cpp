/*
 * Checks how a live sprite finds its picture by name and how it learns which frames its batch can
 * draw. Set-up writes two real picture files, loads one as an atlas and registers frames on it, so
 * that a name can mean a frame, a file or both. The batch tests then attach, nest and detach
 * sprites and ask whether named frames lie on the batch's texture. The last test empties the
 * texture cache to see what the batch itself keeps alive.
 */
#include "framework/ui/widgets/LiveSprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/LiveSpriteBatchNode.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using testing_support::EngineTest;

class LiveSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The files must exist before the atlas is loaded from the writable folder; a failed write
        // ends set-up here.
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "atlas.png", 64, 32));
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "gem.png", 20, 10));
        atlas = engine::TextureCache::shared()->addImage("atlas.png");
        auto* cache = engine::SpriteFrameCache::shared();
        cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, {0, 0, 16, 16}), "star.png");
        // A frame that shares its name with a picture file.
        cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(atlas, {16, 0, 8, 8}), "gem.png");
        // A frame that does not lie on the atlas, for the checks that must answer no.
        cache->addSpriteFrameOfSize("elsewhere.png", {5, 5});
    }
    engine::Texture2D* atlas = nullptr;
};

TEST_F(LiveSpriteTest, ANameShowsAFrameAndAPictureFileShowsTheWholeFile) {
    LiveSprite* sprite = LiveSprite::createWithTexture(atlas);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->setSpriteFrame("star.png"));
    EXPECT_EQ(sprite->getTexture(), atlas);
    EXPECT_EQ(sprite->getTextureRect(), (engine::Rect{0, 0, 16, 16}));

    EXPECT_TRUE(sprite->setSpriteFrame("gem.png"));  // the file wins over the frame of that name
    EXPECT_NE(sprite->getTexture(), atlas);
    // The whole 20 x 10 file, not the 8 x 8 atlas frame registered under the same name.
    EXPECT_EQ(sprite->getTextureRect(), (engine::Rect{0, 0, 20, 10}));
    EXPECT_EQ(sprite->getOffsetPosition(), engine::Vec2::ZERO);

    EXPECT_FALSE(sprite->setSpriteFrame("nothing.png"));
    LiveSprite* fromFile = LiveSprite::create("gem.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getFileName(), "gem.png");
    EXPECT_EQ(LiveSprite::create("nothing.png"), nullptr);
    EXPECT_EQ(LiveSprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(LiveSpriteTest, TheBatchTextureFollowsChildrenAndLeavesWithTheParent) {
    auto* batch = zorvan::make<zorvan::LiveSpriteBatchNode>(scene(), "star.png");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), atlas);
    // Here the name means the cached frame, which lies on the atlas, although setSpriteFrame
    // prefers the file of that name.
    EXPECT_TRUE(batch->checkSpriteFrameInBatch("gem.png"));
    EXPECT_FALSE(batch->checkSpriteFrameInBatch("elsewhere.png"));

    LiveSprite* sprite =
        LiveSprite::createWithSpriteFrame(engine::SpriteFrameCache::shared()->getSpriteFrameByName("star.png"));
    LiveSprite* child = LiveSprite::createWithTexture(atlas, {0, 0, 4, 4});
    // Outside a batch the answer is no, even though the sprite itself shows this very frame.
    EXPECT_FALSE(sprite->checkSpriteFrameInBatch("star.png"));
    batch->addChild(sprite);
    // Added after its parent joined the batch, so the batch must also reach sprites nested below
    // its direct children.
    sprite->addChild(child);
    EXPECT_TRUE(sprite->checkSpriteFrameInBatch("star.png"));
    EXPECT_TRUE(child->checkSpriteFrameInBatch("star.png"));
    EXPECT_FALSE(sprite->checkSpriteFrameInBatch("elsewhere.png"));
    EXPECT_FALSE(sprite->checkSpriteFrameInBatch("missing.png"));

    // Keeps the sprite alive once the batch drops it, as it is queried and added again below.
    engine::RefPtr<LiveSprite> kept(sprite);
    sprite->removeFromParent();
    EXPECT_FALSE(sprite->checkSpriteFrameInBatch("star.png"));
    EXPECT_FALSE(sprite->checkSpriteFrameInBatch("gem.png"));
    // Joining a second time must restore the batch texture that removal took away.
    batch->addChild(sprite);
    EXPECT_TRUE(sprite->checkSpriteFrameInBatch("star.png"));

    // Only live sprites belong in the batch.
    expectCheckFailure("LiveSpriteBatchNode: only live sprites can be added");
    batch->addChild(engine::Node::create());
    // The plain node was refused, so the count is still the one sprite.
    EXPECT_EQ(batch->getChildrenCount(), 1u);
}

}  // namespace

namespace {

TEST_F(LiveSpriteTest, TheBatchKeepsItsTextureWhenTheCacheLetsGo) {
    ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "lone.png", 20, 10));
    auto* batch = zorvan::make<zorvan::LiveSpriteBatchNode>(scene(), "lone.png");
    ASSERT_NE(batch->getTexture(), nullptr);
    // Nothing but the batch and its sprite hold the picture once the cache lets go of it.
    LiveSprite* sprite = LiveSprite::createWithTexture(atlas);
    batch->addChild(sprite);
    // From here the cache holds no texture, so the width read after the step relies on the batch's
    // own hold.
    engine::TextureCache::shared()->removeAllTextures();
    step();
    EXPECT_EQ(batch->getTexture()->getPixelsWide(), 20);
    EXPECT_FALSE(batch->checkSpriteFrameInBatch("star.png"));
    // The sprite was made from the atlas that star.png lies on, yet it answers no: the batch's
    // texture decides, and that is lone.png.
    EXPECT_FALSE(sprite->checkSpriteFrameInBatch("star.png"));
}

}  // namespace
