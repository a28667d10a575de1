/*
 * Checks that the pause dialog stops the game's clock and hides the ad banner until play is
 * tapped. It also checks that the idle pause adds nothing to the scene, and that isDialogOnScene
 * finds an open dialog and answers false when no scene is running.
 */
#include "game/board/Pause.h"

#include "engine/scene/Scheduler.h"
#include "framework/platform/storage/Settings.h"
#include "game/board/NoMoves.h"
#include "game/classic/GameScene.h"
#include "services/AdManager.h"
#include "tests/game/board/DialogFixture.h"

namespace {

class PauseTest : public board_test::DialogTest {};

TEST_F(PauseTest, TheIdlePauseShowsNothing) {
    const std::size_t before = scene()->getChildrenCount();
    EXPECT_EQ(Pause::show(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), before);
    EXPECT_FALSE(isDialogOnScene());
}

TEST_F(PauseTest, ADialogOnTheRunningSceneIsSeenAndNoSceneMeansNone) {
    EXPECT_FALSE(isDialogOnScene());
    engine::RefPtr<NoMoves> notice(zorvan::show<NoMoves>());
    EXPECT_TRUE(isDialogOnScene());
    director()->popScene();
    step();
    EXPECT_FALSE(isDialogOnScene());
}

TEST_F(PauseTest, TheDialogStopsTheGamesClockUntilPlayAndHidesTheBannerMeanwhile) {
    auto* game = zorvan::create<GameScene>();
    ASSERT_NE(game, nullptr);
    // The new scene takes over on the next step, so getCurrent is read only after it.
    director()->replaceScene(game);
    step();
    ASSERT_EQ(GameScene::getCurrent(), game);
    Settings::set(Settings::kFinishCount, 1);
    AdManager::shared()->showBanner();
    // Makes sure the banner is visible first, since otherwise its hiding would prove nothing.
    ASSERT_TRUE(host::DesktopFenwa::shared()->isBannerShown());

    auto* pause = zorvan::show<Pause>();
    ASSERT_NE(pause, nullptr);
    engine::RefPtr<Pause> keep(pause);
    EXPECT_EQ(pause->getOpacity(), 205);
    // The clock stops as soon as the dialog is shown; the banner is checked one step later.
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(game));
    step();
    EXPECT_TRUE(pause->isBannerHidden());
    EXPECT_FALSE(host::DesktopFenwa::shared()->isBannerShown());
    EXPECT_EQ(events("Ad_pause_show"), 1);

    tap(button(pause, "btn_play"));
    EXPECT_TRUE(pause->isDismissed());
    // The tap alone restores both the clock and the banner.
    EXPECT_TRUE(director()->getScheduler()->isUpdateScheduled(game));
    EXPECT_TRUE(host::DesktopFenwa::shared()->isBannerShown());
}

}  // namespace
