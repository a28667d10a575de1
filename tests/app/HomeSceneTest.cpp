/*
 * Puts the home scene on the director and works it with taps and keys, then checks the dialogs,
 * events, links and scenes that follow. enterHome() replaces the running scene and waits for the
 * content to fade in, while tests that look just at the layout or at button visibility create the
 * scene without running it. Settings, the remote switch and the records are written before the
 * scene is made when the test is about what it shows at the start. Outgoing Java calls are
 * recorded across a whole test, so they are cleared before a step whose events are compared as a
 * full list.
 */
#include "app/HomeScene.h"

#include "app/MoreGameDialog.h"
#include "app/SettingDialog.h"
#include "app/YesNoConfirmDialog.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/documents/TransitionCustom.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "game/classic/GameScene.h"
#include "game/classic/StateManager.h"
#include "host/java/DesktopFenwa.h"
#include "meta/DailyTaskDialog.h"
#include "meta/ShopDialog.h"
#include "meta/TurntableDialog.h"
#include "online/FacebookLikeDialog.h"
#include "online/LeaderboardDialog.h"
#include "services/AdManager.h"
#include "tests/app/AppTestFixture.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

class HomeSceneTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useAppSettings(R"({"base_url": "", "instagram_url": "https://social.tarnesk.example/ig"})");
        loadSharedSheets();
        ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile("res/artword_en.plist"));
        // The task button depends on this remote switch; it is on here so that tests can tap the
        // button, and the test of the hidden button turns it off before entering.
        host::DesktopFenwa::shared()->remoteConfig().set("daily_task_open", 1);
    }
    /// A home scene entered as the running scene, its content faded in.
    HomeScene* enterHome(float settle = 0.6f) {
        // The default wait of 0.6 s is past the fade-in, during which the back key is still
        // ignored; a caller passes 0 to look at that early period.
        HomeScene* home = zorvan::replaceSceneWithoutAnim<HomeScene>();
        EXPECT_NE(home, nullptr);
        step(0.0f);
        EXPECT_EQ(director()->getRunningScene(), home);
        advance(settle);
        return home;
    }
    static zorvan::FlatButton* button(engine::Node* home, const char* id) {
        return zorvan::findChildById<zorvan::FlatButton>(home, id);
    }

public:
    /// The dialogs of type T on the running scene at z 500.
    template <class T>
    int dialogsOf() {
        // Counts direct children of the running scene alone. It is public because the lambdas in
        // the button table call it through a HomeSceneTest reference, which C++ refuses for a
        // protected member when the caller is a derived test class.
        int count = 0;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (dynamic_cast<T*>(child) && child->getLocalZOrder() == 500)
                ++count;
        return count;
    }
};

TEST_F(HomeSceneTest, TheWheelButtonAllowsThreeSpinsInTwelveHours) {
    const auto now = static_cast<int>(kStartWallTime);
    // An empty lastSpinAgo leaves the time of the last spin unset, as for a player who has never
    // spun.
    struct Row {
        int spins;
        std::optional<int> lastSpinAgo;
        bool visible;
        int counterAfter;
    };
    // Twelve hours are 43200 s and the limit is strict: with three spins, a last spin 43200 s ago
    // still hides the button, while 43201 s ago resets the counter to 0 and shows it. The reset
    // does not need a full counter: two spins 13 hours old also go back to 0, but two spins an
    // hour old stay at 2.
    const Row rows[] = {
        {0, std::nullopt, true, 0}, {2, 3600, true, 2},   {2, 13 * 3600, true, 0},
        {3, 600, false, 3},         {3, 43200, false, 3}, {3, 43201, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.spins << " spins, " << row.lastSpinAgo.value_or(-1) << " s ago");
        Settings::set(Settings::kShowTurntableDialogTimes, row.spins);
        if (row.lastSpinAgo)
            Settings::set(Settings::kLastShowTurntableDialog, now - *row.lastSpinAgo);
        // Creating the scene is enough here: the counter is checked and reset before the scene is
        // ever run.
        HomeScene* home = zorvan::create<HomeScene>();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(button(home, "btn_turntable")->isVisible(), row.visible);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Settings::getInt(Settings::kShowTurntableDialogTimes, -1), row.counterAfter);
        // Each row starts from empty settings, so a spin time from the row before cannot decide
        // the next one.
        Settings::clearAllData();
    }
}

TEST_F(HomeSceneTest, TheWheelDialogsHookHidesTheButtonOnceItsSpinsReachThree) {
    HomeScene* home = enterHome();
    // Written after entering, so the scene was built with no spins stored and its button is there
    // to be tapped.
    Settings::set(Settings::kShowTurntableDialogTimes, 2);
    Settings::set(Settings::kLastShowTurntableDialog, static_cast<int>(kStartWallTime));
    tap(home, "btn_turntable");
    ASSERT_EQ(dialogsOf<TurntableDialog>(), 1);
    // The wheel writes its two preferences after each spin.
    Settings::set(Settings::kShowTurntableDialogTimes, 3);
    // The stored count alone changes nothing on screen; the button is looked at again when the
    // dialog closes.
    EXPECT_TRUE(button(home, "btn_turntable")->isVisible());
    for (engine::Node* child : home->getChildren())
        if (auto* wheel = dynamic_cast<TurntableDialog*>(child))
            wheel->dismiss();
    // Gives the dialog time to close and leave the scene before the button is checked.
    advance(1.0f);
    EXPECT_EQ(dialogsOf<TurntableDialog>(), 0);
    EXPECT_FALSE(button(home, "btn_turntable")->isVisible());
}

TEST_F(HomeSceneTest, TallScreensMoveTheTitleAndTheLabelsFurther) {
    struct Row {
        float height;
        float titleUp;
        float labelsUp;
    };
    // The step lies just above 1500: at exactly 1500 the title moves 80 and the labels stay, at
    // 1501 they move 160 and 60.
    for (const Row& row : {Row{1500.0f, 80.0f, 0.0f}, Row{1501.0f, 160.0f, 60.0f}}) {
        SCOPED_TRACE(row.height);
        // Set before both the scene and the plain layout are built, so both are laid out for the
        // same height and differ by the scene's own shift alone.
        director()->setHeadlessVisibleSize({750.0f, row.height});
        HomeScene* home = zorvan::create<HomeScene>();
        ASSERT_NE(home, nullptr);
        // Where the layout puts them before the scene moves them.
        engine::Node* plain = zorvan::makeNodeWithXml(nullptr, HomeScene::kLayout, nlohmann::json::object());
        ASSERT_NE(plain, nullptr);
        for (const char* id : {"spine_title", "label_month", "label_score"}) {
            const float up = std::string(id) == "spine_title" ? row.titleUp : row.labelsUp;
            // Comparing with the plain layout keeps the test free of fixed coordinates, so the
            // layout file can change without breaking it.
            EXPECT_FLOAT_EQ(zorvan::findChildById(home, id)->getPositionY(),
                            zorvan::findChildById(plain, id)->getPositionY() + up)
                << id;
        }
    }
}

TEST_F(HomeSceneTest, WithTheTasksSwitchedOffTheTaskButtonIsHiddenAndCannotBeTapped) {
    host::DesktopFenwa::shared()->remoteConfig().set("daily_task_open", 0);
    HomeScene* home = enterHome();
    zorvan::FlatButton* tasks = button(home, "btn_task");
    ASSERT_NE(tasks, nullptr);
    EXPECT_FALSE(tasks->isVisible());
    // Tapping the button node itself aims at the place where it would be, which shows that hidden
    // also means dead to touches; neither a dialog nor an event may follow.
    tap(tasks);
    advance(0.5f);
    EXPECT_EQ(dialogsOf<DailyTaskDialog>(), 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(HomeSceneTest, EachButtonLeadsToItsDialogItsLinkOrTheGame) {
    // A null dialogs function means that the button opens no dialog to count. Events and links are
    // compared as whole lists, so an empty list states that nothing was sent or opened.
    struct Row {
        const char* id;
        std::function<int(HomeSceneTest&)> dialogs;
        std::vector<std::string> events;
        std::vector<std::string> links;
    };
    const Row rows[] = {
        {"btn_fb", [](HomeSceneTest& t) { return t.dialogsOf<FacebookLikeDialog>(); }, {}, {}},
        {"btn_ins", nullptr, {"Home_ins_click"}, {"https://social.tarnesk.example/ig"}},
        {"btn_settings", [](HomeSceneTest& t) { return t.dialogsOf<SettingDialog>(); }, {}, {}},
        {"btn_more_game", [](HomeSceneTest& t) { return t.dialogsOf<MoreGameDialog>(); }, {"More_game_show"}, {}},
        {"btn_shop", [](HomeSceneTest& t) { return t.dialogsOf<ShopDialog>(); }, {"Shop_show"}, {}},
        {"btn_rank", [](HomeSceneTest& t) { return t.dialogsOf<LeaderboardDialog>(); }, {}, {}},
        {"btn_turntable", [](HomeSceneTest& t) { return t.dialogsOf<TurntableDialog>(); }, {"Lucky_spin_show"}, {}},
        {"btn_task", [](HomeSceneTest& t) { return t.dialogsOf<DailyTaskDialog>(); }, {"Daily_task_enter_click"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // A new home scene for each row leaves the dialog of the previous row behind with its old
        // scene.
        HomeScene* home = enterHome();
        // Cleared after entering, so events sent on the way in do not count for the button.
        java.clear();
        tap(home, row.id);
        advance(0.3f);
        if (row.dialogs) {
            EXPECT_EQ(row.dialogs(*this), 1);
        }
        EXPECT_EQ(events(), row.events);
        EXPECT_EQ(openedLinks(), row.links);
    }
    // Finds the first recorded event call that has exactly two arguments and returns the second,
    // its parameters; an empty string means there was none.
    const auto taskEvent = [this] {
        for (const auto& call : java.callsOf("onFirebaseEvent"))
            if (call.args.size() == 2)
                return call.args[1];
        return std::string();
    };
    HomeScene* home = enterHome();
    java.clear();
    tap(home, "btn_task");
    // The outer quotes are part of the expected text: the recorder keeps a string argument in
    // quotes and leaves the inner ones unescaped.
    EXPECT_EQ(taskEvent(), R"("{"state":"home"}")");

    home = enterHome();
    tap(home, "btn_play");
    step();
    // While the change runs, the running scene is the transition, so the game has to be looked up
    // as its incoming scene.
    auto* change = dynamic_cast<zorvan::TransitionCustom*>(director()->getRunningScene());
    ASSERT_NE(change, nullptr);
    EXPECT_NE(dynamic_cast<GameScene*>(change->getInScene()), nullptr);
    advance(3.0f);
}

TEST_F(HomeSceneTest, TheBackKeyAsksBeforeEndingOnceTheContentHasFadedIn) {
    // No settling time, so the key can be tried during the fade: at 0.4 s it is ignored, and at
    // 0.6 s it is enabled.
    HomeScene* home = enterHome(0.0f);
    advance(0.4f);
    pressAndRelease(engine::KeyCode::Back);
    step();
    EXPECT_EQ(dialogsOf<YesNoConfirmDialog>(), 0) << "0.4 s: too early";
    advance(0.2f);
    EXPECT_TRUE(home->isBackKeyEnabled());
    // Press and release are sent apart to show that the question opens on the release.
    director()->getEventDispatcher()->injectKeyPressed(engine::KeyCode::Back);
    step();
    EXPECT_EQ(dialogsOf<YesNoConfirmDialog>(), 0) << "a press alone does nothing";
    director()->getEventDispatcher()->injectKeyReleased(engine::KeyCode::Back);
    step();
    EXPECT_EQ(events(), std::vector<std::string>{"Exit_game_show"});
    ASSERT_EQ(dialogsOf<YesNoConfirmDialog>(), 1);
    // Looks the dialog up afresh at each use, because every round of the test opens a new one. The
    // cast on the last return gives both returns the same type, which the lambda's deduced return
    // type requires.
    auto question = [this] {
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* dialog = dynamic_cast<YesNoConfirmDialog*>(child))
                return dialog;
        return static_cast<YesNoConfirmDialog*>(nullptr);
    };
    EXPECT_EQ(question()->getQuestion(), "Exit Game?");

    advance(0.5f);
    tap(question(), "btn_cancel");
    advance(1.0f);
    // Cancel leaves the same home scene running and no request to end, so the key can be tried
    // again from there.
    EXPECT_EQ(dialogsOf<YesNoConfirmDialog>(), 0);
    EXPECT_EQ(director()->getRunningScene(), home);
    EXPECT_FALSE(director()->isEndRequested());

    pressAndRelease(engine::KeyCode::Back);
    step();
    ASSERT_EQ(dialogsOf<YesNoConfirmDialog>(), 1);
    advance(0.5f);
    pressAndRelease(engine::KeyCode::Back);  // closes the question without an answer
    advance(1.0f);
    EXPECT_EQ(dialogsOf<YesNoConfirmDialog>(), 0);
    EXPECT_FALSE(director()->isEndRequested());

    // The earlier rounds sent Exit_game_show too; clearing lets the last round be compared as a
    // complete list.
    java.clear();
    pressAndRelease(engine::KeyCode::Backspace);  // key 7 acts like key 6
    step();
    ASSERT_EQ(dialogsOf<YesNoConfirmDialog>(), 1);
    advance(0.5f);
    tap(question(), "btn_yes");
    // Show comes first and confirm second; the end is requested by the yes button alone among the
    // three ways out tried here.
    EXPECT_EQ(events(), (std::vector<std::string>{"Exit_game_show", "Exit_game_confirm"}));
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(HomeSceneTest, LeavingThroughPlayReleasesTheHomeArtWhileTheHomeStillDrawsThroughTheTransition) {
    HomeScene* home = enterHome();
    engine::TextureCache* textures = engine::TextureCache::shared();
    // Proves that the home sheet was loaded in the first place; otherwise the checks for its
    // absence would pass without anything being released.
    ASSERT_TRUE(engine::SpriteFrameCache::shared()->hasSpriteFrame("home/btn_play.png") ||
                engine::SpriteFrameCache::shared()->hasSpriteFrame("home/btn_fb.png"));
    ASSERT_NE(zorvan::findChildById(home, "particle_shine"), nullptr);
    tap(home, "btn_play");
    // Checked straight after the tap with no frame in between: the release belongs to the click
    // itself, not to the end of the transition.
    EXPECT_FALSE(engine::SpriteFrameCache::shared()->hasSpriteFrame("home/btn_fb.png"));
    // A null result means that the cache has let go of the texture; nodes still on screen keep it
    // alive through their own references.
    for (const char* texture : {"res/home.png", "spine/brinmoor_center.png", "spine/home/plant_bottom.png"})
        EXPECT_EQ(textures->getTextureForKey(texture), nullptr) << texture;
    // The particle effects are taken out of the scene as well, while the rest of the home keeps
    // drawing.
    for (const char* effect : {"particle_shine", "particle_leaf", "particle_bottom"})
        EXPECT_EQ(zorvan::findChildById(home, effect), nullptr) << effect;
    stepFrames(30);  // the outgoing home draws from the textures it still holds
    advance(3.0f);
    EXPECT_NE(dynamic_cast<GameScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(HomeSceneTest, TheLabelsShowTheBestOfTheMonthAndOfAllTimeAndTheBannerIsHidden) {
    // The two records differ, so labels that swapped their values would be caught; both are stored
    // before the scene is made.
    StateManager::shared()->updateDateRecords(1200);
    StateManager::shared()->setBestOfAllTime(3400);
    AdManager::shared()->showBanner();
    HomeScene* home = enterHome();
    EXPECT_EQ(zorvan::findChildById<engine::Label>(home, "label_month")->getString(), "1200");
    EXPECT_EQ(zorvan::findChildById<engine::Label>(home, "label_score")->getString(), "3400");
    EXPECT_FALSE(AdManager::shared()->isBannerShowing());
}

}  // namespace
