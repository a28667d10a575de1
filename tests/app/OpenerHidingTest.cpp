// The in-game menu and the settings dialog step aside for the dialogs they open and come back with their pop
// when those report.
#include "app/LanguageList.h"
#include "app/MenuDialog.h"
#include "app/SettingDialog.h"
#include "game/classic/HowToPlayDialog.h"
#include "online/FeedbackDialog.h"
#include "online/LeaderboardDialog.h"
#include "tests/app/AppTestFixture.h"

#include <algorithm>
#include <ostream>

namespace {

struct HidingCase {
    const char* opener;  // "menu" or "settings"
    const char* row;
    const char* event;  // sent by the click, or nullptr
    // Lets googletest name a failing case as "menu btn_lang" instead of dumping the bytes of the
    // struct.
    friend std::ostream& operator<<(std::ostream& out, const HidingCase& c) { return out << c.opener << " " << c.row; }
};

class OpenerHidingTest : public app_test::AppDialogTest, public testing::WithParamInterface<HidingCase> {
protected:
    // Any opener text other than "menu" opens the settings. The wait lets the opening animation
    // run before a row is tapped.
    zorvan::DialogBase* openOpener() {
        zorvan::DialogBase* opener = nullptr;
        if (std::string(GetParam().opener) == "menu")
            opener = zorvan::show<MenuDialog>();
        else
            opener = zorvan::show<SettingDialog>();
        advance(0.6f);
        return opener;
    }
    /// Ends the sub-dialog the row opened as a player would (the same language for the list); the report
    /// falls in the frame this steps.
    void endSubDialog(const std::string& row) {
        if (row == "btn_lang") {
            // A failed ASSERT leaves only this helper; the test that called it goes on to its own
            // checks.
            ASSERT_EQ(dialogsOf<LanguageList>().size(), 1u);
            dialogsOf<LanguageList>()[0]->onLanguagePicked(zorvan::getLang());
            step();
            return;
        }
        zorvan::DialogBase* sub = nullptr;
        if (row == "btn_learn") {
            ASSERT_EQ(dialogsOf<HowToPlayDialog>().size(), 1u);
            sub = dialogsOf<HowToPlayDialog>()[0];
        } else {
            // Any row that is neither btn_lang nor btn_learn is expected to have opened the
            // feedback dialog.
            ASSERT_EQ(dialogsOf<zorvan::FeedbackDialog>().size(), 1u);
            sub = dialogsOf<zorvan::FeedbackDialog>()[0];
            EXPECT_EQ(sub->getLocalZOrder(), 500);
        }
        advance(0.6f);
        engine::Node* close = zorvan::findChildById(sub->getContent(), "btn_close");
        // Without a child called btn_close, a FlatButton directly under the content is used. The
        // loop does not stop at the first one, so with several the last child wins.
        if (!close) {
            for (engine::Node* child : sub->getContent()->getChildren()) {
                if (dynamic_cast<zorvan::FlatButton*>(child))
                    close = child;
            }
        }
        ASSERT_NE(close, nullptr);
        tap(close);
    }
};

TEST_P(OpenerHidingTest, TheOpenerHidesWhileItsDialogIsUpAndPopsBackWhenItReports) {
    const HidingCase& c = GetParam();
    // Held by reference so that the opener can be examined through the whole hide and return,
    // whatever the scene does with it.
    engine::RefPtr<zorvan::DialogBase> opener(openOpener());
    ASSERT_NE(opener, nullptr);
    tap(button(opener.get(), c.row));
    // The tap is counted as one frame, so the checks fall 0.2 s after the click, when the content
    // has shrunk to nothing, and 0.3 s after it, when the layer is fully transparent too.
    advance(0.2f - kFrame);
    EXPECT_EQ(opener->getContent()->getScale(), 0.0f);
    advance(0.1f);
    EXPECT_EQ(opener->getOpacity(), 0);
    EXPECT_TRUE(opener->isRunning()) << "hidden, still in the scene";
    // A case with nullptr skips this check; it does not claim that the click sends no event.
    if (c.event) {
        EXPECT_EQ(events(c.event), 1);
    }

    endSubDialog(c.row);
    // The frame in which the report fell has already been stepped, so one frame less lands exactly
    // 0.16 s after the report, at the peak of the pop.
    step(0.16f - kFrame);
    // From 0.2 at the report: 1.15 at 0.16 s, 1.0 at 0.32 s; the layer back at 205 by 0.15 s.
    EXPECT_NEAR(opener->getContent()->getScale(), 1.15f, 0.001f);
    EXPECT_EQ(opener->getOpacity(), 205);
    step(0.16f);
    EXPECT_FLOAT_EQ(opener->getContent()->getScale(), 1.0f);
    advance(0.2f);
    EXPECT_EQ(opener->getContent()->getOpacity(), 255);
    // The opener was hidden and brought back as the same dialog, not closed and opened again.
    EXPECT_FALSE(opener->isDismissed());
}

INSTANTIATE_TEST_SUITE_P(Rows, OpenerHidingTest,
                         testing::Values(HidingCase{"menu", "btn_learn", "Setting_how_to_play_click"},
                                         HidingCase{"menu", "btn_lang", nullptr},
                                         HidingCase{"menu", "btn_email", "Email_click"},
                                         HidingCase{"settings", "btn_learn", "Setting_how_to_play_click"},
                                         HidingCase{"settings", "btn_lang", nullptr},
                                         HidingCase{"settings", "btn_email", nullptr}),
                         [](const testing::TestParamInfo<HidingCase>& info) {
                             // googletest wants test names without underscores, so menu and
                             // btn_learn become "menubtnlearn". The opener stays in front because
                             // both dialogs have rows with the same names, and the names within a
                             // suite must differ.
                             std::string name = std::string(info.param.opener) + info.param.row;
                             // remove() only moves the kept characters forward; erase() then cuts
                             // off the leftover tail.
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

using LeaderboardOverMenuTest = app_test::AppDialogTest;

// The counterpart to the cases above: this row opens its dialog over a menu that keeps its full
// size and its layer opacity of 205.
TEST_F(LeaderboardOverMenuTest, TheMenuStaysInSightUnderTheLeaderboard) {
    MenuDialog* menu = zorvan::show<MenuDialog>();
    advance(0.6f);
    ASSERT_NE(menu, nullptr);
    tap(button(menu, "btn_leaderboard"));
    ASSERT_EQ(dialogsOf<LeaderboardDialog>().size(), 1u);
    // Looks at every one of 30 frames, because a menu that shrank and came back would pass a
    // single check at the end.
    for (int i = 0; i < 30; ++i) {
        step();
        EXPECT_EQ(menu->getContent()->getScale(), 1.0f);
        EXPECT_EQ(menu->getOpacity(), 205);
    }
}

}  // namespace
