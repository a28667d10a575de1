/*
 * Drives dialogs through their whole life on a test scene: showing, claiming input, entering,
 * leaving, and moving to another scene. Arguments given to zorvan::show end up in
 * PanelDialog::init, which takes the outside-touch flag, the back-key flag, the style and the
 * delay in that order. The tests then move time on with step and advance, inject touches and keys
 * through the fixture, and read the dialog's state. Input that a dialog lets through shows up in
 * the fixture's heard list or in the click count of a button on the scene. Opacities, scales and
 * positions are checked at fixed moments, so the step lengths are part of the expectations.
 */
#include "framework/ui/scenes/DialogBase.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/TransitionScene.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "tests/framework/ui/scenes/SceneFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::Vec2;
using scene_test::PanelDialog;
using Style = zorvan::DialogBase::AnimationStyle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A dialog whose layout did not build.
class EmptyDialog : public zorvan::DialogBase {};

class DialogBaseTest : public scene_test::SceneFixture {
protected:
    // Counts the ShallowTouches nodes directly under the dialog; each successful cast adds one.
    // Blockers nested deeper are not counted.
    static int blockers(const zorvan::DialogBase* dialog) {
        int count = 0;
        for (engine::Node* child : dialog->getChildren())
            count += dynamic_cast<zorvan::ShallowTouches*>(child) != nullptr;
        return count;
    }
};

TEST_F(DialogBaseTest, ShowAddsTheDialogAtZ500OnTheRunningScene) {
    auto* dialog = zorvan::show<PanelDialog>(false, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), scene());
    EXPECT_EQ(dialog->getLocalZOrder(), 500);
    EXPECT_EQ(dialog->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(dialog->getContentSize(), engine::Size(750, 1334));
    EXPECT_EQ(dialog->getContent()->getParent(), dialog);
}

// EmptyDialog does not override makeContent, so it ends up with no content node. show must then
// return null, log the reason and leave neither a child on the scene nor a raised showing count.
TEST_F(DialogBaseTest, DialogWithoutContentIsNotShown) {
    EXPECT_EQ(zorvan::show<EmptyDialog>(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 1u) << "only the test's floor";
    EXPECT_TRUE(logs().contains("[DialogBase]"));
    EXPECT_EQ(zorvan::DialogBase::getShowingCount(), 0);
}

TEST_F(DialogBaseTest, EveryTouchIsClaimedAndNeverReachesTheScene) {
    int sceneClicks = 0;
    sceneButton(sceneClicks);
    auto* dialog = zorvan::show<PanelDialog>(false, false);
    step();
    // The first tap misses the panel, the second hits the spot where the dialog's button lies
    // right over the scene's button. Only the upper one may count a click.
    tap({20, 20});
    tap({375, 667});
    EXPECT_EQ(dialog->clicks, 1) << "the dialog's own button works";
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_FALSE(dialog->isDismissed()) << "without the outside flag nothing closes";
}

// The touch starts outside the panel in all three cases, so the place of release and the flag
// decide. The panel spans x 225 to 525 and y 567 to 767: a release at (300, 700) is inside and
// keeps the dialog open, one at (20, 20) is outside.
TEST_F(DialogBaseTest, OutsideTouchDismissesOnlyWithItsFlag) {
    struct Case {
        const char* name;
        bool flag;
        Vec2 end;
        bool dismissed;
    };
    const Case cases[] = {
        {"outside with the flag", true, {20, 20}, true},
        {"inside with the flag", true, {300, 700}, false},
        {"outside without the flag", false, {20, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = zorvan::show<PanelDialog>(c.flag, false);
        // Pop starts at scale 0. Without this wait the panel would still be too small to hold
        // (300, 700), and the inside case would count as outside.
        advance(0.5f);  // the content has grown to its size
        dispatcher()->injectTouchBegan(1, {20, 20});
        dispatcher()->injectTouchEnded(1, c.end);
        EXPECT_EQ(dialog->isDismissed(), c.dismissed);
        EXPECT_THAT(heard, IsEmpty());
        // Even a dismissed dialog is still on the scene here, as its exit animation has had no
        // time to run. Taking it off gives the next case a scene without an older dialog.
        dialog->removeFromParent();
    }
}

TEST_F(DialogBaseTest, BackKeysDismissOnlyWithTheFlagButAreAlwaysSwallowed) {
    for (engine::KeyCode code : {engine::KeyCode::Back, engine::KeyCode::Backspace}) {
        for (bool flag : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(code)) + (flag ? " with flag" : " without flag"));
            auto* dialog = zorvan::show<PanelDialog>(false, flag);
            step();
            key(code);
            EXPECT_EQ(dialog->isDismissed(), flag);
            EXPECT_THAT(heard, IsEmpty());
            dialog->removeFromParent();
        }
    }
    auto* dialog = zorvan::show<PanelDialog>(false, true);
    step();
    // With the flag on, a key other than the two back keys must leave the dialog open, yet the
    // floor may not hear it either.
    key(static_cast<engine::KeyCode>(40));
    EXPECT_FALSE(dialog->isDismissed());
    EXPECT_THAT(heard, IsEmpty()) << "every press is swallowed";
}

TEST_F(DialogBaseTest, ReleaseWhosePressTheDialogDidNotSeePassesOn) {
    // The press goes out before the dialog exists, so the floor hears it. The dialog must then let
    // the matching release through, or the scene would be left with a press that never ends. The 6
    // in the expected strings is the numeric value of KeyCode::Back, as the fixture prints it.
    dispatcher()->injectKeyPressed(engine::KeyCode::Back);
    auto* dialog = zorvan::show<PanelDialog>(false, true);
    step();
    dispatcher()->injectKeyReleased(engine::KeyCode::Back);
    EXPECT_FALSE(dialog->isDismissed());
    EXPECT_THAT(heard, ElementsAre("press 6", "release 6"));
}

TEST_F(DialogBaseTest, DismissTwiceRunsOneExitAnimation) {
    auto* dialog = zorvan::show<PanelDialog>(false, false);
    // Holds a reference past the dialog's removal, since the last check reads its parent after it
    // has left the scene.
    engine::RefPtr<PanelDialog> keep(dialog);
    advance(0.5f);
    dialog->dismiss();
    dialog->dismiss();
    // A second dismiss that started over would add another blocker and a second action to both the
    // dialog and its content.
    EXPECT_EQ(blockers(dialog), 1);
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(dialog->getContent()->getNumberOfRunningActions(), 1u);
    tap({375, 667});
    EXPECT_EQ(dialog->clicks, 0) << "the closing dialog's blocker stops its buttons";
    // The content shrinks to nothing within 0.2 s, while the dialog itself fades for 0.3 s. The
    // next advance brings the total to 0.35 s, past the end of the fade.
    advance(0.2f);
    EXPECT_NEAR(dialog->getContent()->getScale(), 0.0f, 1e-4);
    advance(0.15f);
    EXPECT_EQ(dialog->getParent(), nullptr) << "faded out in 0.3 s and removed";
}

TEST_F(DialogBaseTest, SlideFromTheRightArrivesAfterTheDelay) {
    auto* dialog = zorvan::show<PanelDialog>(false, false, Style::FromRight, 0.5f);
    engine::Node* content = dialog->getContent();
    // The slide starts one screen width to the right of its goal: 375 + 750 = 1125.
    EXPECT_EQ(content->getPosition(), Vec2(1125, 667));
    EXPECT_FALSE(dialog->isVisible());
    advance(0.5f, 0.05f);
    EXPECT_EQ(content->getPosition(), Vec2(1125, 667)) << "nothing moves during the delay";
    // One step of 0.19 s lands in the middle of the slide, the second brings it to 0.38 s, where
    // the content has arrived.
    step(0.19f);
    EXPECT_GT(content->getPositionX(), 375);
    EXPECT_LT(content->getPositionX(), 1125);
    EXPECT_TRUE(dialog->isVisible());
    step(0.19f);
    EXPECT_EQ(content->getPosition(), Vec2(375, 667));
}

TEST_F(DialogBaseTest, EnterAnimationTimings) {
    struct Case {
        const char* name;
        Style style;
        Vec2 start;
    };
    // Each start lies one full screen from the resting place (375, 667): 1334 up or down, 750 to
    // the left.
    const Case cases[] = {
        {"from top", Style::FromTop, {375, 667 + 1334}},
        {"from bottom", Style::FromBottom, {375, 667 - 1334}},
        {"from left", Style::FromLeft, {375 - 750, 667}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = zorvan::show<PanelDialog>(false, false, c.style);
        EXPECT_EQ(dialog->getContent()->getPosition(), c.start);
        step(0.15f);
        EXPECT_EQ(dialog->getOpacity(), 102) << "the dim layer reaches 102 in 0.15 s";
        // Together with the 0.15 s above this makes 0.38 s, the time a slide needs.
        step(0.23f);
        EXPECT_EQ(dialog->getContent()->getPosition(), Vec2(375, 667));
        dialog->removeFromParent();
    }

    auto* pop = zorvan::show<PanelDialog>(false, false, Style::Pop);
    EXPECT_EQ(pop->getContent()->getScale(), 0.0f);
    EXPECT_EQ(pop->getContent()->getOpacity(), 0);
    // Pop overshoots: it grows from 0 to 1.15 in the first 0.16 s and settles back to 1 in the
    // next 0.16 s.
    step(0.16f);
    EXPECT_NEAR(pop->getContent()->getScale(), 1.15f, 1e-4);
    step(0.16f);
    EXPECT_NEAR(pop->getContent()->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(pop->getOpacity(), 102);
    EXPECT_EQ(pop->getContent()->getOpacity(), 255);
    pop->removeFromParent();

    auto* soft = zorvan::show<PanelDialog>(false, false, Style::Soft, 0.2f);
    EXPECT_EQ(soft->getOpacity(), 102) << "style 5 dims at once, shown after the delay";
    EXPECT_FALSE(soft->getContent()->isVisible());
    // This step uses up the 0.2 s delay alone, so the next one measures the growth from its start:
    // up to 1.01 in 0.1 s, then back to 1 in 0.13 s.
    step(0.2f);
    step(0.1f);
    EXPECT_TRUE(soft->getContent()->isVisible());
    EXPECT_NEAR(soft->getContent()->getScale(), 1.01f, 1e-4);
    step(0.13f);
    EXPECT_NEAR(soft->getContent()->getScale(), 1.0f, 1e-4);
}

TEST_F(DialogBaseTest, LaterDialogsTakeTheProcessDefaults) {
    zorvan::setDefaultDialogBgOpacity(205);
    zorvan::setDefaultDialogAnimation(Style::FromBottom);
    auto* dialog = zorvan::show<EmptyDialog>();
    EXPECT_EQ(dialog, nullptr);
    // The probe is neither shown nor initialised, which proves that the defaults are taken at
    // construction. PanelDialog::init would hide the style default, because it sets a style of its
    // own.
    PanelDialog probe;
    EXPECT_EQ(probe.getBgOpacity(), 205);
    EXPECT_EQ(probe.getAnimationStyle(), Style::FromBottom);
}

TEST_F(DialogBaseTest, SoftDialogClosedFromItsOwnButtonGoesAtOnce) {
    auto* dialog = zorvan::show<PanelDialog>(false, false, Style::Soft);
    int results = 0;
    // Adding up the results also catches a repeated call: two would give 14 instead of 7.
    dialog->setCallback([&](int result) { results += result; });
    // notifyCallback has to come before dismiss. A Soft dialog leaves the scene inside dismiss,
    // without an exit animation, so the result is delivered while the dialog is still in place.
    dialog->button->setCallBack([dialog] {
        dialog->notifyCallback(7);
        dialog->dismiss();  // the dialog and its button leave the scene inside the click
    });
    advance(0.5f);
    tap({375, 667});
    EXPECT_EQ(results, 7);
    EXPECT_EQ(scene()->getChildrenCount(), 1u) << "removed at once";
    EXPECT_EQ(zorvan::DialogBase::getShowingCount(), 0);
    advance(0.6f);  // the click guard's timer died with the button
}

TEST_F(DialogBaseTest, ShowingCountFollowsTheStage) {
    auto* first = zorvan::show<PanelDialog>(false, false);
    auto* second = zorvan::show<PanelDialog>(false, false);
    EXPECT_EQ(zorvan::DialogBase::getShowingCount(), 2);
    first->dismiss();
    second->dismiss();
    // Dismissing alone does not have to lower the count; the wait covers the 0.3 s exit after
    // which the dialogs are off the stage.
    advance(0.4f);
    EXPECT_EQ(zorvan::DialogBase::getShowingCount(), 0);
}

TEST_F(DialogBaseTest, NotifyCallbackWithoutACallbackDoesNothing) {
    auto* dialog = zorvan::show<PanelDialog>(false, false);
    dialog->notifyCallback(3);
    std::vector<int> results;
    dialog->setCallback([&](int result) { results.push_back(result); });
    // A new callback replaces the earlier one. If both ran, results would hold 3 and 30.
    dialog->setCallback([&](int result) { results.push_back(result * 10); });
    dialog->notifyCallback(3);
    EXPECT_THAT(results, ElementsAre(30));
}

TEST_F(DialogBaseTest, ShowTargetsTheIncomingSceneOfATransitionAndNothingWithoutAScene) {
    engine::Scene* next = engine::Scene::create();
    director()->replaceScene(engine::TransitionScene::create(1.0f, next));
    step();
    ASSERT_TRUE(director()->isInTransition());
    auto* dialog = zorvan::show<PanelDialog>(false, false);
    ASSERT_NE(dialog, nullptr);
    // While the transition runs, the dialog belongs on the scene that stays afterwards, not on the
    // one being left or on the transition itself.
    EXPECT_EQ(dialog->getParent(), next);

    // After the reset there is no scene to show on, and show answers with null.
    engine::Director::resetForTest();
    EXPECT_EQ(zorvan::show<PanelDialog>(false, false), nullptr);
}

TEST_F(DialogBaseTest, KeptDialogsMoveToTheNewSceneOnceKeepingPlaceAndModality) {
    auto* dialog = zorvan::show<PanelDialog>(false, true);
    dialog->setKeepDuringTransition();
    // Marking the dialog a second time must not carry it over twice; the showing count below stays
    // at 1.
    dialog->setKeepDuringTransition();
    advance(0.5f);
    engine::Scene* next = engine::Scene::create();
    next->setPosition(-750, 0);  // where a custom transition starts the incoming scene
    engine::TransitionScene* transition = engine::TransitionScene::create(0.2f, next);
    director()->replaceScene(transition);
    step();
    zorvan::DialogBase::transit2NewSceneIfAny(next);
    EXPECT_EQ(dialog->getParent(), next);
    EXPECT_EQ(dialog->getLocalZOrder(), 500) << "the z order comes along";
    // The new scene sits at x = -750, so the dialog needs the local position (750, 0) to stay at
    // the world origin: -750 + 750 = 0.
    EXPECT_EQ(next->convertToWorldSpace(dialog->getPosition()), Vec2(0, 0)) << "same place on screen";
    EXPECT_EQ(zorvan::DialogBase::getShowingCount(), 1);

    // The keep mark serves for one move. A later call with another scene leaves the dialog where
    // it is.
    engine::Scene* other = engine::Scene::create();
    zorvan::DialogBase::transit2NewSceneIfAny(other);
    EXPECT_EQ(dialog->getParent(), next) << "carried over once";

    transition->finish();
    step();
    ASSERT_EQ(director()->getRunningScene(), next);
    int sceneClicks = 0;
    sceneButton(sceneClicks)->removeFromParent();
    auto* below = zorvan::make<zorvan::FlatButton>(next);
    below->setContentSize({100, 60});
    below->setPosition(375 + 750, 667);  // under the dialog's button on screen
    below->setCallBack([&sceneClicks] { ++sceneClicks; });
    step();
    tap({375, 667});
    EXPECT_EQ(sceneClicks, 0) << "still modal over the new scene";
    EXPECT_EQ(dialog->clicks, 1);
    key(engine::KeyCode::Back);
    EXPECT_TRUE(dialog->isDismissed());
}

TEST_F(DialogBaseTest, BackgroundAndCloseButton) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("dialog/bg.png", {70, 70});
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("ic_close_white.png", {32, 32});
    auto* dialog = zorvan::show<PanelDialog>(false, false);
    engine::NineSliceSprite* bg = dialog->createBg({400, 300});
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), engine::Size(400, 300));
    EXPECT_EQ(bg->getPosition(), Vec2(375, 667));
    // The stretchable middle is 10 x 10, since the 70 x 70 frame keeps 30 on each side.
    EXPECT_EQ(bg->getCapInsets(), engine::Rect(30, 30, 10, 10));

    zorvan::FlatButton* close = dialog->createCloseBtn();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), dialog->getContent());
    // The button's centre is 48 in from the right and top edges of the 300 x 200 panel, at (252,
    // 152).
    EXPECT_EQ(close->getPosition(), Vec2(300 - 48, 200 - 48));
    EXPECT_EQ(close->getIcon()->getColor(), engine::Color3B(0, 0, 0));
    // The panel has to reach full scale first. The tap point is converted through the content's
    // transform, and at scale 0 it would fall on the panel's centre.
    advance(0.5f);
    tap(dialog->getContent()->convertToWorldSpace(close->getPosition()));
    // The close button works although both dismiss flags are off.
    EXPECT_TRUE(dialog->isDismissed());
}

}  // namespace
