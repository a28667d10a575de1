/*
 * Wires and fills the rows that two different layouts share, finding each widget by its id and
 * skipping those a layout lacks. Rows that open a child over their opener follow one pattern: hide
 * the opener, make the child, then either show the opener at once on failure or leave that to the
 * child's callback. The callback retains the opener, since it runs long after the function
 * returned. The sign and delete rows leave hiding or closing the opener to the caller.
 */
#include "app/SettingRows.h"

#include "app/DeleteDataDialog.h"
#include "app/DialogHiding.h"
#include "app/LanguageList.h"
#include "engine/base/Ref.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/classic/HowToPlayDialog.h"
#include "online/AccountStore.h"
#include "online/FeedbackDialog.h"
#include "online/FeedbackHelper.h"
#include "online/SignInDialog.h"
#include "online/SignOutDialog.h"
#include "services/Stats.h"

namespace {

/// A preference switch that plays the click itself, then flips the preference; `after` hears the new value.
void wirePreferenceSwitch(engine::Node* content, const char* id, const char* key, void (*after)(bool on)) {
    auto* button = zorvan::findChildById<zorvan::FlatButton>(content, id);
    if (!button)
        return;
    // An option that was never stored counts as on. The first click on such a switch therefore
    // stores false and makes the button look selected; the second stores true and clears it. The
    // same default must be used in the click handler, or the look and the stored value would
    // disagree.
    button->setSelected(!Settings::getBool(key, true));
    button->addClickEventListener([button, key, after](engine::Ref*) {
        Sounds::playEffect(Sounds::kBtnClick, false);
        const bool on = !Settings::getBool(key, true);
        Settings::set(key, on);
        button->setSelected(!on);
        if (after)
            after(on);
    });
}

/// The opener back after its child reported; it stays retained until then.
std::function<void(int)> bringBack(zorvan::DialogBase* opener) {
    // The RefPtr is copied into the returned function, so the opener lives as long as the child
    // keeps that callback. A raw pointer could dangle if the scene dropped the opener meanwhile.
    engine::RefPtr<zorvan::DialogBase> keep(opener);
    return [keep](int) { showDialogAfterChild(keep.get()); };
}

}  // namespace

void onButtonClick(engine::Node* content, const char* id, const std::function<void()>& action) {
    if (auto* button = zorvan::findChildById<zorvan::FlatButton>(content, id))
        button->setCallBack(action);
}

void wireSwitches(engine::Node* content, MusicSwitchClicks musicClicks) {
    if (auto* music = zorvan::findChildById<zorvan::FlatButton>(content, "btn_music")) {
        music->setSelected(!Settings::isMusicOn(true));
        // The option is read again after the write, so the button shows what was stored. The
        // lambda holds a plain pointer to the button that owns the listener.
        const auto flip = [music] {
            Settings::setMusicOn(!Settings::isMusicOn(true));
            music->setSelected(!Settings::isMusicOn(true));
        };
        if (musicClicks == MusicSwitchClicks::kGuarded)
            music->setCallBack(flip);
        else
            music->addClickEventListener([flip](engine::Ref*) { flip(); });
    }
    wirePreferenceSwitch(content, "btn_sound", Settings::kSoundOn, nullptr);
    // Turning vibration on gives a sample of it; turning it off stays still. The hook is a plain
    // function pointer, so this lambda cannot capture anything.
    wirePreferenceSwitch(content, "btn_vibrate", Settings::kVibrateOn, [](bool on) {
        if (on)
            fenwa::vibrate();
    });
}

// Each widget is looked up on its own, so a layout without the icon still gets its texts. Call it
// again after the account changes, as nothing here listens for that.
void fillSignRow(engine::Node* content) {
    const bool guest = AccountStore::shared()->isGuest();
    if (auto* first = zorvan::findChildById<engine::Label>(content, "label_sign_1"))
        first->setString(zorvan::L_STR(guest ? "Sign in" : "Signed in"));
    if (auto* second = zorvan::findChildById<engine::Label>(content, "label_sign_2"))
        second->setString(zorvan::L_STR(guest ? "Save your records" : "Your records are saved"));
    if (auto* icon = zorvan::findChildById<engine::Sprite>(content, "icon_sign"))
        (void)icon->setSpriteFrame(guest ? "menu/img_enter.png" : "menu/icon_sign_out.png");
}

void openSignDialog(const char* signInEvent, const char* signOutEvent) {
    if (AccountStore::shared()->isGuest()) {
        Stats::onEvent(signInEvent);
        zorvan::show<SignInDialog>();
    } else {
        Stats::onEvent(signOutEvent);
        zorvan::show<SignOutDialog>();
    }
}

void openHowToPlayOver(zorvan::DialogBase* opener) {
    hideDialogForChild(opener);
    // The opener is already hidden here, so the failure branch has to undo that or the player
    // would be left without either dialog.
    if (auto* lesson = zorvan::show<HowToPlayDialog>())
        lesson->setCallback(bringBack(opener));
    else
        showDialogAfterChild(opener);
    Stats::onEvent("Setting_how_to_play_click");
}

void openLanguagesOver(zorvan::DialogBase* opener, bool closeOnChange) {
    hideDialogForChild(opener);
    auto* list = zorvan::show<LanguageList>();
    if (!list) {
        showDialogAfterChild(opener);
        return;
    }
    engine::RefPtr<zorvan::DialogBase> keep(opener);
    list->setCallback([keep, closeOnChange](int result) {
        // Closing needs both the flag and a changed language: with closeOnChange set, a list
        // closed without a change still brings the opener back.
        if (closeOnChange && result == LanguageList::kChanged)
            keep->dismiss();
        else
            showDialogAfterChild(keep.get());
    });
}

void openFeedbackOver(zorvan::DialogBase* opener) {
    hideDialogForChild(opener);
    engine::Scene* scene = zorvan::getDialogTargetScene();
    // The form takes the feedback helper as an argument and is added to the scene by hand below,
    // so the scene is checked first. A missing scene and a failed creation both leave form null
    // and share one way back.
    auto* form = scene ? zorvan::create<zorvan::FeedbackDialog>(FeedbackHelper::shared()) : nullptr;
    if (!form) {
        showDialogAfterChild(opener);
        return;
    }
    form->setCallback(bringBack(opener));
    scene->addChild(form, zorvan::DialogBase::kDialogZOrder);
}

void openDeleteData(bool hideBanner) {
    auto* dialog = zorvan::show<DeleteDataDialog>(static_cast<int>(DeleteDataDialog::kWarning));
    if (!dialog)
        return;
    dialog->setCallback([hideBanner](int result) {
        // Any result other than a confirmation leaves the account alone. The opener is not hidden
        // here, so nothing has to be brought back.
        if (result == DeleteDataDialog::kConfirmed)
            deleteAccount(hideBanner);
    });
}
