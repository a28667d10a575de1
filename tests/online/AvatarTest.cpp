/*
 * Checks the avatar node, which shows a picture clipped by a stencil under a frame, with a
 * placeholder while there is no address. The fixture registers the sprite frames under the names
 * the node uses, so no image files are needed. One test compares the geometry of both types; the
 * other switches the address back and forth and watches the placeholder go and return.
 */
#include "online/Avatar.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/platform/services/UrlSprite.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

namespace {

class AvatarTest : public testing_support::EngineTest {
protected:
    static void frame(const std::string& name, const engine::Size& size) {
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize(name, size);
    }
    void SetUp() override {
        EngineTest::SetUp();
        auto* frames = engine::SpriteFrameCache::shared();
        // The art is 120 by 120, larger than either avatar, so the size checks hold only if mask
        // and frame are resized to the avatar's side.
        for (const char* name : {"avatar/img_portrait_bg.png", "avatar/img_portrait_up.png",
                                 "avatar/img_portrait_bg_circle.png", "avatar/img_portrait_up_circle.png"})
            frames->addSpriteFrameOfSize(name, {120, 120});
        frames->addSpriteFrameOfSize("avatar/img_portrait_0.png", {100, 100});
    }
};

TEST_F(AvatarTest, EachTypeHasItsSizeMaskAndFrame) {
    struct Case {
        int type;
        float side;
        float placeholderScale;
    };
    // The circle is smaller and shrinks its placeholder with it: the picture of 100 registered
    // above shows at 63 inside a side of 67.
    for (const Case& c : {Case{Avatar::kSquare, 108, 1.0f}, Case{Avatar::kCircle, 67, 0.63f}}) {
        Avatar* avatar = zorvan::make<Avatar>(scene(), "", c.type);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->getContentSize(), engine::Size(c.side, c.side));
        ASSERT_NE(avatar->getStencil(), nullptr);
        EXPECT_EQ(avatar->getStencil()->getContentSize(), engine::Size(c.side, c.side));
        // With its anchor in the corner the mask covers the box from 0,0, while the picture stands
        // at the centre, 54 or 33.5.
        EXPECT_EQ(avatar->getStencil()->getAnchorPoint(), engine::Vec2::ZERO);
        EXPECT_EQ(avatar->getAlphaThreshold(), 0.5f);
        ASSERT_NE(avatar->getPicture(), nullptr);
        EXPECT_EQ(avatar->getPicture()->getBoxSize(), engine::Size(c.side, c.side));
        EXPECT_EQ(avatar->getPicture()->getPosition(), engine::Vec2(c.side / 2, c.side / 2));
        EXPECT_FLOAT_EQ(avatar->getPicture()->getScale(), c.placeholderScale);
        ASSERT_NE(avatar->getPlaceholder(), nullptr) << "an empty address shows the placeholder";
        EXPECT_FLOAT_EQ(avatar->getPlaceholder()->getScale(), c.placeholderScale);
        EXPECT_EQ(avatar->getPlaceholder()->getPosition(), engine::Vec2(c.side / 2, c.side / 2));
        bool framed = false;
        // The frame is recognised by its z-order of 10 together with the avatar's size.
        for (engine::Node* child : avatar->getChildren())
            framed |= child->getLocalZOrder() == 10 && child->getContentSize() == engine::Size(c.side, c.side);
        EXPECT_TRUE(framed);
    }
}

TEST_F(AvatarTest, AnAddressRemovesThePlaceholderAndAnEmptyOneBringsItBack) {
    Avatar* avatar = zorvan::make<Avatar>(scene(), "", Avatar::kSquare);
    ASSERT_NE(avatar, nullptr);
    // Registered under the full path, so that the address below can be found as a local picture.
    frame("res/avatar/img_portrait_3.png", {90, 90});
    avatar->setAvatar("res/avatar/img_portrait_3.png");
    EXPECT_EQ(avatar->getPlaceholder(), nullptr);
    EXPECT_EQ(avatar->getPicture()->getPicture(), "res/avatar/img_portrait_3.png") << "a local picture";
    avatar->setAvatar("");
    ASSERT_NE(avatar->getPlaceholder(), nullptr);
    // The new placeholder must hang in the avatar, not merely exist.
    EXPECT_EQ(avatar->getPlaceholder()->getParent(), avatar);
}

}  // namespace
