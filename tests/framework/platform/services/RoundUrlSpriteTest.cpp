#include "framework/platform/services/RoundUrlSprite.h"

#include "engine/platform/Digest.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/platform/services/FileCache.h"
#include "framework/platform/services/UrlImageLoader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <chrono>
#include <thread>

namespace {

using testing_support::LoopbackServer;
using zorvan::RoundUrlSprite;

class RoundUrlSpriteTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("ui/holder.png", {80, 80});
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("ui/ring.png", {120, 120});
    }
    std::string cached(const std::string& path, int width, int height) {
        const std::string url = server.baseUrl() + path;
        EXPECT_TRUE(testing_support::writeSolidPng(zorvan::FileCache::getImages()->getFullName(engine::md5Hex(url)),
                                                   width, height));
        return url;
    }
    static engine::Sprite* spriteIn(engine::ClippingNode* clip) {
        return clip && clip->getChildrenCount() == 1 ? dynamic_cast<engine::Sprite*>(clip->getChildren()[0]) : nullptr;
    }
    LoopbackServer server;
};

TEST_F(RoundUrlSpriteTest, ThePictureIsClippedToACircleOverlappingTheBoxByTwo) {
    const std::string url = cached("/face.png", 200, 260);
    RoundUrlSprite* round = RoundUrlSprite::create({100, 100}, url);
    ASSERT_NE(round, nullptr);
    engine::ClippingNode* clip = round->getPictureNode();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getParent(), round);
    EXPECT_EQ(clip->getPosition(), (engine::Vec2{-2, -2}));
    EXPECT_TRUE(clip->isCascadeOpacityEnabled());

    engine::Sprite* picture = spriteIn(clip);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 104.0f / 260);  // the smaller of 104 / 200 and 104 / 260
    EXPECT_EQ(picture->getPosition(), (engine::Vec2{52, 52}));

    auto* stencil = dynamic_cast<engine::DrawNode*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_FLOAT_EQ(stencil->getLineWidth(), 2.0f);
    ASSERT_EQ(stencil->getPrimitives().size(), 1u);
    const auto& circle = stencil->getPrimitives()[0];
    EXPECT_EQ(circle.kind, engine::DrawNode::Primitive::Kind::SolidCircle);
    EXPECT_EQ(circle.center, (engine::Vec2{52, 52}));
    EXPECT_FLOAT_EQ(circle.radius, 52.0f);
    EXPECT_EQ(circle.color, (engine::Color4F{1, 1, 1, 1}));
    EXPECT_EQ(circle.points.size(), 104u);
}

TEST_F(RoundUrlSpriteTest, ThePlaceholderGoesWhenThePictureComesAndStaysOnAFailure) {
    server.on("GET", "/none.png", LoopbackServer::Reply::with(404));
    RoundUrlSprite* round = RoundUrlSprite::create({100, 100}, "");
    scene()->addChild(round);
    round->setPlaceHolder("ui/holder.png");
    ASSERT_NE(round->getPlaceholder(), nullptr);
    EXPECT_EQ(round->getPlaceholder()->getPosition(), (engine::Vec2{-2, -2}));

    round->displayUrl(server.baseUrl() + "/none.png");
    for (int i = 0; i < 3000 && zorvan::UrlImageLoader::getInstance()->getRunningCount() > 0; ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    step();
    EXPECT_NE(round->getPlaceholder(), nullptr);
    EXPECT_EQ(round->getPictureNode(), nullptr);
    EXPECT_EQ(round->getReferenceCount(), 1u);

    round->displayUrl(cached("/face.png", 50, 50));
    EXPECT_NE(round->getPictureNode(), nullptr);
    EXPECT_EQ(round->getPlaceholder(), nullptr);
    round->setPlaceHolder("ui/holder.png");  // a picture is shown: no placeholder any more
    EXPECT_EQ(round->getPlaceholder(), nullptr);
}

TEST_F(RoundUrlSpriteTest, TheBorderCoversTheWidthPlusTwiceItsWidth) {
    RoundUrlSprite* round = RoundUrlSprite::create({100, 100}, "");
    round->setBorderRes("ui/ring.png");
    EXPECT_EQ(round->getBorder(), nullptr);  // no width yet
    round->setBorderWidth(10);
    ASSERT_NE(round->getBorder(), nullptr);
    EXPECT_FLOAT_EQ(round->getBorder()->getScaleX(), 1.0f);  // (100 + 2 x 10) / 120
    EXPECT_EQ(round->getBorder()->getLocalZOrder(), 1);
    EXPECT_EQ(round->getBorder()->getPosition(), (engine::Vec2{50, 50}));
    round->setBorderWidth(4);
    EXPECT_FLOAT_EQ(round->getBorder()->getScaleX(), 108.0f / 120);
    EXPECT_FLOAT_EQ(round->getBorder()->getScaleY(), 108.0f / 120);
    round->setBorderRes("ui/ring.png");
    EXPECT_EQ(round->getChildrenCount(), 1u);  // the border was replaced, not doubled
}

TEST_F(RoundUrlSpriteTest, CascadingOpacitySwitchesTheChildrenAndTheTextureFollowsTheReleaseRule) {
    const std::string url = cached("/face.png", 40, 40);
    RoundUrlSprite* round = RoundUrlSprite::create({100, 100}, url);
    round->setCascadeOpacityEnabled(false);
    EXPECT_FALSE(round->getPictureNode()->isCascadeOpacityEnabled());
    round->setCascadeOpacityEnabled(true);
    EXPECT_TRUE(round->getPictureNode()->isCascadeOpacityEnabled());

    const std::string key = zorvan::FileCache::getImages()->getFullName(engine::md5Hex(url));
    ASSERT_NE(engine::TextureCache::shared()->getTextureForKey(key), nullptr);
    round->clearTextureCache();
    EXPECT_EQ(engine::TextureCache::shared()->getTextureForKey(key), nullptr);
}

}  // namespace
