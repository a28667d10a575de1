#pragma once

#include <functional>
#include <string>

/// The typed front to the engine's key-value store for the player's switches, first-use marks,
/// counters and time stamps. Every write is flushed at once, so a value survives a kill right after
/// it was set. Callers give their own defaults; a text never written reads as empty. Main thread only.
class Settings {
public:
    Settings() = delete;

    static const char* const kMusicOn;
    static const char* const kSoundOn;
    static const char* const kVibrateOn;
    static const char* const kFirstLaunchTime;
    static const char* const kFirstInstallVersion;
    static const char* const kAccumulateTime;
    static const char* const kActiveDayCount;
    static const char* const kLoginDays;  // the same key as kActiveDayCount
    static const char* const kStreakLoginDays;
    static const char* const kMaxStreakLoginDays;
    static const char* const kFirstUse;
    static const char* const kFirstTangram;
    static const char* const kFirstShowNewModelDialog;
    static const char* const kFirstEditProfile;
    static const char* const kFirstReward;
    static const char* const kFirstFill;
    static const char* const kFirstGroup10;
    static const char* const kFirstGroup11;
    static const char* const kFirstGroup12;
    static const char* const kFirstGiftAd;
    static const char* const kFirstClear;
    static const char* const kFirst100Score;
    static const char* const kLastLaunchTime;
    static const char* const kLastUploadRecordsSuccess;
    static const char* const kWatchAdsCount;
    static const char* const kFinishCount;
    static const char* const kLevelUpCount;
    static const char* const kRateUsClicked;
    static const char* const kRateUsShownCount;
    static const char* const kRateUsScore;
    static const char* const kCurLevel;
    static const char* const kCurLevelScore;
    static const char* const kAcceptPrivacy;
    static const char* const kGdprStatus;
    static const char* const kGdprShowCount;
    static const char* const kUsedRotateCount;
    static const char* const kUsedCoinCount;
    static const char* const kDropFinish;
    static const char* const kDropSkin;
    static const char* const kDropDayUnlocked;
    static const char* const kDropNightUnlocked;
    static const char* const kLastShowAttTrackDialog;
    static const char* const kShowAttTrackDialogTimes;
    static const char* const kLoginGuideShownCount;
    static const char* const kLastAttTrackingDenied;
    static const char* const kDailyATTTrackingState;
    static const char* const kDailySignInState;
    static const char* const kFollowUsFbState;
    static const char* const kFollowUsFbCount;
    static const char* const kLastShowTurntableDialog;
    static const char* const kShowTurntableDialogTimes;
    /// The id of the update prompt the player chose to skip (int, -1 when never set).
    static const char* const kSkipUpdate;

    /// The stored boolean, or `defaultValue` when the key was never written.
    static bool getBool(const char* key, bool defaultValue);
    /// The stored signed 32-bit integer, or `defaultValue`.
    static int getInt(const char* key, int defaultValue);
    /// The stored text, or an empty text.
    static std::string getString(const char* key);

    /// Each stores the value and flushes the store before returning.
    static void set(const char* key, bool value);
    static void set(const char* key, int value);
    static void set(const char* key, const std::string& value);
    /// A text literal is stored as that text; without this overload it would convert to bool and store true.
    static void set(const char* key, const char* value);

    /// Told the new value each time the music is switched through setMusicOn.
    using MusicListener = std::function<void(bool on)>;

    /// "music", with the given default (every caller passes true).
    static bool isMusicOn(bool defaultValue);
    /// Stores "music", then tells the music listeners in the order they were added: Sounds, listening
    /// from its first use, starts the classic background track when on or stops the music when off.
    static void setMusicOn(bool on);
    /// Adds a music listener; the returned id removes it. A listener added or removed while the
    /// listeners are told takes effect from the next switch. A reset drops every listener.
    static int addMusicListener(MusicListener listener);
    static void removeMusicListener(int id);
    /// Erases every key of the store, so every reader sees its default again.
    static void clearAllData();
};
