/*
 * Opens the game-over dialog with chosen scores, records and settings, then advances time through
 * its entrance and reveal to check titles, prompts, buttons and the result it reports. A dialog
 * first waits, fades in its background, blocks input while the reveal runs, and gives input back
 * at "finish", when a prompt may follow. Tests therefore have to pass kUntilFinish before they tap
 * a button or look for a prompt. Records, settings and remote values outlive a single dialog, so
 * tests that loop over cases set them again before each opening.
 */
#include "game/classic/DoneDialog.h"

#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/PellwickSpine.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "game/classic/DoneProgress.h"
#include "game/classic/DoneTaskDialog.h"
#include "online/FollowUsDialog.h"
#include "online/LeaderboardDialog.h"
#include "online/LoginGuideDialog.h"
#include "online/RateUsDialog.h"
#include "tests/game/classic/GameOverFixture.h"
#include "tests/support/RenderFixtures.h"

#include <string>

namespace {

using game_over_test::GameOverFixture;

// Seconds from opening until the reveal calls "finish": the longest entrance wait, the background's fade
// and the reveal's own steps, with a margin.
constexpr float kUntilFinish = 0.43f + 0.2f + 1.6f + 0.2f;

// Collects the results a dialog reports, so that a test can tell one report from none or two.
class DoneDialogTest : public GameOverFixture {
protected:
    // Earlier results are dropped first, so the list belongs to the newest dialog. The callback is
    // attached after the dialog is shown, and a refused dialog comes back as null for the caller
    // to assert on.
    DoneDialog* open(int score) {
        results.clear();
        DoneDialog* dialog = zorvan::show<DoneDialog>(score);
        if (dialog)
            dialog->setCallback([this](int result) { results.push_back(result); });
        return dialog;
    }
    static std::string skeletonOf(const zorvan::SpineAnimation* spine) {
        const auto& pages = spine->getSkeleton()->getAtlasPages();
        if (pages.empty())
            return "";
        const std::string& page = pages.front();
        const std::size_t slash = page.find_last_of('/');
        // Cuts the folder and a four character extension: in "a/bc.png" the slash is at 1, so 8 -
        // 1 - 1 - 4 = 2 characters remain, "bc". Without a slash the npos value wraps round to
        // start at 0 and the count still comes out right.
        return page.substr(slash + 1, page.size() - slash - 1 - 4);  // the page is named after its skeleton
    }
    // Looks at direct children only; a blocker nested deeper would not be found.
    static bool hasBlocker(const DoneDialog* dialog) {
        for (engine::Node* child : dialog->getChildren()) {
            if (dynamic_cast<zorvan::ShallowTouches*>(child))
                return true;
        }
        return false;
    }
    std::vector<int> results;
};

TEST_F(DoneDialogTest, TheBeatenRecordChoosesTheRibbonTheTitleAndTheCrown) {
    struct Case {
        int score;
        const char* skeleton;
        const char* title;  // nullptr: one of the encouragements
        bool crown;
    };
    // Records: today 500, week 600, month 700, all time 800.
    const Case cases[] = {
        {500, "done_best_normal", nullptr, false},  // equal to today's best beats nothing
        {550, "done_best_today", "Today's Best", true},
        {650, "done_best_week", "This Week's Best", true},
        {750, "done_best_month", "This Month's Best", true},
        {900, "done_best_month", "This Month's Best", true},  // all time shows the month's row
    };
    const std::vector<std::string> encouragements = {"Well Played!", "Nice Try!", "Keep Going!", "So Close!",
                                                     "Great Game!"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Opening a dialog writes its score into the records, so each case has to start from the
        // same four values.
        setRecords(500, 600, 700, 800);
        DoneDialog* dialog = open(c.score);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->isNewRecord(), c.crown);
        auto* ribbon = zorvan::findChildById<zorvan::SpineAnimation>(dialog->getContent(), "spine");
        ASSERT_NE(ribbon, nullptr);
        EXPECT_EQ(skeletonOf(ribbon), c.skeleton);
        EXPECT_FALSE(ribbon->isVisible()) << "hidden until the reveal's \"spine\" step";
        auto* title = zorvan::findChildById<engine::Label>(dialog->getContent(), "title");
        ASSERT_NE(title, nullptr);
        if (c.title) {
            EXPECT_EQ(title->getString(), c.title);
        } else {
            // Any of the five texts passes, since the test does not fix which one is picked.
            EXPECT_NE(std::find(encouragements.begin(), encouragements.end(), title->getString()), encouragements.end())
                << title->getString();
        }
        advance(kUntilFinish);
        EXPECT_TRUE(ribbon->isVisible());
        ASSERT_NE(ribbon->getSkeleton()->getCurrent(1), nullptr);
        EXPECT_EQ(ribbon->getSkeleton()->getCurrent(1)->getAnimationName(), "done_ribbon_start");
        int crowns = 0;
        for (engine::Node* child : dialog->getContent()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            crowns += sprite && sprite->getContentSize() == engine::Size(120, 96);  // the crown's picture
        }
        // Sprites are counted rather than merely found, so a crown added twice fails as well.
        EXPECT_EQ(crowns, c.crown ? 1 : 0);
        dialog->removeFromParent();
    }
}

TEST_F(DoneDialogTest, TheScoreEntersTheRecordsOnlyAfterTheTitleWasChosen) {
    setRecords(500, 600, 700, 800);
    DoneDialog* dialog = open(550);
    ASSERT_NE(dialog, nullptr);
    // Had 550 been stored before the title was chosen, it would only have equalled today's best,
    // which beats nothing, and an encouragement would stand here.
    EXPECT_EQ(zorvan::findChildById<engine::Label>(dialog->getContent(), "title")->getString(), "Today's Best");
    EXPECT_EQ(StateManager::shared()->getBestOfToday(), 550);
    EXPECT_EQ(DbHelper::shared()->queryInt("SELECT record FROM records WHERE date='2026-01-15'"), 550);
    auto* score = zorvan::findChildById<engine::Label>(dialog->getContent(), "label_score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "550");
}

TEST_F(DoneDialogTest, TheEntranceWaitsLongerWhenNoReviveCouldBeOffered) {
    struct Case {
        int firstReviewControl;
        float wait;
    };
    for (const Case c : {Case{0, 0.3f}, Case{5, 0.43f}}) {  // with 5, four finished games allow no revive
        SCOPED_TRACE(c.wait);
        remote().set("first_review_control", c.firstReviewControl);
        setFinished(4);
        // Dropped after both values have changed, so that nothing the state manager held from the
        // previous case carries over into this one.
        StateManager::resetForTest();
        DoneDialog* dialog = open(100);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->getContent()->isVisible());
        // The two checks stand 50 ms either side of the expected wait: for 0.3 s they fall at 0.25
        // s, still fully transparent, and at 0.35 s, with the fade well under way.
        advance(c.wait - 0.05f);
        EXPECT_EQ(dialog->getOpacity(), 0);
        advance(0.1f);
        EXPECT_GE(dialog->getOpacity(), 153);
        EXPECT_FALSE(hasBlocker(dialog));
        advance(0.2f);
        EXPECT_EQ(dialog->getOpacity(), 205);
        EXPECT_TRUE(hasBlocker(dialog)) << "input is blocked while the reveal runs";
        EXPECT_TRUE(dialog->getContent()->isVisible());
        advance(kUntilFinish);
        EXPECT_FALSE(hasBlocker(dialog)) << "\"finish\" gives input back";
        dialog->removeFromParent();
    }
}

TEST_F(DoneDialogTest, ALongTitleIsScaledTo510AndAShortOneKept) {
    for (bool longTitle : {true, false}) {
        SCOPED_TRACE(longTitle);
        const std::string text = longTitle ? "A Title Far Too Wide To Stand Under The Ribbon" : "Best";
        // The writable directory's table stands before the app's.
        testing_support::writeTextFile(writableDir() / "i18n/en.json", nlohmann::json{{"TODAY BEST", text}}.dump());
        // The table has to be written before this call, and the call has to come before the dialog
        // opens, because the title is looked up during opening. A score of 550 beats only today's
        // best and so selects the replaced text.
        zorvan::loadStrings();
        setRecords(500, 600, 700, 800);
        DoneDialog* dialog = open(550);
        ASSERT_NE(dialog, nullptr);
        auto* title = zorvan::findChildById<engine::Label>(dialog->getContent(), "title");
        ASSERT_NE(title, nullptr);
        const float width = title->getContentSize().width;
        // Guards the test itself: a text on the wrong side of the limit would make the scale
        // checks below meaningless.
        ASSERT_EQ(width > DoneDialog::kTitleWidth, longTitle) << width;
        advance(kUntilFinish);
        if (longTitle) {
            EXPECT_NEAR(title->getScale() * width, 510.0f, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
        }
        dialog->removeFromParent();
    }
}

// The stored counter says how many thresholds are used up. Meeting 3,10,30 at game 12 passes two
// of them at once, so the counter jumps from 0 to 2 with a single prompt, and the next one waits
// for game 30. With the counter at 3 the list is exhausted, and game 100 brings nothing.
TEST_F(DoneDialogTest, TheRateScheduleWalksItsThresholds) {
    remote().set("rate_interval", "3,10,30");
    struct Step {
        int finished;
        bool due;
        int counterAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"from the start",
         {{2, false, 0}, {3, true, 1}, {3, false, 1}, {10, true, 2}, {29, false, 2}, {30, true, 3}, {100, false, 3}}},
        {"meeting the list at game 12", {{12, true, 2}, {12, false, 2}, {30, true, 3}, {31, false, 3}}},
        {"meeting the list at game 30", {{30, true, 3}, {40, false, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::set(Settings::kRateUsShownCount, 0);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.finished);
            setFinished(step.finished);
            // Asking also moves the stored counter when a prompt is due, so the question is put
            // exactly once per step; a second call would already answer false.
            EXPECT_EQ(DoneDialog::canShowRate(), step.due);
            EXPECT_EQ(Settings::getInt(Settings::kRateUsShownCount, -1), step.counterAfter);
        }
    }
    setFinished(3);
    Settings::set(Settings::kRateUsShownCount, 0);
    Settings::set(Settings::kRateUsClicked, true);
    EXPECT_FALSE(DoneDialog::canShowRate()) << "a player who rated is not asked again";
    Settings::set(Settings::kRateUsClicked, false);
    remote().set("rate_interval", "");
    EXPECT_FALSE(DoneDialog::canShowRate());
}

TEST_F(DoneDialogTest, AtMostOnePromptFollowsTheEntranceInItsOrder) {
    enum class Prompt { None, LoginGuide, RateUs, FollowUs };
    struct Case {
        const char* name;
        int score;  // records are today 500, week 600, month 700, all time 800
        int finished;
        int guidesShown;  // of 3 allowed ("login_guide" 2,100,3)
        bool rated;       // "rate_interval" 3,10,30
        int followState;  // "follow_us" 5,15,40
        Prompt expected;
    };
    // Five finished games reach the first follow-us threshold but also pass the rating threshold
    // of 3, so those rows mark the player as having rated. With three finished games the follow-us
    // prompt is not yet due.
    const Case cases[] = {
        {"a new record brings the sign-in guide", 550, 3, 0, false, 0, Prompt::LoginGuide},
        {"without a new record the guide is never asked", 500, 3, 0, false, 0, Prompt::RateUs},
        {"a new record without a due guide falls through", 550, 3, 3, false, 0, Prompt::RateUs},
        {"then the follow-us prompt", 500, 5, 0, true, 0, Prompt::FollowUs},
        {"nothing due", 500, 5, 0, true, 1, Prompt::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Walks a copy of the child list, because removing a child changes the list being walked.
        // This clears the previous case's dialog together with any prompt over it.
        for (engine::Node* child :
             std::vector<engine::Node*>(scene()->getChildren().begin(), scene()->getChildren().end()))
            child->removeFromParent();
        setFinished(c.finished);
        Settings::set(Settings::kLoginGuideShownCount, c.guidesShown);
        Settings::set(Settings::kRateUsClicked, c.rated);
        Settings::set(Settings::kRateUsShownCount, 0);
        Settings::set(Settings::kFollowUsFbState, c.followState);
        Settings::set(Settings::kFollowUsFbCount, 0);
        setRecords(500, 600, 700, 800);
        DoneDialog* dialog = open(c.score);
        ASSERT_NE(dialog, nullptr);
        // Stops at 2.43 - 0.5 = 1.93 s, before the reveal has finished, when the dialog must still
        // be alone on the scene.
        advance(kUntilFinish - 0.5f);
        EXPECT_EQ(scene()->getChildrenCount(), 1u) << "no prompt before \"finish\"";
        advance(0.5f);
        // The chain names only the first kind it finds; the count of scene children below is what
        // rules out a second prompt.
        const Prompt shown = findOnScene<LoginGuideDialog>()       ? Prompt::LoginGuide
                             : findOnScene<zorvan::RateUsDialog>() ? Prompt::RateUs
                             : findOnScene<FollowUsDialog>()       ? Prompt::FollowUs
                                                                   : Prompt::None;
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(scene()->getChildrenCount(), c.expected == Prompt::None ? 1u : 2u) << "one prompt at most";
        // An unchanged counter shows that the guide was not counted as shown when the score beat
        // no record.
        if (c.score == 500) {
            EXPECT_EQ(Settings::getInt(Settings::kLoginGuideShownCount, 0), c.guidesShown);
        }
    }
}

TEST_F(DoneDialogTest, ARatingFromThePromptStopsItForGood) {
    remote().set("rate_interval", "1");
    setFinished(1);
    DoneDialog* dialog = open(100);
    ASSERT_NE(dialog, nullptr);
    advance(kUntilFinish);
    auto* rate = findOnScene<zorvan::RateUsDialog>();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->getLocalZOrder(), 500);
    // The answer that decides later comes first, because the flag would already be set if the
    // rating answer came before it.
    rate->notifyCallback(1);
    EXPECT_FALSE(Settings::getBool(Settings::kRateUsClicked, false)) << "deciding later keeps the prompt";
    rate->notifyCallback(0);
    EXPECT_TRUE(Settings::getBool(Settings::kRateUsClicked, false));
}

TEST_F(DoneDialogTest, NewGameReportsOnceAndOnlyAfterTheEntrance) {
    setFinished(2);  // no gift in this game
    DoneDialog* dialog = open(100);
    ASSERT_NE(dialog, nullptr);
    // The button is tapped again after its dialog has closed. Holding a reference keeps it valid
    // for that last tap.
    engine::RefPtr<zorvan::FlatButton> restart =
        zorvan::findChildById<zorvan::FlatButton>(dialog->getContent(), "btn_new");
    ASSERT_TRUE(restart);
    advance(0.8f);
    tapOn(restart.get());
    EXPECT_TRUE(results.empty()) << "the reveal blocks touches";
    advance(kUntilFinish);
    tapOn(restart.get());
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(countEvent("Game_done_restart"), 1);
    // With the button's own guard expired, only the dialog can be what stops the second tap from
    // reporting again.
    advance(0.6f);  // past the button's own guard
    tapOn(restart.get());
    advance(1.0f);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(countEvent("Game_done_restart"), 1);
    EXPECT_EQ(findOnScene<DoneDialog>(), nullptr) << "closed";
}

TEST_F(DoneDialogTest, TheRankButtonOpensTheLeaderboardOverTheDialog) {
    setFinished(2);
    DoneDialog* dialog = open(100);
    advance(kUntilFinish);
    // Opening the leaderboard is not an ending: the dialog stays open beneath it and reports no
    // result.
    tapOn(zorvan::findChildById<zorvan::FlatButton>(dialog->getContent(), "btn_rank"));
    auto* leaderboard = findOnScene<LeaderboardDialog>();
    ASSERT_NE(leaderboard, nullptr);
    EXPECT_EQ(leaderboard->getLocalZOrder(), 500);
    EXPECT_EQ(scene()->getChildren().back(), leaderboard) << "added after the dialog, so drawn over it";
    EXPECT_FALSE(dialog->isDismissed());
    EXPECT_TRUE(results.empty());
}

TEST_F(DoneDialogTest, NewGameDuringTheFillEndsTheDialogOnceAndTheGiftNoLongerReports) {
    setFinished(1);  // the bar fills to full: a gift
    // Both prompts are switched off so that none covers the button when the entrance ends.
    remote().set("rate_interval", "");
    remote().set("follow_us", "");
    DoneDialog* dialog = open(100);
    ASSERT_NE(dialog, nullptr);
    advance(kUntilFinish);
    // The tap has to fall while the bar is moving, so these two limits make sure the timing still
    // hits the middle of the fill.
    ASSERT_GT(dialog->getProgress()->getBar()->getPercentage(), 0.0f);
    ASSERT_LT(dialog->getProgress()->getBar()->getPercentage(), 100.0f) << "still filling";
    tapOn(zorvan::findChildById<zorvan::FlatButton>(dialog->getContent(), "btn_new"));
    EXPECT_EQ(results, std::vector<int>{1});
    // Long enough for the rest of the fill to have run, had it still been able to report a second
    // result.
    advance(3.0f);
    EXPECT_EQ(results, std::vector<int>{1});
    if (auto* box = findOnScene<DoneTaskDialog>()) {  // a flight under way may still open the box
        // Closing the box is the last moment at which the gift could report, so it is removed and
        // given one frame before the results are compared again.
        box->removeFromParent();
        step();
    }
    EXPECT_EQ(results, std::vector<int>{1}) << "the gift flow ends silently";
}

}  // namespace
