/*
 * Opens the in-game menu as a dialog on its own and checks its switches, the result each exit
 * reports, the questions it opens and its look. The results are 0 for a confirmed replay, 1 for
 * home and 2 for the falling-block game; closing the menu without a choice reports nothing. A
 * replay goes through a second dialog, and the menu stays hidden behind it until that is answered
 * or closed. Tests that look at a menu after it has closed hold their own reference to it.
 */
#include "app/MenuDialog.h"

#include "app/DeleteDataDialog.h"
#include "app/YesNoConfirmDialog.h"
#include "engine/platform/AudioEngine.h"
#include "framework/platform/storage/Settings.h"
#include "online/SignInDialog.h"
#include "tests/app/AppTestFixture.h"

namespace {

class MenuDialogTest : public app_test::AppDialogTest {
protected:
    // The vector is held by reference and must outlive the menu; each report adds one entry, so a
    // result sent twice shows up.
    MenuDialog* open(std::vector<int>& results) {
        MenuDialog* menu = zorvan::show<MenuDialog>();
        if (menu)
            menu->setCallback([&results](int result) { results.push_back(result); });
        advance(0.6f);
        return menu;
    }
    // The first open question, or null when there is none.
    YesNoConfirmDialog* question() {
        auto questions = dialogsOf<YesNoConfirmDialog>();
        return questions.empty() ? nullptr : questions[0];
    }
};

TEST_F(MenuDialogTest, TheSwitchesTakeThePlainListenerAndAClickIsNeverHeardTwice) {
    // Here before is the stored value ahead of the tap, and clicks is the number of click sounds
    // the tap may cause.
    struct Case {
        const char* id;
        const char* key;
        bool before;
        int clicks;
    };
    // The sound row shows the order of things: switching the sound off still clicks once,
    // switching it on stays silent. The music switch clicks in neither direction, the vibration
    // switch in both.
    const Case cases[] = {
        {"btn_music", Settings::kMusicOn, true, 0},     {"btn_music", Settings::kMusicOn, false, 0},
        {"btn_sound", Settings::kSoundOn, true, 1},     {"btn_sound", Settings::kSoundOn, false, 0},
        {"btn_vibrate", Settings::kVibrateOn, true, 1}, {"btn_vibrate", Settings::kVibrateOn, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.before);
        // Sound goes on first so that clicks can be heard in the music and vibration rows; the
        // next line may turn it off again when the row is about the sound itself.
        Settings::set(Settings::kSoundOn, true);
        Settings::set(c.key, c.before);
        std::vector<int> results;
        MenuDialog* menu = open(results);
        ASSERT_NE(menu, nullptr);
        // A selected button stands for a switch that is off, hence the negation.
        EXPECT_EQ(button(menu, c.id)->isSelected(), !c.before);
        engine::AudioEngine::recording()->clear();
        // The counter runs on over the rows, so the difference is checked; one vibration is
        // expected when vibration is switched on, and none otherwise.
        const int vibrations = host::DesktopFenwa::shared()->getVibrationCount();
        tap(button(menu, c.id));
        EXPECT_EQ(Settings::getBool(c.key, true), !c.before);
        EXPECT_EQ(button(menu, c.id)->isSelected(), c.before);
        EXPECT_EQ(plays(Sounds::kBtnClick), c.clicks);
        const bool vibratedNow = std::string(c.id) == "btn_vibrate" && !c.before;
        EXPECT_EQ(host::DesktopFenwa::shared()->getVibrationCount(), vibrations + (vibratedNow ? 1 : 0));
        EXPECT_TRUE(results.empty());
        // Taken away at once, as the switches do not close the menu and the next row opens a new
        // one.
        menu->removeFromParent();
    }
    std::vector<int> results;
    MenuDialog* menu = open(results);
    tap(button(menu, "btn_music"));
    tap(button(menu, "btn_music"));  // within 0.5 s: no guard here
    // The music rows ended with the music on, so two taps lead from on to off and back. The
    // default of false shows that the value was really stored.
    EXPECT_TRUE(Settings::isMusicOn(false));
}

TEST_F(MenuDialogTest, EachWayOutReportsItsResultOnce) {
    // A null event means that no event is checked for that row.
    struct Case {
        std::vector<const char*> clicks;  // in the menu, then in the question
        std::vector<int> results;
        const char* event;
    };
    const Case cases[] = {
        {{"btn_home"}, {1}, "Menu_home"},
        {{"btn_play"}, {}, nullptr},
        {{"btn_replay", "btn_yes"}, {0}, "Menu_restart"},
        {{"btn_replay", "btn_cancel"}, {}, nullptr},
        {{"btn_drop"}, {2}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clicks.back());
        std::vector<int> results;
        // The reference keeps the menu alive after it has left its parent, so getParent() can
        // still be read.
        engine::RefPtr<MenuDialog> menu(open(results));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getBgOpacity(), 205);
        tap(button(menu.get(), c.clicks[0]));
        if (c.clicks.size() > 1) {
            advance(0.6f);
            ASSERT_NE(question(), nullptr);
            EXPECT_EQ(menu->getContent()->getScale(), 0.0f);  // hidden behind its question
            tap(button(question(), c.clicks[1]));
        }
        advance(1.0f);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(menu->getParent(), nullptr);
        // The events are not cleared between rows; the count stays 1 because each event name
        // stands in a single row.
        if (c.event)
            EXPECT_EQ(events(c.event), 1);
    }
}

TEST_F(MenuDialogTest, TheReplayQuestionsBackKeyClosesTheHiddenMenuSoTheGameTakesTouchesAgain) {
    std::vector<int> results;
    engine::RefPtr<MenuDialog> menu(open(results));
    tap(button(menu.get(), "btn_replay"));
    advance(0.6f);
    ASSERT_NE(question(), nullptr);
    // The back key works on its release, so both halves are sent.
    director()->getEventDispatcher()->injectKeyPressed(engine::KeyCode::Back);
    director()->getEventDispatcher()->injectKeyReleased(engine::KeyCode::Back);
    advance(1.0f);
    EXPECT_EQ(question(), nullptr);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(menu->getParent(), nullptr);
    // A menu left hidden behind the closed question would still count as showing and would keep
    // touches from the game.
    EXPECT_EQ(zorvan::DialogBase::getShowingCount(), 0);
}

TEST_F(MenuDialogTest, TheSignRowClosesTheMenuFirstAndDeletionOpensOverIt) {
    std::vector<int> results;
    engine::RefPtr<MenuDialog> menu(open(results));
    tap(button(menu.get(), "btn_delete_data"));
    ASSERT_EQ(dialogsOf<DeleteDataDialog>().size(), 1u);
    EXPECT_EQ(dialogsOf<DeleteDataDialog>()[0]->getStyle(), DeleteDataDialog::kWarning);
    // The deletion warning leaves the menu open below it, whereas the sign button further down
    // dismisses the menu before its dialog shows.
    EXPECT_FALSE(menu->isDismissed());
    // Removed directly to uncover the menu for the next tap; the deletion itself is not run here.
    dialogsOf<DeleteDataDialog>()[0]->removeFromParent();
    advance(0.6f);
    tap(button(menu.get(), "btn_sign"));
    EXPECT_TRUE(menu->isDismissed());
    EXPECT_EQ(dialogsOf<SignInDialog>().size(), 1u);
    EXPECT_EQ(events("Menu_sign_in_click"), 1);
    EXPECT_TRUE(results.empty());
}

TEST_F(MenuDialogTest, TheMenuAsThePlayerSeesIt) {
    // One switch is off, so that the picture shows the off look.
    Settings::set(Settings::kVibrateOn, false);
    std::vector<int> results;
    ASSERT_NE(open(results), nullptr);
    shot("menu_dialog.png");
}

}  // namespace
