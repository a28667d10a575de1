/*
 * Changes the shared level manager and watches what the bar shows: percentage, level text,
 * multiplier badge and help toast. The bar is one of the manager's listeners; when told of a
 * change it runs an action towards the new progress, so tests step frames before reading the
 * result. At a level-up it fills to its end and keeps the old texts until the dialog is closed,
 * then starts again from empty. Level and experience are set before the bar is made, as it is
 * built at the current progress.
 */
#include "meta/LevelProgress.h"

#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/classic/GameScene.h"
#include "meta/LevelUpAnimation.h"
#include "tests/meta/EconomyTest.h"
#include "tests/support/RenderFixtures.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class LevelProgressTest : public economy_testing::EconomyTest {
protected:
    static LevelManager* levels() { return LevelManager::shared(); }

    // A failed check does not stop the calling test, so the result can be null here and in the
    // caller.
    LevelProgress* makeBar(engine::Node* parent) {
        LevelProgress* bar = zorvan::make<LevelProgress>(parent);
        EXPECT_NE(bar, nullptr);
        if (bar)
            bar->setPosition(300, 1250);
        return bar;
    }
    /// Steps until the bar's actions are done (at most 2 s).
    void settle(const LevelProgress* bar) {
        // The limit keeps an action that never ends from hanging the test.
        for (int frame = 0; frame < 120 && bar->getNumberOfRunningActions() > 0; ++frame) step();
    }
    /// Closes the open level-up dialog as its claim does, and steps past its result.
    void closeDialog() {
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            if (auto* dialog = dynamic_cast<LevelUpAnimation*>(child); dialog && !dialog->isDismissed()) {
                dialog->dismiss();
                stepFrames(75);
                // Stepping may have changed the scene's children, so the loop must not go on after
                // it.
                return;
            }
        }
        ADD_FAILURE() << "no level-up dialog is open";
    }
};

/// Records the bar's percentage each time the level manager tells its listeners (after the bar).
struct BarWatcher : LevelListener {
    // Has to be set before the first notification, which reads it without a check.
    const LevelProgress* bar = nullptr;
    std::vector<float> seen;
    void onGetExperience() override { seen.push_back(bar->getPercentage()); }
};

TEST_F(LevelProgressTest, TheBarIsBuiltAtTheCurrentProgress) {
    levels()->setLevel(2);
    levels()->setExp(250);
    LevelProgress* bar = makeBar(scene());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getName(), "level_progress");
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::Bar);
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "Level 2");
    zorvan::FlatButton* badge = bar->getMultipleButton();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getText(), "x2");
    const engine::Size text = badge->getLabel()->getContentSize();
    // The badge is sized from its text, with 20 units of room on the left and right and 10 above
    // and below.
    EXPECT_EQ(badge->getContentSize(), engine::Size(text.width + 40, text.height + 20));
    EXPECT_EQ(badge->getPosition(), engine::Vec2(bar->getContentSize().width - 10, -10));

    levels()->setExp(0);
    // A second bar is made because the percentage is taken when a bar is built.
    LevelProgress* empty = makeBar(scene());
    EXPECT_FLOAT_EQ(empty->getPercentage(), 1.0f) << "never less than 1 %";
}

TEST_F(LevelProgressTest, WithoutItsPictureThereIsNoBarAndNoListenerLeftBehind) {
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("level/lv_bar_progress.png");
    // Removing the cached frame is not enough while a picture file could be loaded in its place,
    // so an unreadable one is put in the writable directory, which is searched first.
    testing_support::writeTextFile(writableDir() / "level/lv_bar_progress.png", "not a picture");
    EXPECT_EQ(zorvan::make<LevelProgress>(nullptr), nullptr);
    levels()->notifyExperience();  // would reach a deleted listener under the sanitizers
}

TEST_F(LevelProgressTest, ALevelUpFillsTheBarAndTheNextLevelStartsItFromEmpty) {
    levels()->setExp(140);
    LevelProgress* bar = makeBar(scene());
    BarWatcher watcher;
    watcher.bar = bar;
    // Added after the bar, so at each notification the bar has already reacted when its percentage
    // is recorded.
    levels()->addListener(&watcher);

    levels()->addExp(20);  // 160 of 150: the level-up comes with this check
    settle(bar);
    // 160 / 150 would be about 107 %, but the bar stops at 100.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f) << "to its end, no further";
    EXPECT_EQ(bar->getLevelLabel()->getString(), "Level 1") << "before the dialog";

    closeDialog();
    // One notification came from addExp, the other when the dialog had closed.
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_FLOAT_EQ(watcher.seen[1], 0.0f) << "the next level starts from empty";
    settle(bar);
    // 10 points were carried into level 2, which needs 500, so the bar ends at 2 %.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 10.0f / 500.0f * 100.0f);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "Level 2");
    levels()->removeListener(&watcher);
}

TEST_F(LevelProgressTest, ATinyGainStillMovesTheBarOverATenthOfASecond) {
    levels()->setExp(75);
    LevelProgress* bar = makeBar(scene());
    levels()->addExp(1);
    startClock();
    // Half of the move from 50 % to about 50.67 %, so the value has to lie strictly between the
    // two.
    runUntil(0.05f);
    const float halfway = bar->getPercentage();
    EXPECT_GT(halfway, 50.0f);
    EXPECT_LT(halfway, 76.0f / 150.0f * 100.0f);
    runUntil(0.1f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 76.0f / 150.0f * 100.0f);
}

TEST_F(LevelProgressTest, ANewGameRunsTheBarBackWithTheFirstLevelsTexts) {
    levels()->setLevel(3);
    // 600 of the 750 points of level 3, so the bar starts its way back from 80 %.
    levels()->setExp(600);
    LevelProgress* bar = makeBar(scene());
    levels()->clearLevel();
    // The texts change at once, with no dialog to wait for; only the bar takes its time.
    EXPECT_EQ(bar->getLevelLabel()->getString(), "Level 1");
    EXPECT_EQ(bar->getMultipleButton()->getText(), "x1");
    startClock();
    runUntil(0.05f);
    EXPECT_GT(bar->getPercentage(), 1.0f) << "it runs back, it does not jump";
    runUntil(0.1f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 1.0f);
}

TEST_F(LevelProgressTest, TheBadgePulsesWhenTheMultiplierChanges) {
    struct Case {
        int level;
        bool pulses;
    };
    // The multiplier stops at 10: going from 9 to 10 still changes it, while 10 to 11 and 14 to 15
    // do not.
    for (const Case c : {Case{1, true}, Case{9, true}, Case{10, false}, Case{14, false}}) {
        SCOPED_TRACE(c.level);
        restart();
        director()->runWithScene(engine::Scene::create());
        step();
        levels()->setLevel(c.level);
        // One point short, so that the single point added below brings the level-up.
        levels()->setExp(levels()->getLevelUpNeedExp(c.level) - 1);
        LevelProgress* bar = makeBar(director()->getRunningScene());
        zorvan::FlatButton* badge = bar->getMultipleButton();
        levels()->addExp(1);
        closeDialog();  // the pulse starts with the dialog's result
        float largest = badge->getScale();
        for (int frame = 0; frame < 90; ++frame) {
            step();
            // The pulse returns to scale 1, so only the largest value seen along the way shows
            // that it happened.
            largest = std::max(largest, badge->getScale());
        }
        EXPECT_EQ(largest > 1.3f, c.pulses) << largest;
        EXPECT_FLOAT_EQ(badge->getScale(), 1.0f);
    }
}

TEST_F(LevelProgressTest, TheHelpToastShowsOnceAtATimeOnTheClassicScene) {
    auto* game = zorvan::create<GameScene>();
    director()->replaceScene(game);
    step();
    levels()->setLevel(3);
    LevelProgress* bar = makeBar(game);
    step();
    tap(bar->getMultipleButton());
    // Holds the toast beyond its removal from the scene, so that its parent can still be asked for
    // below.
    engine::RefPtr<engine::Node> toast(bar->getHelpToast());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->getParent(), game);
    EXPECT_EQ(toast->getLocalZOrder(), LevelProgress::kToastZOrder);
    engine::Label* text = nullptr;
    // Keeps the first label found.
    for (engine::Node* child : toast->getChildren()) text = text ? text : dynamic_cast<engine::Label*>(child);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "All points x3 at level 3. Score more to level up and raise it!");

    startClock();
    runUntil(1.0f);
    tap(bar->getMultipleButton());
    EXPECT_EQ(bar->getHelpToast(), toast.get()) << "a second tap while it is up does nothing";
    int toasts = 0;
    for (engine::Node* child : game->getChildren()) toasts += child->getLocalZOrder() == LevelProgress::kToastZOrder;
    EXPECT_EQ(toasts, 1);
    // Counted from startClock, not from the second tap, which must not have prolonged the toast.
    runUntil(3.5f);
    EXPECT_EQ(toast->getParent(), nullptr) << "gone by the end of its steps";
    EXPECT_EQ(bar->getHelpToast(), nullptr);
    tap(bar->getMultipleButton());
    EXPECT_NE(bar->getHelpToast(), nullptr) << "and it can be shown again";
}

TEST_F(LevelProgressTest, ATranslationWhosePlaceholderDoesNotFitIsNotUsedAsAFormat) {
    // The level is a number and %s expects a string, so formatting with this text would be
    // undefined. The English text is used instead.
    testing_support::writeTextFile(writableDir() / "i18n/de.json", R"({"LEVEL_NUMBER": "Stufe %s"})");
    zorvan::setLang(4);
    levels()->setLevel(7);
    LevelProgress* bar = makeBar(scene());
    EXPECT_EQ(bar->getLevelLabel()->getString(), "Level 7");
    // The language is not tied to this test's objects, so it is set back for the tests that
    // follow.
    zorvan::setLang(0);
}

}  // namespace
