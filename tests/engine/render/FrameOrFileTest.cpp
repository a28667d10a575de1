/*
 * Checks how a name becomes a sprite, a nine-slice sprite or a batch: a cached sprite frame is
 * taken first, an image file second, and without either there is no node. SetUp gives "both.png" a
 * frame of 40 x 40 and a file of 30 x 10, and "file.png" a file of 12 x 6 with no frame, so the
 * size of the result tells its source.
 */
#include "engine/render/FrameOrFile.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using testing_support::EngineTest;

class FrameOrFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "both.png", 30, 10));
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "file.png", 12, 6));
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("both.png", {40, 40});
    }
};

TEST_F(FrameOrFileTest, AFrameOfTheNameWinsOverTheFileAndAFileServesWithoutOne) {
    struct Case {
        const char* name;
        engine::Size size;  // 0 x 0: no node
    };
    const Case cases[] = {{"both.png", {40, 40}}, {"file.png", {12, 6}}, {"missing.png", {0, 0}}, {"", {0, 0}}};
    for (const Case& c : cases) {
        engine::Sprite* sprite = engine::createSpriteFromFrameOrFile(c.name);
        engine::NineSliceSprite* sliced = engine::createNineSliceFromFrameOrFile(c.name, {1, 1, 2, 2});
        engine::SpriteBatchNode* batch = engine::createBatchFromFrameOrFile(c.name, 100);
        // A width of 0 marks the names with neither frame nor file, the empty name among them; the
        // three functions must return null for these.
        if (c.size.width == 0) {
            EXPECT_EQ(sprite, nullptr) << c.name;
            EXPECT_EQ(sliced, nullptr) << c.name;
            EXPECT_EQ(batch, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(batch, nullptr) << c.name;
        // A batch draws only sprites of its own texture: the one the sprite of the same name has.
        EXPECT_EQ(batch->getTexture(), sprite->getTexture()) << c.name;
        EXPECT_EQ(batch->getCapacity(), 100u);
        ASSERT_NE(sprite, nullptr) << c.name;
        ASSERT_NE(sliced, nullptr) << c.name;
        EXPECT_EQ(sprite->getContentSize(), c.size) << c.name;
        EXPECT_EQ(sliced->getOriginalSize(), c.size) << c.name;
        EXPECT_EQ(sliced->getCapInsets(), (engine::Rect{1, 1, 2, 2}));
    }
}

TEST_F(FrameOrFileTest, AnExistingSpriteSwitchesAndKeepsItsPictureForAMissingName) {
    engine::Sprite* sprite = engine::createSpriteFromFrameOrFile("file.png");
    // The switch goes both ways, from file to frame and back, and the size follows the picture.
    engine::showFrameOrFile(sprite, "both.png");
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{40, 40}));
    engine::showFrameOrFile(sprite, "file.png");
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{12, 6}));
    // The texture is compared by pointer, so a placeholder of the same size would be noticed too.
    // The null sprite in the last call must be accepted and leave this one as it is.
    engine::Texture2D* shown = sprite->getTexture();
    engine::showFrameOrFile(sprite, "missing.png");
    engine::showFrameOrFile(sprite, "");
    engine::showFrameOrFile(nullptr, "file.png");
    EXPECT_EQ(sprite->getTexture(), shown);
}

}  // namespace
