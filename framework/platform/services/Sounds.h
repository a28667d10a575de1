#pragma once

#include <cstdint>

/// The game's short effects and its two looping background tracks, over the engine's audio engine.
/// Effects obey the preference "sound", the music obeys "music" (both on by default). Main thread only.
class Sounds {
public:
    /// The index into the effect table; each screen plays its effects by this number.
    enum EffectType : std::int32_t {
        kBtnClick = 0,
        kCollectCoins = 1,
        kCoinShow = 2,
        kSpecialBlock = 3,
        kContinue = 4,
        kDone = 5,
        kGameNew1 = 6,
        kGameNew2 = 7,
        kGameNew3 = 8,
        kDropBlock = 9,
        kFillRow = 10,
        kFill = 11,
        kNewRecord = 12,
        kRevival = 13,
        kEnterGame = 14,
        kGenerateShape = 15,
        kLevelUp = 16,
        kLevelUp2 = 17,
        kCombo = 18,
        kStreak1 = 19,  // kStreak1 + n - 1 for a streak of n, up to 8
        kStreak8 = 26,
        kDropRotate = 27,
        kDropFill = 28,
        kDropBrickClear = 29,
        kGiftBoxOpen = 30,
        kCasinoWheel = 31,
        kCasinoWin = 32,
        kBoxJump = 33,
        kToolShow = 34,
        kToolGet = 35,
        kSpinShow = 36,
        kSpinCoinCollect = 37,
        kRewardGet = 38,
    };

    static constexpr int kEffectCount = 39;
    static constexpr const char* kClassicTrack = "sfx/bg_game.mp3";
    static constexpr const char* kFallingBlockTrack = "sfx/drop_bg.mp3";

    Sounds() = delete;

    /// The asset path of an effect, or nullptr for a type outside the table.
    static const char* effectPath(EffectType type);

    /// Asks the audio engine to preload the 39 effects in table order; called once at launch. From the first
    /// call of any of these functions on, switching the music (Settings::setMusicOn) starts or stops it.
    static void preloadEffects();
    /// With "sound" on, plays the effect at volume 1 and remembers its audio id; with it off, nothing.
    static void playEffect(EffectType type, bool loop = false);
    /// Stops the effect's latest play and forgets it; nothing when it was never played.
    static void stopEffect(EffectType type);

    /// true: the falling-block track, false: the classic one. With "music" off nothing changes; the
    /// track that is already playing is never restarted.
    static void playBackgroundMusic(bool fallingBlock);
    /// Stops the playing track, if any.
    static void stopBackgroundMusic();
    /// Pause and resume every sound of the engine.
    static void pauseMusic();
    static void resumeMusic();

    /// Called by the application when it goes to the background / returns: all audio pauses / resumes.
    static void onEnterBackground();
    static void onEnterForeground();

    /// Which track is current (true: falling-block) and whether it plays.
    [[nodiscard]] static bool isFallingBlockTrackCurrent();
    [[nodiscard]] static bool isMusicPlaying();
    /// The audio id recorded for the effect's latest play, or -1 when none is recorded.
    [[nodiscard]] static int effectAudioId(EffectType type);
};
