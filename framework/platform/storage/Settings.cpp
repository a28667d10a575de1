/*
 * Reads and writes the player's settings in the engine's key-value store and tells listeners when
 * the music switch is set. The typed getters and setters pass through store() and keyText(), and
 * the setters flush right after writing. The switch itself goes through the same set() as other
 * values; the listeners live apart from it, in memory, in one MusicListeners singleton. Listeners
 * therefore have to be added again in each run of the program, while the stored values remain.
 */
#include "framework/platform/storage/Settings.h"

#include "engine/base/Singleton.h"
#include "engine/platform/KeyValueStore.h"

#include <utility>
#include <vector>

// These texts are the names under which values lie in the store. Changing one makes values saved
// earlier under the old text unreachable, and readers fall back to their defaults.
const char* const Settings::kMusicOn = "music";
const char* const Settings::kSoundOn = "sound";
const char* const Settings::kVibrateOn = "vibrate";
const char* const Settings::kFirstLaunchTime = "firstLT";
const char* const Settings::kFirstInstallVersion = "first_install_version";
const char* const Settings::kAccumulateTime = "acTime";
const char* const Settings::kActiveDayCount = "active_day";
// Writing through this name overwrites what kActiveDayCount reads, and the other way round.
const char* const Settings::kLoginDays = "active_day";
const char* const Settings::kStreakLoginDays = "streakLoginDays";
const char* const Settings::kMaxStreakLoginDays = "maxStreakLoginDays";
const char* const Settings::kFirstUse = "first";
const char* const Settings::kFirstTangram = "first_tangram";
const char* const Settings::kFirstShowNewModelDialog = "kFirstShowNewModelDialog";
const char* const Settings::kFirstEditProfile = "first_edit_profile";
const char* const Settings::kFirstReward = "first_reward";
const char* const Settings::kFirstFill = "first_fill";
const char* const Settings::kFirstGroup10 = "first_group_10";
const char* const Settings::kFirstGroup11 = "first_group_11";
const char* const Settings::kFirstGroup12 = "first_group_12";
const char* const Settings::kFirstGiftAd = "first_gift_ad";
const char* const Settings::kFirstClear = "first_clear";
const char* const Settings::kFirst100Score = "first_100_score";
const char* const Settings::kLastLaunchTime = "lastLaunch";
const char* const Settings::kLastUploadRecordsSuccess = "last_upload_records_success";
const char* const Settings::kWatchAdsCount = "watch_ads_count";
const char* const Settings::kFinishCount = "finish_count";
const char* const Settings::kLevelUpCount = "level_up_count";
const char* const Settings::kRateUsClicked = "rate_us_clicked";
const char* const Settings::kRateUsShownCount = "rate_us_count";
const char* const Settings::kRateUsScore = "rate_us_score";
const char* const Settings::kCurLevel = "cur_level_v105";
const char* const Settings::kCurLevelScore = "cur_level_score_v105";
const char* const Settings::kAcceptPrivacy = "terms_confirm";
const char* const Settings::kGdprStatus = "gdprStatus";
const char* const Settings::kGdprShowCount = "gdprShowCount";
const char* const Settings::kUsedRotateCount = "used_rotate_count";
const char* const Settings::kUsedCoinCount = "used_coin_count";
const char* const Settings::kDropFinish = "drop_finish";
const char* const Settings::kDropSkin = "drop_skin";
const char* const Settings::kDropDayUnlocked = "drop_day_unlocked";
const char* const Settings::kDropNightUnlocked = "drop_night_unlocked";
const char* const Settings::kLastShowAttTrackDialog = "last_show_att_track";
const char* const Settings::kShowAttTrackDialogTimes = "show_att_track_times";
const char* const Settings::kLoginGuideShownCount = "login_guide_count";
const char* const Settings::kLastAttTrackingDenied = "last_att_tracking_denied";
const char* const Settings::kDailyATTTrackingState = "daily_att_tracking_State";
const char* const Settings::kDailySignInState = "daily_sign_in_State";
const char* const Settings::kFollowUsFbState = "followus_fb_state";
const char* const Settings::kFollowUsFbCount = "followus_fb_count";
const char* const Settings::kLastShowTurntableDialog = "last_show_turntable_track";
const char* const Settings::kShowTurntableDialogTimes = "show_turntable_track_times";
const char* const Settings::kSkipUpdate = "skip_update";

namespace {

engine::KeyValueStore* store() {
    return engine::KeyValueStore::shared();
}

// A null key becomes the empty key, because building a std::string from a null pointer is
// undefined behaviour.
std::string keyText(const char* key) {
    return key ? std::string(key) : std::string();
}

// Ids start at 1, which leaves 0 free as the answer of addMusicListener for a listener it did not
// add.
struct MusicListeners {
    int nextId = 1;
    std::vector<std::pair<int, Settings::MusicListener>> entries;
};

}  // namespace

bool Settings::getBool(const char* key, bool defaultValue) {
    return store()->getBool(keyText(key), defaultValue);
}

int Settings::getInt(const char* key, int defaultValue) {
    return store()->getInt(keyText(key), defaultValue);
}

std::string Settings::getString(const char* key) {
    return store()->getString(keyText(key), "");
}

void Settings::set(const char* key, bool value) {
    store()->setBool(keyText(key), value);
    store()->flush();
}

void Settings::set(const char* key, int value) {
    store()->setInt(keyText(key), value);
    store()->flush();
}

void Settings::set(const char* key, const std::string& value) {
    store()->setString(keyText(key), value);
    store()->flush();
}

// Null is stored as an empty text. The explicit std::string picks the text overload; passing the
// pointer on as it is would call this same function again without end.
void Settings::set(const char* key, const char* value) {
    set(key, value ? std::string(value) : std::string());
}

bool Settings::isMusicOn(bool defaultValue) {
    return getBool(kMusicOn, defaultValue);
}

// The value is stored before anyone is told, so a listener that calls isMusicOn() already reads
// the new state. Listeners are told even when the value equals the old one.
void Settings::setMusicOn(bool on) {
    set(kMusicOn, on);
    // A copy, so a listener may add or remove listeners while it is told.
    const auto listeners = engine::Singleton<MusicListeners>::get()->entries;
    for (const auto& [id, listener] : listeners) listener(on);
}

int Settings::addMusicListener(MusicListener listener) {
    // An empty std::function is turned away here, since calling it in setMusicOn would throw
    // std::bad_function_call.
    if (!listener)
        return 0;
    auto* listeners = engine::Singleton<MusicListeners>::get();
    // The counter only rises, so an id is not handed out again after its listener was removed, and
    // a late second removal cannot hit a newer listener.
    const int id = listeners->nextId++;
    listeners->entries.emplace_back(id, std::move(listener));
    return id;
}

void Settings::removeMusicListener(int id) {
    auto& entries = engine::Singleton<MusicListeners>::get()->entries;
    // An id that matches no entry, such as 0, removes nothing.
    std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
}

// Music listeners stay registered and are not told, even though the music switch falls back to its
// default with the rest.
void Settings::clearAllData() {
    store()->eraseAll();
}
