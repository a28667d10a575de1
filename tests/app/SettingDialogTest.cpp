/*
 * Exercises the settings dialog through taps on its switches and its account row, and takes a
 * picture of it over the home scene. The tests set preferences or the account first and then open
 * a new dialog, because they check what it shows on opening. After a tap they read the stored
 * preference, the look of the button, and the sounds, vibrations, events or dialogs that followed.
 */
#include "app/SettingDialog.h"

#include "app/HomeScene.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/platform/storage/Settings.h"
#include "online/AccountStore.h"
#include "online/SignInDialog.h"
#include "online/SignOutDialog.h"
#include "tests/app/AppTestFixture.h"

#include <nlohmann/json.hpp>

namespace {

class SettingDialogTest : public app_test::AppDialogTest {
protected:
    SettingDialog* open() {
        SettingDialog* dialog = zorvan::show<SettingDialog>();
        advance(0.6f);
        return dialog;
    }
    // Puts the account in place through its MessagePack file. loadData() must come after the
    // write, since it is what brings the account into the running store.
    void bindAccount() {
        const auto bytes = nlohmann::json::to_msgpack({{"id", 7}, {"token", "tok-7"}, {"name", "Ann"}, {"type", 1}});
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(
            engine::Data(bytes.data(), bytes.size()), (writableDir() / AccountStore::kAccountFile).string()));
        AccountStore::shared()->loadData();
    }
    static std::string text(zorvan::DialogBase* dialog, const char* id) {
        auto* label = zorvan::findChildById<engine::Label>(dialog->getContent(), id);
        // A missing label gives an empty text, so the comparison fails instead of the test
        // crashing.
        return label ? label->getString() : "";
    }
};

TEST_F(SettingDialogTest, EachSwitchFlipsItsPreferenceAndLooksSelectedWhileOff) {
    struct Case {
        const char* id;
        const char* key;
        bool before;
        // The click is heard according to the sound setting before the tap: turning sound off
        // still clicks once, turning it on is silent. The other rows click both ways because sound
        // is on during them.
        int clicks;  // click sounds heard
    };
    const Case cases[] = {
        {"btn_music", Settings::kMusicOn, true, 1},     {"btn_music", Settings::kMusicOn, false, 1},
        {"btn_sound", Settings::kSoundOn, true, 1},     {"btn_sound", Settings::kSoundOn, false, 0},
        {"btn_vibrate", Settings::kVibrateOn, true, 1}, {"btn_vibrate", Settings::kVibrateOn, false, 1},
    };
    // Opened before this test stores a preference, so it shows that all three switches count as on
    // by default.
    SettingDialog* fresh = open();
    for (const char* id : {"btn_music", "btn_sound", "btn_vibrate"}) EXPECT_FALSE(button(fresh, id)->isSelected());
    fresh->removeFromParent();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.before);
        // Sound goes on first and the case's own value second; the other way round, the btn_sound
        // case that starts from off would be overwritten.
        Settings::set(Settings::kSoundOn, true);
        Settings::set(c.key, c.before);
        SettingDialog* dialog = open();
        EXPECT_EQ(button(dialog, c.id)->isSelected(), !c.before);
        // Cleared after opening, so that only sounds from the tap are counted.
        engine::AudioEngine::recording()->clear();
        const int vibrations = host::DesktopFenwa::shared()->getVibrationCount();
        tap(button(dialog, c.id));
        EXPECT_EQ(Settings::getBool(c.key, true), !c.before);
        EXPECT_EQ(button(dialog, c.id)->isSelected(), c.before);
        EXPECT_EQ(plays(Sounds::kBtnClick), c.clicks);
        // Only switching vibration on vibrates, once, so the player feels the new setting.
        // Switching it off, or tapping another row, adds nothing to the count.
        const bool vibratedNow = std::string(c.id) == "btn_vibrate" && !c.before;
        EXPECT_EQ(host::DesktopFenwa::shared()->getVibrationCount(), vibrations + (vibratedNow ? 1 : 0));
        dialog->removeFromParent();
    }
}

// Sound goes from on to off and back to on, while the second quick tap on music is ignored and
// leaves it off.
TEST_F(SettingDialogTest, TwoQuickTapsFlipTheSoundTwiceAndTheMusicOnce) {
    SettingDialog* dialog = open();
    tap(button(dialog, "btn_sound"));
    tap(button(dialog, "btn_sound"));
    // The fallback is the opposite of the expected value, so a key that was never stored cannot
    // pass.
    EXPECT_TRUE(Settings::getBool(Settings::kSoundOn, false));
    tap(button(dialog, "btn_music"));
    tap(button(dialog, "btn_music"));
    EXPECT_FALSE(Settings::isMusicOn(true));
}

TEST_F(SettingDialogTest, TheSignRowShowsTheAccountAndClosesTheDialogBeforeItsDialogOpens) {
    // The guest round must come first, since bindAccount() adds an account that nothing here
    // removes.
    for (bool guest : {true, false}) {
        SCOPED_TRACE(guest);
        if (!guest)
            bindAccount();
        // Held by reference because the tap closes the dialog and isDismissed() is read
        // afterwards.
        engine::RefPtr<SettingDialog> dialog(open());
        EXPECT_EQ(text(dialog.get(), "label_sign_1"), guest ? "Sign in" : "Signed in");
        EXPECT_EQ(text(dialog.get(), "label_sign_2"), guest ? "Save your records" : "Your records are saved");
        auto* icon = zorvan::findChildById<engine::Sprite>(dialog->getContent(), "icon_sign");
        ASSERT_NE(icon, nullptr);
        const engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->getSpriteFrameByName(
            guest ? "menu/img_enter.png" : "menu/icon_sign_out.png");
        ASSERT_NE(frame, nullptr);
        // The place of the picture in its sheet tells which icon is shown.
        EXPECT_EQ(icon->getSpriteFrame()->getRect(), frame->getRect());
        tap(button(dialog.get(), "btn_sign"));
        EXPECT_TRUE(dialog->isDismissed());
        EXPECT_EQ(dialogsOf<SignInDialog>().size(), guest ? 1u : 0u);
        EXPECT_EQ(dialogsOf<SignOutDialog>().size(), guest ? 0u : 1u);
        // The row sends the sign-in event in both states; with an account the sign-out event comes
        // on top.
        EXPECT_EQ(events("Setting_sign_in_click"), 1);
        EXPECT_EQ(events("Setting_sign_out_click"), guest ? 0 : 1);
        for (auto* d : dialogsOf<zorvan::DialogBase>()) d->removeFromParent();
    }
}

TEST_F(SettingDialogTest, TheSettingsOverTheHomeSceneAsThePlayerSeesThem) {
    // With sound off, the picture shows one switch in its selected look beside two that are not.
    Settings::set(Settings::kSoundOn, false);
    auto* home = zorvan::create<HomeScene>();
    ASSERT_NE(home, nullptr);
    director()->replaceScene(home);
    // Lets the home scene become the running one before the dialog opens over it.
    step();
    ASSERT_NE(open(), nullptr);
    shot("setting_dialog.png");
}

}  // namespace
