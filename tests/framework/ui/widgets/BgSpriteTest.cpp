/*
 * Checks a background sprite that covers the visible size, and the image class that cuts oversized
 * pictures before they become textures. The tests write PNG files into the writable directory,
 * load them by relative name and compare texture size, scale and pixels. Cut textures stay in the
 * shared texture cache under the full path, so what a test sees depends on what was loaded before
 * it.
 */
#include "framework/ui/widgets/BgSprite.h"

#include "engine/render/TextureCache.h"
#include "framework/ui/widgets/BgImage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <string>

namespace {

using testing_support::EngineTest;
using zorvan::BgImage;
using zorvan::BgSprite;

// Each pixel names its own column and row, so a crop shows where its window came from.
std::uint32_t coordinates(int x, int y) {
    // Column and row take 12 bits each above an opaque alpha byte: (649, 212) becomes 0x2890d4ff.
    // Twelve bits reach 4095, enough for the 2048 pixel pictures used here.
    return (std::uint32_t(x) & 0xfffu) << 20 | (std::uint32_t(y) & 0xfffu) << 8 | 0xffu;
}

class BgSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setHeadlessVisibleSize({750, 1624});
    }
    // The name comes from the size alone, so two pictures of one size share a file and a cache
    // key. A failed write is reported but does not stop the caller.
    std::string writePicture(int width, int height) {
        const std::string name = "bg/" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        EXPECT_TRUE(testing_support::writePng(writableDir() / name, width, height, coordinates));
        return name;
    }
};

TEST_F(BgSpriteTest, OversizedPicturesAreCutToACentredWindowOfTheVisibleSize) {
    struct Case {
        int width;
        int height;
        engine::Size visible;
        int shownWidth;
        int shownHeight;
        float scale;
    };
    // The scale is the larger of the two ratios of visible to shown size, but not below 1. For 700
    // x 2000 that is max(750/700, 1624/2000) = 1.071; 755 x 1630 would cover at 0.996 and still
    // stays at 1.
    const Case cases[] = {
        {2048, 2048, {750, 1624}, 750, 1624, 1.0f},
        {755, 1630, {750, 1624}, 755, 1630, 1.0f},                 // larger by 10 or less on both axes: whole
        {760, 1700, {750, 1624}, 750, 1624, 1.0f},                 // only one axis within 10: cut
        {700, 2000, {750, 1624}, 700, 2000, 750.0f / 700},         // narrower: whole, scaled to cover the width
        {2000, 1000, {750, 1624}, 2000, 1000, 1.624f},             // lower: whole, scaled to cover the height
        {1000, 1800, {750.6f, 1624.4f}, 750, 1624, 750.6f / 750},  // fractional: whole pixels, then cover
    };
    for (const Case& c : cases) {
        director()->setHeadlessVisibleSize(c.visible);
        const std::string name = writePicture(c.width, c.height);
        BgSprite* sprite = BgSprite::create(name);
        ASSERT_NE(sprite, nullptr) << name;
        const std::string label = name + " on " + std::to_string(c.visible.width);
        EXPECT_EQ(sprite->getTexture()->getPixelsWide(), c.shownWidth) << label;
        EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), c.shownHeight) << label;
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale) << label;
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale) << label;
        // Emptying the cache keeps a texture cut for one row's visible size from serving another
        // row.
        engine::TextureCache::shared()->removeAllTextures();
    }
}

TEST_F(BgSpriteTest, TheWindowIsTakenFromTheCentre) {
    const std::string name = writePicture(2048, 2048);
    engine::RefPtr<BgImage> image(new BgImage());
    // Gives up the reference that came with new, leaving the RefPtr as the only owner.
    image->release();
    ASSERT_TRUE(image->initWithImageFile(name));
    ASSERT_EQ(image->getWidth(), 750);
    ASSERT_EQ(image->getHeight(), 1624);
    EXPECT_EQ(image->getDataLen(), 750u * 1624u * 4u);
    // (2048 - 750) / 2 = 649 columns in, (2048 - 1624) / 2 = 212 rows down.
    EXPECT_EQ(image->pixelAt(0, 0), coordinates(649, 212));
    EXPECT_EQ(image->pixelAt(749, 0), coordinates(649 + 749, 212));
    EXPECT_EQ(image->pixelAt(0, 1623), coordinates(649, 212 + 1623));
    EXPECT_EQ(image->pixelAt(749, 1623), coordinates(649 + 749, 212 + 1623));

    // The texture the sprite shows holds the same window.
    BgSprite* sprite = BgSprite::create(name);
    ASSERT_NE(sprite, nullptr);
    const auto& pixels = sprite->getTexture()->getPixels();
    ASSERT_EQ(pixels.size(), 750u * 1624u * 4u);
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin(), pixels.begin() + 4),
              (std::vector<unsigned char>{0x28, 0x90, 0xd4, 0xff}));  // 649 = 0x289, 212 = 0x0d4
}

TEST_F(BgSpriteTest, CachedTexturesAreReusedAndCompressedPicturesRefused) {
    const std::string name = writePicture(2048, 2048);
    BgSprite* first = BgSprite::create(name);
    ASSERT_NE(first, nullptr);
    // Rewritten on disk: the cached (cropped) texture still serves, without decoding again.
    ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / name, 10, 10));
    // Decoding the file again would give a 10 x 10 texture, so an equal pointer shows that the
    // cache answered.
    BgSprite* second = BgSprite::create(name);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(engine::TextureCache::shared()->getTextureForKey((writableDir() / name).string()), first->getTexture());

    // The explicit length is needed because the data holds zero bytes; built from a plain C string
    // it would end after seven bytes.
    const std::string astc("\x13\xab\xa1\x5c\x04\x04\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
    testing_support::writeTextFile(writableDir() / "bg/packed.astc", astc);
    EXPECT_EQ(BgSprite::create("bg/packed.astc"), nullptr);
    EXPECT_TRUE(logs().contains("ASTC"));
    EXPECT_EQ(BgSprite::create("bg/missing.png"), nullptr);
}

TEST_F(BgSpriteTest, BytesPerPixelFollowTheEngineNumbering) {
    // Indexed by the numeric value of the format. The values at both ends, 0 and 10, have no pixel
    // size and give 0.
    const int expected[] = {0, 4, 4, 3, 2, 1, 1, 2, 2, 2, 0};
    for (int format = 0; format <= 10; ++format)
        EXPECT_EQ(BgImage::bytesPerPixel(static_cast<engine::PixelFormat>(format)), expected[format]) << format;
}

}  // namespace
