// The wheels and the reward collect dialog drawn by the software renderer with the stand-in art, checked
// where a player would look. Set TARNESK_SHOTS_DIR to keep the pictures there.
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/text/Localization.h"
#include "meta/GameSpinDialog.h"
#include "meta/RewardCollectDialog.h"
#include "meta/TurntableDialog.h"
#include "tests/meta/RewardFixture.h"
#include "tests/support/StandinArt.h"

namespace {

const engine::Color4B kBackdrop(34, 40, 66, 255);

class WheelRenderTest : public reward_test::RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        useArt({"res/main.plist", "res/spin.plist", "res/dialog.plist"});
        // Drawn far behind the dialogs, so a gap in the art lets this colour through.
        scene()->addChild(engine::LayerColor::create(kBackdrop), -100);
    }
    // Matches the backdrop once it has been darkened: at half strength 34, 40, 66 becomes 17, 20,
    // 33. In its full colour it does not match, since green 40 and blue 66 are not below the
    // limits.
    static bool isDimBackdrop(const engine::Color4B& c) { return c.r < 40 && c.g < 40 && c.b < 60; }
};

TEST_F(WheelRenderTest, TheLuckyWheelShowsItsSegmentsLightsAndButtons) {
    auto* wheel = zorvan::show<TurntableDialog>();
    ASSERT_NE(wheel, nullptr);
    advance(1.0f);
    const engine::Framebuffer frame = shot("lucky_wheel.png");
    for (const TurntableRewardItem* item : wheel->getItems()) {
        // An item's position is relative to its parent, so the parent turns it into the world
        // point that is looked up in the picture.
        const engine::Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition());
        EXPECT_FALSE(isDimBackdrop(pixelAt(frame, at))) << at.x << "," << at.y;
    }
    for (const engine::Sprite* light : wheel->getLights()) {
        const engine::Vec2 at = light->getParent()->convertToWorldSpace(light->getPosition());
        EXPECT_FALSE(isDimBackdrop(pixelAt(frame, at))) << at.x << "," << at.y;
    }
    ASSERT_TRUE(wheel->startLottery());
    // Two seconds in, the wheel is still turning. No pixel of this picture is checked; it is there
    // to be looked at.
    advance(2.0f);
    shot("lucky_wheel_turning.png");
}

TEST_F(WheelRenderTest, ThePrizeWheelAndItsRewardCollectDialog) {
    auto* wheel = zorvan::show<GameSpinDialog>();
    ASSERT_NE(wheel, nullptr);
    advance(1.0f);
    shot("prize_wheel.png");
    ASSERT_TRUE(wheel->startLottery());
    // Past the longest spin of 7.5 s, with a little time for the reward dialog to open.
    advance(7.8f);
    auto* collect = findOnScene<RewardCollectDialog>();
    ASSERT_NE(collect, nullptr);
    const engine::Framebuffer frame = shot("reward_collect.png");
    const engine::Vec2 icon = collect->getIcon()->getParent()->convertToWorldSpace(collect->getIcon()->getPosition());
    EXPECT_FALSE(isDimBackdrop(pixelAt(frame, icon)));
}

}  // namespace
