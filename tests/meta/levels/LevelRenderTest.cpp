// The level screens drawn by the software renderer on the stand-in art, checked where a player would look:
// what the node state says is shown must also reach the screen. Set TARNESK_SHOTS_DIR to keep the pictures
// there.
#include "framework/platform/storage/Settings.h"
#include "game/board/Metrics.h"
#include "game/classic/GameScene.h"
#include "meta/LevelManager.h"
#include "meta/LevelProgress.h"
#include "meta/LevelUpAnimation.h"
#include "meta/LevelUpButton.h"
#include "tests/meta/EconomyTest.h"

namespace {

using engine::Color4B;
using engine::Framebuffer;
using engine::Vec2;

// Each test puts a level screen on a plain scene, lets time pass, takes a picture and reads pixels
// at places worked out from the nodes. Below 120 counts as unlit and above 200 as lit, which
// leaves a wide gap for blending at the edges.
class LevelRenderTest : public economy_testing::EconomyTest {
protected:
    /// A classic scene on a plain backdrop, so that what the level screens draw stands out.
    GameScene* openClassicScene() {
        // The first launch's day: no login gift over the board.
        Settings::set(Settings::kFirstLaunchTime, static_cast<int>(kStartWallTime));
        // Created after the first launch time is set, so that the scene already finds it.
        auto* game = zorvan::create<GameScene>();
        addBackdrop(game);
        director()->replaceScene(game);
        step();
        return game;
    }
    /// The brightest channel in the box of half-size `reach` around `centre` (glyphs have holes).
    static int brightestAround(const Framebuffer& frame, const Vec2& centre, float reach) {
        // Samples every second unit in both directions and keeps the highest of red, green and
        // blue. A reach of 20 gives 21 by 21 samples, so a thin stroke is found even if the centre
        // falls into a gap.
        int brightest = 0;
        for (float dy = -reach; dy <= reach; dy += 2.0f) {
            for (float dx = -reach; dx <= reach; dx += 2.0f) {
                const Color4B c = pixelAt(frame, centre + Vec2(dx, dy));
                brightest = std::max({brightest, static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)});
            }
        }
        return brightest;
    }
};

TEST_F(LevelRenderTest, TheLevelUpDialogBringsItsButtonsInAfterItsTexts) {
    useDesktopJavaSide();
    openClassicScene();
    // Set before the dialog is shown, as its texts name this level and its multiplier.
    LevelManager::shared()->setLevel(4);
    auto* dialog = zorvan::show<LevelUpAnimation>();
    ASSERT_NE(dialog, nullptr);
    // Taken before any time passes, while the buttons are still hidden. Their places are read now
    // and used again for the second picture.
    const Framebuffer first = shot("level_up_first.png");
    const Vec2 claim = worldCentre(find("btn_claim", dialog));
    const Vec2 bonus = worldCentre(dialog->getBonusButton());
    EXPECT_LT(brightestAround(first, claim, 20), 120) << "the claim button starts unseen";
    EXPECT_LT(brightestAround(first, bonus, 40), 120) << "and so does the video button, texts and all";

    advance(2.0f);
    const Framebuffer shown = shot("level_up.png");
    EXPECT_GT(brightestAround(shown, worldCentre(find("label_level", dialog)), 20), 200) << "LEVEL 4!";
    EXPECT_GT(brightestAround(shown, worldCentre(find("label_point", dialog)), 20), 200) << "x4 Points";
    // Well to the side of the centre and below it, to hit the button's face rather than its texts.
    EXPECT_TRUE(isGreen(pixelAt(shown, bonus + Vec2(-150, -30))));
    EXPECT_GT(brightestAround(shown, claim, 20), 200);
    EXPECT_LT(find("label_point", dialog)->getPositionY() + 0, find("label_level", dialog)->getPositionY());
}

TEST_F(LevelRenderTest, TheExitLightsTheBoardRingByRingFromItsCentre) {
    useDesktopJavaSide();
    openClassicScene();
    LevelManager::shared()->setLevel(2);
    auto* dialog = zorvan::show<LevelUpAnimation>();
    ASSERT_NE(dialog, nullptr);
    advance(2.0f);
    dialog->dismiss();
    const Metrics metrics;
    // The light spreads outwards, so this moment has to fall after the centre is lit and before
    // the ring reaches the corner cell. A change to the exit's timing moves both limits.
    advance(1.3f);
    const Framebuffer inner = shot("level_up_wave.png");
    EXPECT_GT(brightestAround(inner, metrics.getCellCenter(IVec2(4, 5)), 6), 200) << "the centre is lit";
    EXPECT_LT(brightestAround(inner, metrics.getCellCenter(IVec2(0, 9)), 6), 120) << "the edge is not yet";
    // 1.55 s after the dismissal the same corner cell, dark in the first picture, has to be lit.
    advance(0.25f);
    const Framebuffer outer = shot("level_up_wave_edge.png");
    EXPECT_GT(brightestAround(outer, metrics.getCellCenter(IVec2(0, 9)), 6), 200);
}

TEST_F(LevelRenderTest, TheBarShowsItsShareTheLevelAndTheBadgeWithItsHelp) {
    GameScene* game = openClassicScene();
    LevelManager* levels = LevelManager::shared();
    levels->setLevel(3);
    // 375 of 750 points, so the bar is half full.
    levels->setExp(levels->getLevelUpNeedExp(3) / 2);
    auto* bar = zorvan::make<LevelProgress>(game);
    ASSERT_NE(bar, nullptr);
    bar->setPosition(300, 1100);
    advance(0.5f);
    const Framebuffer frame = shot("level_bar.png");
    const engine::Size& size = bar->getContentSize();
    const float share = bar->getPercentage() / 100.0f;
    // Both sample points below depend on the share; near 0 or 1 one of them would lie too close to
    // an end of the bar.
    ASSERT_GT(share, 0.3f);
    ASSERT_LT(share, 0.7f);
    const float y = size.height / 2;
    // The middle of the filled part: with a share of 0.5 this is a quarter of the width.
    EXPECT_TRUE(isGreen(pixelAt(frame, bar->convertToWorldSpace({size.width * share * 0.5f, y - 8}))));
    // The middle of the empty part, halfway between the share and the right end: (0.5 + 1) / 2 =
    // 0.75 of the width.
    EXPECT_FALSE(isGreen(pixelAt(frame, bar->convertToWorldSpace({size.width * (share + 1) * 0.5f, y - 8}))));
    EXPECT_GT(brightestAround(frame, worldCentre(bar->getMultipleButton()), 10), 200) << "x3";

    tap(bar->getMultipleButton());
    // Gives the toast time to appear before the picture is taken, but not enough for it to leave
    // again.
    advance(0.6f);
    const Framebuffer help = shot("level_help.png");
    engine::Node* toast = bar->getHelpToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_GT(brightestAround(help, worldCentre(toast), 30), 200) << "the help text";
    const Vec2 toastBottom = toast->convertToWorldSpace({0, 0});
    // The toast's upper edge has to stay below the top of the visible area.
    EXPECT_LT(toastBottom.y + toast->getContentSize().height, director()->getVisibleSize().height);
}

}  // namespace
