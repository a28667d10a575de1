/*
 * Exercises the shared sprite frame cache from three sources: a plist sheet on disk, the same
 * sheet passed as text over a ready texture, and single frames registered by name and size. Frames
 * are looked up by name, directly or through a sprite, and the tests then check what remains when
 * a sheet is unloaded, reloaded or fails to load. Sheets and pictures are first written into the
 * writable directory, where the cache finds them by relative paths such as res/main.plist.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::Vec2;
using testing_support::EngineTest;

// The first frame is untrimmed, 72x72 in both frame and source. The second is trimmed from 12x6 to
// 10x4, shifted by (1,-1) and rotated, so it is the one that tests sizes and placement. The
// texture name has no directory; the cache takes that from the path of the plist.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>blocks/block_1_nor.png</key>
        <dict>
            <key>frame</key><string>{{2,2},{72,72}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{0,0},{72,72}}</string>
            <key>sourceSize</key><string>{72,72}</string>
        </dict>
        <key>common/line.png</key>
        <dict>
            <key>frame</key><string>{{76,2},{10,4}}</string>
            <key>offset</key><string>{1,-1}</string>
            <key>rotated</key><true/>
            <key>sourceColorRect</key><string>{{2,3},{10,4}}</string>
            <key>sourceSize</key><string>{12,6}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>main.png</string>
        <key>size</key><string>{128,128}</string>
    </dict>
</dict>
</plist>
)";

class SpriteFrameCacheTest : public EngineTest {
protected:
    // The picture goes next to the plist because the sheet names it just as main.png, while the
    // tests look its texture up as res/main.png. Its 128x128 pixels match the size in the
    // metadata.
    void writeSheet() {
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "res/main.png", 128, 128));
        testing_support::writeTextFile(writableDir() / "res/main.plist", kSheet);
    }
    SpriteFrameCache* cache() { return SpriteFrameCache::shared(); }
};

TEST_F(SpriteFrameCacheTest, SheetFramesFoundByNameWithRectanglesAndOriginalSizes) {
    writeSheet();
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("res/main.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("res/main.plist"));

    engine::SpriteFrame* block = cache()->getSpriteFrameByName("blocks/block_1_nor.png");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getRect(), Rect(2, 2, 72, 72));
    EXPECT_EQ(block->getOriginalSize(), Size(72, 72));
    EXPECT_EQ(block->getTexture(), engine::TextureCache::shared()->getTextureForKey("res/main.png"));

    engine::SpriteFrame* line = cache()->getSpriteFrameByName("common/line.png");
    ASSERT_NE(line, nullptr);
    // The rectangle keeps the 10x4 written in the sheet even though the frame is rotated; width
    // and height are not swapped.
    EXPECT_EQ(line->getRect(), Rect(76, 2, 10, 4));
    EXPECT_EQ(line->getOriginalSize(), Size(12, 6));
    EXPECT_EQ(line->getOffset(), Vec2(1, -1));
    EXPECT_TRUE(line->isRotated());

    // A sprite of a trimmed frame has the untrimmed size and places the picture by the offset.
    Sprite* sprite = Sprite::createWithSpriteFrameName("common/line.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
    // The trimmed picture is centred in the untrimmed size and then moved by the offset: x = (12 -
    // 10) / 2 + 1 = 2 and y = (6 - 4) / 2 - 1 = 0.
    EXPECT_EQ(sprite->getQuadRect(), Rect(2, 0, 10, 4));
}

TEST_F(SpriteFrameCacheTest, UnknownFrameIsNullAndSilent) {
    EXPECT_EQ(cache()->getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_FALSE(cache()->hasSpriteFrame("nothing.png"));
    // Callers can probe for a frame without filling the log. This has to be checked before the
    // sprite below writes its own line.
    EXPECT_TRUE(logs().lines().empty());
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);  // the sprite logs, never crashes
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesItsFramesAndAllowsReload) {
    writeSheet();
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("res/main.plist"));
    // This frame belongs to no sheet, so it must survive the unloading that takes both sheet
    // frames away.
    cache()->addSpriteFrameOfSize("keep.png", Size(20, 30));
    Sprite* shown = Sprite::createWithSpriteFrameName("blocks/block_1_nor.png");
    ASSERT_NE(shown, nullptr);

    cache()->removeSpriteFramesFromFile("res/main.plist");
    EXPECT_FALSE(cache()->hasSpriteFrame("blocks/block_1_nor.png"));
    EXPECT_FALSE(cache()->hasSpriteFrame("common/line.png"));
    EXPECT_TRUE(cache()->hasSpriteFrame("keep.png"));
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("res/main.plist"));
    // The sprite keeps its texture after the sheet and the texture are dropped.
    engine::TextureCache::shared()->removeTextureForKey("res/main.png");
    ASSERT_NE(shown->getTexture(), nullptr);
    EXPECT_EQ(shown->getTexture()->getPixelsWide(), 128);

    // The loaded mark is cleared and the texture was dropped above, so this call has to read the
    // plist and load the picture again.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("res/main.plist"));
    EXPECT_TRUE(cache()->hasSpriteFrame("common/line.png"));

    // A downloaded sheet whose file is gone by the time it is unloaded still goes.
    std::filesystem::remove(writableDir() / "res/main.plist");
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("res/main.plist"));
    // The frame names can no longer be read from the plist, so the cache must remember from
    // loading which frames came from this sheet.
    cache()->removeSpriteFramesFromFile("res/main.plist");
    EXPECT_FALSE(cache()->hasSpriteFrame("common/line.png"));
}

TEST_F(SpriteFrameCacheTest, SheetFromTextOverALoadedTexture) {
    engine::Texture2D* texture = engine::Texture2D::createWithSize(Size(128, 128));
    // The last argument names the sheet for the cache and for log lines; no such file has to exist
    // on disk.
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(kSheet, texture, "res/remote.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("blocks/block_1_nor.png")->getTexture(), texture);
    EXPECT_FALSE(cache()->addSpriteFramesWithFileContent("<plist><dict>", texture, "res/bad.plist"));
    EXPECT_TRUE(logs().contains("[Plist] res/bad.plist"));
}

TEST_F(SpriteFrameCacheTest, MissingOrBrokenSheetsFailWithALog) {
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("res/none.plist"));
    testing_support::writeTextFile(writableDir() / "res/broken.plist", "<plist><dict><key>frames</key>");
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("res/broken.plist"));
    // The plist itself is valid here. Loading fails because the picture given as the second
    // argument does not exist, and the zero count below shows that none of the failed loads left
    // frames behind.
    testing_support::writeTextFile(writableDir() / "res/notexture.plist", kSheet);
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("res/notexture.plist", "res/none.png"));
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
    EXPECT_TRUE(logs().contains("sheet not found: res/none.plist"));
}

TEST_F(SpriteFrameCacheTest, RegisteredFramesOfGivenSizesDriveSpriteSizes) {
    cache()->addSpriteFrameOfSize("blocks/block_1_nor.png", Size(72, 72));
    Sprite* sprite = Sprite::createWithSpriteFrameName("blocks/block_1_nor.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(72, 72));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Assigning a content size stretches the quad rather than scaling the node.
    sprite->setContentSize(Size(66, 66));
    EXPECT_EQ(sprite->getQuadRect(), Rect(0, 0, 66, 66));
    EXPECT_EQ(sprite->getScale(), 1.0f);

    // Switching frames: a missing one leaves the picture as it is.
    cache()->addSpriteFrameOfSize("blocks/block_2_nor.png", Size(40, 50));
    // A successful switch drops the assigned 66x66 and takes the new frame's 40x50. The result
    // tells whether the name was found.
    EXPECT_TRUE(sprite->setSpriteFrame("blocks/block_2_nor.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 50));
    EXPECT_FALSE(sprite->setSpriteFrame("blocks/missing.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 50));
}

}  // namespace
