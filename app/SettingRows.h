#pragma once

#include <functional>

namespace engine {
class Node;
}
namespace zorvan {
class DialogBase;
}

// What the in-game menu and the settings dialog share: the three switches, the sign row and the rows that
// open another dialog over them.

/// How the music switch takes its clicks. The sound and vibration switches always take the widget's plain
/// click listener and play the click themselves, so a click is never heard twice.
enum class MusicSwitchClicks {
    kPlain,    // no click sound, no repeat guard (the in-game menu)
    kGuarded,  // the button's callback: its click sound and 0.5 s guard (the settings dialog)
};

/// The button `id` of the content takes its clicks through its callback (click sound, 0.5 s guard); nothing
/// when the layout has no such button.
void onButtonClick(engine::Node* content, const char* id, const std::function<void()>& action);
/// Wires "btn_music", "btn_sound" and "btn_vibrate" of the content. A switch looks selected while its option
/// is off.
void wireSwitches(engine::Node* content, MusicSwitchClicks musicClicks);
/// Fills "label_sign_1", "label_sign_2" and "icon_sign" from the account as it is now.
void fillSignRow(engine::Node* content);
/// After the opener closed: the sign-in dialog for a guest, the sign-out dialog otherwise, with their events.
void openSignDialog(const char* signInEvent, const char* signOutEvent);

/// Hides the opener and opens the how-to-play dialog; the opener comes back whatever it reports, or at once
/// when it cannot be made. Sends "Setting_how_to_play_click" (the menu and the settings dialog send the same).
void openHowToPlayOver(zorvan::DialogBase* opener);
/// Hides the opener and opens the language list: the opener comes back, except that `closeOnChange` closes it
/// after another language was chosen (the rebuilt scene drops it anyway).
void openLanguagesOver(zorvan::DialogBase* opener, bool closeOnChange);
/// Hides the opener and puts the feedback form on the target scene at z 500; the opener comes back when the
/// form reports, or at once when the form cannot be made.
void openFeedbackOver(zorvan::DialogBase* opener);
/// Opens the delete-data warning over the opener; a confirmation deletes the account (`hideBanner`: the
/// in-game menu's form).
void openDeleteData(bool hideBanner);
