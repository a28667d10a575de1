/*
 * Follows pictures from PNG bytes to decoded images, cached textures and sprites. Images are
 * decoded from files or memory, also on several threads; the cache turns them into textures stored
 * by path or by a free key, and sprites take their texture from it. Reference counts are compared
 * exactly, so tests call step() first to drain the pool of sprites that have left the scene. Bad
 * or missing pictures must end as null with a log line.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace {

using engine::Image;
using engine::Sprite;
using engine::TextureCache;
using testing_support::EngineTest;

/// Keeps only the left half of the picture, as a background image trimmed to the screen would.
class LeftHalfImage : public Image {
public:
    // Decoding is left to the base class. The crop then replaces pixels and width together, since
    // they must agree when a texture is built from them. An odd width rounds down, so 5 becomes 2.
    bool initWithImageFile(const std::string& path) override {
        if (!Image::initWithImageFile(path))
            return false;
        const int half = m_width / 2;
        std::vector<unsigned char> cropped;
        for (int y = 0; y < m_height; ++y) {
            // Rows are m_width * 4 bytes apart, so for a width of 8 row 1 starts at byte 32 and 16
            // bytes of it are kept. The cast does the product in size_t rather than int. m_width
            // must still be the old width here, which is why it changes after the loop.
            const auto* row = m_data.data() + static_cast<std::size_t>(y) * m_width * 4;
            cropped.insert(cropped.end(), row, row + static_cast<std::size_t>(half) * 4);
        }
        m_data = std::move(cropped);
        m_width = half;
        return true;
    }
};

class TextureCacheTest : public EngineTest {
protected:
    std::string pngPath(const std::string& name) const { return (writableDir() / name).string(); }
};

TEST_F(TextureCacheTest, PngDecodesToItsSizeAndPixels) {
    const auto path = pngPath("checker.png");
    // Colours are 32-bit values with red in the top byte and alpha in the lowest. An odd x + y
    // gives green, so (1,0) and (2,1) are green while (0,0) is not.
    ASSERT_TRUE(
        testing_support::writePng(path, 3, 2, [](int x, int y) { return (x + y) % 2 ? 0x00ff00ffu : 0x11223344u; }));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getPixelFormat(), engine::PixelFormat::RGBA8888);
    EXPECT_EQ(image.getDataLen(), 3u * 2u * 4u);
    EXPECT_EQ(image.pixelAt(0, 0), 0x11223344u);
    EXPECT_EQ(image.pixelAt(1, 0), 0x00ff00ffu);
    EXPECT_EQ(image.pixelAt(2, 1), 0x00ff00ffu);
    EXPECT_FALSE(image.isCompressed());
}

TEST_F(TextureCacheTest, ImageSubclassRewritesThePixelsTheTextureTakes) {
    const auto path = pngPath("wide.png");
    ASSERT_TRUE(testing_support::writePng(path, 8, 2, [](int x, int) { return x < 4 ? 0xff0000ffu : 0x0000ffffu; }));
    LeftHalfImage image;
    ASSERT_TRUE(image.initWithImageFile(path));
    engine::Texture2D* texture = TextureCache::shared()->addImage(&image, path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), engine::Size(4, 2));
    EXPECT_EQ(texture->getPixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(texture->getPixels()[2], 0x00);  // blue channel of a red pixel: only the left half is left
    // Later loads of that path reuse the cropped texture without decoding again.
    EXPECT_EQ(TextureCache::shared()->addImage(path), texture);
}

TEST_F(TextureCacheTest, ImagesDecodeOnSeveralThreadsAtOnce) {
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        paths.push_back(pngPath("thread_" + std::to_string(i) + ".png"));
        // Each file has its own width, 20 to 23, and its own colour, so pixels mixed up between
        // threads fail the check.
        ASSERT_TRUE(testing_support::writeSolidPng(paths.back(), 20 + i, 10, 0x10203040u + static_cast<unsigned>(i)));
    }
    // The vector has its full size before the threads start and each thread writes just its own
    // element, so no lock is needed.
    std::vector<int> widths(paths.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The index is captured by value because the loop moves on while the thread runs. The rest
        // is captured by reference and stays alive until the joins below.
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                // A new object starts with one reference and the RefPtr adds another. Without the
                // release the count would end at 1 and the image would leak in each round.
                engine::RefPtr<Image> image(new Image());
                image->release();  // the RefPtr holds the only reference
                if (image->initWithImageFile(paths[i]) && image->pixelAt(3, 3) == 0x10203040u + i)
                    widths[i] = image->getWidth();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(widths, (std::vector<int>{20, 21, 22, 23}));
}

TEST_F(TextureCacheTest, BadPicturesDecodeToNothingWithALog) {
    const auto good = pngPath("good.png");
    ASSERT_TRUE(testing_support::writeSolidPng(good, 16, 16));
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // The same picture claiming to be 100000 x 100000 pixels, with a valid header checksum.
    std::vector<unsigned char> giant = bytes;
    // PNG stores integers with the high byte first: 100000 is 0x000186a0 and goes in as 00 01 86
    // a0.
    const auto putBig = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) giant[at + k] = static_cast<unsigned char>(v >> (24 - 8 * k));
    };
    putBig(16, 100000);  // IHDR data starts after signature (8), length (4) and type (4)
    putBig(20, 100000);
    // The checksum covers the 4 type bytes and 13 data bytes of IHDR, 17 from offset 12, and sits
    // right after them at 12 + 17 = 29. It must be computed after both sizes are written, or the
    // picture could be refused for its checksum instead of its size.
    putBig(29, static_cast<std::uint32_t>(crc32(0, giant.data() + 12, 17)));

    const std::vector<Case> cases = {
        {"giant", giant},
        {"truncated", std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"header only", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8)},
        {"astc", {0x13, 0xab, 0xa1, 0x5c, 4, 4, 1, 16, 0, 0, 16, 0, 0, 1, 0, 0}},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes each case prove its own message instead of passing on an earlier
        // one.
        logs().clear();
        Image image;
        // For the empty case the data pointer may be null with a size of 0, and the call must
        // still just return false.
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(image.hasPixels());
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_FALSE(logs().lines().empty());
        if (std::string(c.name) == "giant") {
            EXPECT_TRUE(logs().contains("PNG of 100000x100000 is too large"));
        }

        // The same bytes then go through a file, which takes the cache and the sprite through the
        // failure as well.
        const auto file = pngPath(std::string(c.name) + ".png");
        testing_support::writeTextFile(file, std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(TextureCache::shared()->addImage(file), nullptr);
        EXPECT_EQ(Sprite::create(file), nullptr);
    }
    EXPECT_EQ(TextureCache::shared()->getTextureCount(), 0u);
    // Bad input is an ordinary failure: it is logged and does not trip a check.
    EXPECT_TRUE(checkFailures().empty());
}

TEST_F(TextureCacheTest, MissingFileIsNullWithALog) {
    EXPECT_EQ(TextureCache::shared()->addImage("res/none.png"), nullptr);
    EXPECT_EQ(Sprite::create("res/none.png"), nullptr);
    EXPECT_EQ(Sprite::create("/no/such/dir/none.png"), nullptr);
    EXPECT_TRUE(logs().contains("picture not found: res/none.png"));
}

TEST_F(TextureCacheTest, CacheAndEachSpriteHoldOneReference) {
    const auto path = pngPath("shared.png");
    ASSERT_TRUE(testing_support::writeSolidPng(path, 8, 4));
    engine::Texture2D* texture = TextureCache::shared()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(texture->getContentSize(), engine::Size(8, 4));
    EXPECT_EQ(TextureCache::shared()->addImage(path), texture);  // loaded once
    EXPECT_EQ(TextureCache::shared()->getTextureForKey(path), texture);

    Sprite* first = Sprite::create(path);
    Sprite* second = Sprite::createWithTexture(texture);
    scene()->addChild(first);
    scene()->addChild(second);
    step();  // drain the pool: what is left are the owners' references
    EXPECT_EQ(texture->getReferenceCount(), 3u);

    // The remote-picture rule: with two holders (cache + one sprite) the texture may go.
    second->removeFromParent();
    step();
    EXPECT_EQ(texture->getReferenceCount(), 2u);

    // Dropped from the cache, the texture lives on in the sprite still showing it.
    texture->retain();
    TextureCache::shared()->removeTexture(texture);
    EXPECT_EQ(TextureCache::shared()->getTextureForKey(path), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    first->removeFromParent();
    step();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
}

TEST_F(TextureCacheTest, ImageAddedUnderAKeyAndRemovedByKey) {
    const auto path = pngPath("keyed.png");
    ASSERT_TRUE(testing_support::writeSolidPng(path, 5, 7));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    engine::Texture2D* texture = TextureCache::shared()->addImage(&image, "downloads/avatar_1");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TextureCache::shared()->getTextureForKey("downloads/avatar_1"), texture);
    // No file was written under this key, so the call succeeds because the cache is searched
    // before the disk.
    EXPECT_EQ(TextureCache::shared()->addImage("downloads/avatar_1"), texture);

    // An image that was never initialised has no pixels, so no texture can be made from it.
    Image empty;
    EXPECT_EQ(TextureCache::shared()->addImage(&empty, "downloads/avatar_2"), nullptr);

    // The name is read now because the texture may be destroyed when the cache drops it.
    const std::uint32_t name = texture->getName();
    TextureCache::shared()->removeTextureForKey("downloads/avatar_1");
    EXPECT_EQ(TextureCache::shared()->getTextureForKey("downloads/avatar_1"), nullptr);
    // The picture was cached under the download key alone, so loading by path decodes the file and
    // makes a new texture.
    engine::Texture2D* again = TextureCache::shared()->addImage(path);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->getName(), name);  // a fresh GPU name, never reused
}

TEST_F(TextureCacheTest, RegisteredTexturesOfGivenSizesServeFileLookups) {
    engine::Texture2D* texture = engine::Texture2D::createWithSize(engine::Size(66, 66));
    // There is no file behind this path. The sprite finds the texture in the cache, and the empty
    // log shows that no missing picture was reported.
    TextureCache::shared()->addTexture(texture, "res/home.png");
    Sprite* sprite = Sprite::create("res/home.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(66, 66));
    EXPECT_TRUE(logs().lines().empty());
}

}  // namespace
