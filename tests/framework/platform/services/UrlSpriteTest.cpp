/*
 * Follows a UrlSprite through its three sources of pictures: a file already in the cache, a
 * download from the loopback server and a local sprite frame name. The helpers prepare the source:
 * serve() registers a real PNG and returns its address, while putInCache() writes bytes where the
 * loader will look them up. makeSprite() then attaches a sprite to the scene, and stepUntil() runs
 * frames while a download is under way. Reference counts are checked along with the state, because
 * a pending load holds the sprite and has to let go of it on every outcome.
 */
#include "framework/platform/services/UrlSprite.h"

#include "engine/platform/Digest.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/platform/services/FileCache.h"
#include "framework/platform/services/UrlImageLoader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using testing_support::LoopbackServer;
using zorvan::UrlSprite;

class UrlSpriteTest : public testing_support::EngineTest {
protected:
    /// The bytes of a real PNG of that size.
    std::string png(int width, int height) {
        const auto path = writableDir() / "scratch.png";
        EXPECT_TRUE(testing_support::writeSolidPng(path, width, height));
        std::string bytes = testing_support::readFileBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }
    std::string serve(const std::string& path, int width, int height) {
        server.on("GET", path, LoopbackServer::Reply::with(200, png(width, height)));
        return server.baseUrl() + path;
    }
    static std::string cachedPath(const std::string& url) {
        return zorvan::FileCache::getImages()->getFullName(engine::md5Hex(url));
    }
    // Writes under the name derived from the address, so a later load of that address is a cache
    // hit and sends no request.
    void putInCache(const std::string& url, const std::string& bytes) {
        testing_support::writeTextFile(cachedPath(url), bytes);
    }
    /// Steps (letting the download threads run) until the condition holds; false after a few seconds.
    bool stepUntil(const std::function<bool()>& done) {
        // Sleeps for at least 6 seconds in total before giving up. The condition is asked once
        // more after the loop, so it must be repeatable and free of side effects.
        for (int i = 0; i < 3000 && !done(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // The returned pointer is not owning: once the autorelease pool has drained, the scene's
    // reference is what keeps the sprite alive.
    UrlSprite* makeSprite(const std::string& source) {
        UrlSprite* sprite = UrlSprite::create({100, 100}, source);
        scene()->addChild(sprite);
        return sprite;
    }

    LoopbackServer server;
};

TEST_F(UrlSpriteTest, ACacheHitShowsThePictureWithinTheCallAndHoldsNoReference) {
    const std::string url = server.baseUrl() + "/cached.png";
    putInCache(url, png(200, 100));
    // Not added to the scene, so the pointer is good only until the pool drains; no step may come
    // before the checks.
    UrlSprite* sprite = UrlSprite::create({100, 100}, url);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getState(), UrlSprite::kLoaded);
    EXPECT_EQ(sprite->getReferenceCount(), 1u);  // only the autorelease pool's
    EXPECT_EQ(sprite->getPicture(), cachedPath(url));
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTextureRect(), (engine::Rect{0, 0, 200, 100}));
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);  // 200 x 100 fits a 100 x 100 box at half size
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UrlSpriteTest, ADownloadHoldsTheSpriteUntilItEnds) {
    const std::string url = serve("/wide.png", 200, 100);
    UrlSprite* sprite = makeSprite("");
    // Lets the autorelease pool give up its reference first. Otherwise that release would fall
    // into the wait below and the count would end one lower than before.
    step();
    const unsigned before = sprite->getReferenceCount();  // the scene's
    sprite->setUrl(url);
    EXPECT_EQ(sprite->getState(), UrlSprite::kLoading);
    // The extra reference belongs to the pending download, so the sprite still exists when the
    // answer arrives.
    EXPECT_EQ(sprite->getReferenceCount(), before + 1);
    ASSERT_TRUE(stepUntil([&] { return sprite->getState() != UrlSprite::kLoading; }));
    EXPECT_EQ(sprite->getState(), UrlSprite::kLoaded);
    EXPECT_EQ(sprite->getReferenceCount(), before);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);
}

TEST_F(UrlSpriteTest, OnlyTheLastAddressDecides) {
    server.on("GET", "/missing.png", LoopbackServer::Reply::with(404));
    const std::string good = serve("/good.png", 50, 50);
    const std::string bad = server.baseUrl() + "/missing.png";
    // Both orders are needed: a late failure must not spoil a good picture, and a late picture
    // must not hide a failure.
    const std::pair<std::string, std::string> orders[] = {{bad, good}, {good, bad}};
    for (const auto& [first, second] : orders) {
        UrlSprite* sprite = makeSprite("");
        sprite->setUrl(first);
        sprite->setUrl(second);
        // Waits for the loader to be idle and not for the sprite's state, because the replaced
        // download has to finish too before its effect can be ruled out.
        ASSERT_TRUE(stepUntil([] { return zorvan::UrlImageLoader::getInstance()->getRunningCount() == 0; }));
        step();
        EXPECT_EQ(sprite->getState(), second == good ? UrlSprite::kLoaded : UrlSprite::kFailed) << second;
        EXPECT_EQ(sprite->getReferenceCount(), 1u) << "both pending references were released";
        // The scene held the last reference, so the sprite must not be used after this.
        sprite->removeFromParent();
        // Without this the second round would find the good picture in the cache and show it at
        // once, with no download left to be overtaken.
        std::filesystem::remove(cachedPath(good));
    }
}

TEST_F(UrlSpriteTest, ASpriteThatLeavesDuringALoadDropsTheResult) {
    const std::string url = serve("/late.png", 40, 40);
    UrlSprite* sprite = makeSprite("");
    // Keeps the sprite alive for the checks after it has left the scene. It is also the one
    // reference left when the download has let go, which is what the wait below looks for.
    engine::RefPtr<UrlSprite> kept(sprite);
    sprite->setUrl(url);
    sprite->removeFromParent();
    EXPECT_EQ(sprite->getSource(), "");
    ASSERT_TRUE(stepUntil([&] { return sprite->getReferenceCount() == 1; }));
    // A dropped result changes nothing: the state is neither loaded nor failed but stays as it was
    // when the sprite left.
    EXPECT_EQ(sprite->getState(), UrlSprite::kLoading);
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

TEST_F(UrlSpriteTest, ADamagedCachedFileIsDeletedAndDownloadedAgain) {
    const std::string url = serve("/damaged.png", 30, 30);
    putInCache(url, "not a picture");
    UrlSprite* sprite = makeSprite(url);
    EXPECT_EQ(sprite->getState(), UrlSprite::kFailed);
    EXPECT_FALSE(std::filesystem::exists(cachedPath(url)));
    // The source is cleared on failure, so the same address set again below counts as new; a
    // repeat of the current address would be ignored.
    EXPECT_EQ(sprite->getSource(), "");

    sprite->setUrl(url);
    ASSERT_TRUE(stepUntil([&] { return sprite->getState() != UrlSprite::kLoading; }));
    EXPECT_EQ(sprite->getState(), UrlSprite::kLoaded);
    // Only the second attempt reached the server; the damaged file made the first one fail without
    // a download.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UrlSpriteTest, ATextureTwoSpritesShowStaysCachedWhenOneMovesOn) {
    const std::string shared = server.baseUrl() + "/shared.png";
    const std::string other = server.baseUrl() + "/other.png";
    putInCache(shared, png(20, 20));
    putInCache(other, png(10, 10));
    UrlSprite* first = makeSprite(shared);
    UrlSprite* second = makeSprite(shared);
    ASSERT_EQ(first->getTexture(), second->getTexture());
    first->setUrl(other);
    // The second sprite still shows the texture, so the first one moving on must not evict it.
    EXPECT_NE(engine::TextureCache::shared()->getTextureForKey(cachedPath(shared)), nullptr);
    // Shown by one sprite only, it leaves the cache when that one moves on.
    second->setUrl(other);
    EXPECT_EQ(engine::TextureCache::shared()->getTextureForKey(cachedPath(shared)), nullptr);
}

TEST_F(UrlSpriteTest, LocalNamesShowAtOnceAndRepeatsChangeNothing) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("avatar/default.png", {50, 200});
    UrlSprite* sprite = makeSprite("");
    sprite->setUrl("avatar/default.png");
    EXPECT_EQ(sprite->getState(), UrlSprite::kLoaded);
    EXPECT_EQ(sprite->getPicture(), "avatar/default.png");
    // The height decides here: a 50 x 200 frame fits the 100 x 100 box at 100 / 200 = 0.5.
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);

    const std::string url = serve("/once.png", 10, 10);
    sprite->setUrl(url);
    // The state was already kLoaded from the local frame, so this wait depends on setUrl switching
    // to kLoading before it returns.
    ASSERT_TRUE(stepUntil([&] { return sprite->getState() == UrlSprite::kLoaded; }));
    sprite->setUrl(url);
    // An empty address is ignored as well and does not clear the picture.
    sprite->setUrl("");
    EXPECT_EQ(sprite->getState(), UrlSprite::kLoaded);
    EXPECT_EQ(sprite->getReferenceCount(), 1u);  // no load was started
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UrlSpriteTest, TheIndicatorTurnsAndTheFailurePictureFollowsHalfASecondAfterAFailure) {
    auto* frames = engine::SpriteFrameCache::shared();
    frames->addSpriteFrameOfSize("ui/loading.png", {20, 20});
    frames->addSpriteFrameOfSize("ui/failed.png", {30, 30});
    frames->addSpriteFrameOfSize("ui/holder.png", {40, 40});
    server.on("GET", "/gone.png", LoopbackServer::Reply::with(404));
    UrlSprite* sprite = makeSprite("");
    sprite->setLoadingImage("ui/loading.png");
    sprite->setFailedImage("ui/failed.png");
    // The rectangle is the middle 20 x 20 of the 40 x 40 frame, leaving a border of 10 on each
    // side while the whole is stretched to the sprite's box.
    sprite->setScale9PlaceHolder("ui/holder.png", {10, 10, 20, 20});
    ASSERT_NE(sprite->getPlaceholder(), nullptr);
    EXPECT_EQ(sprite->getPlaceholder()->getContentSize(), (engine::Size{100, 100}));
    EXPECT_EQ(sprite->getPlaceholder()->getPosition(), (engine::Vec2{50, 50}));

    sprite->setUrl(server.baseUrl() + "/gone.png");
    engine::Sprite* indicator = sprite->getLoadingIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getPosition(), (engine::Vec2{50, 50}));
    EXPECT_TRUE(sprite->getPlaceholder()->isVisible());
    ASSERT_TRUE(stepUntil([&] { return sprite->getState() == UrlSprite::kFailed; }));
    EXPECT_GT(indicator->getRotation(), 0.0f);  // it turned while waiting

    engine::Sprite* failure = sprite->getFailureNode();
    ASSERT_NE(failure, nullptr);
    // The failure picture already exists when the state changes but stays hidden for now, with the
    // indicator still showing.
    EXPECT_FALSE(failure->isVisible());
    EXPECT_TRUE(indicator->isVisible());
    // The two advances bracket the half second: 0.45 s is still too early, 0.55 s is past it.
    advance(0.45f);
    EXPECT_FALSE(failure->isVisible());
    advance(0.1f);
    EXPECT_TRUE(failure->isVisible());
    EXPECT_FALSE(indicator->isVisible());
    // Hiding the indicator is not enough; its turning action has to be stopped too.
    EXPECT_EQ(indicator->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->getPlaceholder()->isVisible());
}

TEST_F(UrlSpriteTest, TheIndicatorTurnsHalfARoundEverySecond) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("ui/loading.png", {20, 20});
    // The stalled reply keeps the sprite loading until releaseStalls(), so the turning can be
    // measured over a known time.
    server.on("GET", "/slow.png", LoopbackServer::Reply::with(200, png(8, 8)).stalled());
    UrlSprite* sprite = makeSprite("");
    sprite->setLoadingImage("ui/loading.png");
    sprite->setUrl(server.baseUrl() + "/slow.png");
    advance(1.0f);
    EXPECT_NEAR(sprite->getLoadingIndicator()->getRotation(), 180.0f, 3.0f);
    advance(1.5f);
    // 2.5 s at 180 degrees a second make 450, so the rotation keeps counting past a full turn. The
    // tolerance of 3 degrees is the turn of one sixtieth of a second.
    EXPECT_NEAR(sprite->getLoadingIndicator()->getRotation(), 450.0f, 3.0f);
    server.releaseStalls();
    ASSERT_TRUE(stepUntil([&] { return sprite->getState() == UrlSprite::kLoaded; }));
    EXPECT_FALSE(sprite->getLoadingIndicator()->isVisible());
    EXPECT_EQ(sprite->getLoadingIndicator()->getNumberOfRunningActions(), 0u);
}

}  // namespace
