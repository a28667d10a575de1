/*
 * Plays short effects and one looping music track through the audio engine, checking the player's
 * sound and music settings before each start. A single PlayerState remembers the latest audio id
 * per effect and which track is current. Its constructor subscribes to the music switch, so the
 * first function that touches the state also connects the switch to the player. Pausing and
 * resuming act on the whole engine and leave that state unchanged.
 */
#include "framework/platform/services/Sounds.h"

#include "engine/base/Singleton.h"
#include "engine/platform/AudioEngine.h"
#include "framework/platform/storage/Settings.h"

#include <array>
#include <map>
#include <mutex>

namespace {

// Indexed by EffectType, so the order must match the enum: a streak of 3 is kStreak1 + 2 = 21, the
// entry for e_game_streak_3. An entry moved without its enum value plays the wrong sound.
constexpr std::array<const char*, Sounds::kEffectCount> kEffectPaths = {
    "sfx/e_common_btn_click.mp3",
    "sfx/e_common_collect_coins.mp3",
    "sfx/e_game_coin_show.mp3",
    "sfx/e_game_specail_block.mp3",
    "sfx/e_continue.mp3",
    "sfx/e_done.mp3",
    "sfx/e_game_new_1.mp3",
    "sfx/e_game_new_2.mp3",
    "sfx/e_game_new_3.mp3",
    "sfx/e_game_drop_block.mp3",
    "sfx/e_game_fill_row.mp3",
    "sfx/e_game_fill.mp3",
    "sfx/e_game_new_record.mp3",
    "sfx/e_game_revival.mp3",
    "sfx/e_game_enter_game.mp3",
    "sfx/e_game_generate_shape.mp3",
    "sfx/e_common_level_up.mp3",
    "sfx/e_common_level_up_2.mp3",
    "sfx/e_game_combo.mp3",
    "sfx/streak/e_game_streak_1.mp3",
    "sfx/streak/e_game_streak_2.mp3",
    "sfx/streak/e_game_streak_3.mp3",
    "sfx/streak/e_game_streak_4.mp3",
    "sfx/streak/e_game_streak_5.mp3",
    "sfx/streak/e_game_streak_6.mp3",
    "sfx/streak/e_game_streak_7.mp3",
    "sfx/streak/e_game_streak_8.mp3",
    "sfx/drop_rotate.mp3",
    "sfx/drop_fill.mp3",
    "sfx/drop_brick_clear.mp3",
    "sfx/gift_box_open.mp3",
    "sfx/casino_wheel.mp3",
    "sfx/casino_win.mp3",
    "sfx/e_game_box_jump.mp3",
    "sfx/e_game_tool_show.mp3",
    "sfx/e_game_tool_get.mp3",
    "sfx/spin_show.mp3",
    "sfx/spin_coin_collect.mp3",
    "sfx/reward_get.mp3",
};

struct PlayerState {
    // The music switch reaches the player through the setting's listeners from the player's first use on;
    // the launch's preloadEffects is that first use.
    PlayerState() {
        // Switching on asks for the classic track, whichever track played before.
        Settings::addMusicListener([](bool on) {
            if (on) {
                Sounds::playBackgroundMusic(false);
            } else {
                Sounds::stopBackgroundMusic();
            }
        });
    }

    std::map<int, int> effectIds;  // effect type -> audio id of its latest play
    // Keeps its value when the music stops, so it tells what is playing only together with
    // musicPlaying.
    bool fallingBlockTrack = false;
    bool musicPlaying = false;
    // Not reset on stop; musicPlaying decides whether it is current.
    int musicId = -1;
};

PlayerState& state() {
    return *engine::Singleton<PlayerState>::get();
}

}  // namespace

// Types from 0 to 38 give a path; a number cast from outside that range gives nullptr, which
// playEffect skips.
const char* Sounds::effectPath(EffectType type) {
    const auto index = static_cast<int>(type);
    return index >= 0 && index < kEffectCount ? kEffectPaths[static_cast<std::size_t>(index)] : nullptr;
}

void Sounds::preloadEffects() {
    (void)state();  // from here on the player follows the music switch
    for (const char* path : kEffectPaths) engine::AudioEngine::preload(path, {});
}

void Sounds::playEffect(EffectType type, bool loop) {
    if (!Settings::getBool(Settings::kSoundOn, true))
        return;
    const char* path = effectPath(type);
    if (!path)
        return;
    // A second play of the same type overwrites the id, so stopEffect reaches only the newest one.
    state().effectIds[type] = engine::AudioEngine::play2d(path, loop, 1.0f);
}

void Sounds::stopEffect(EffectType type) {
    auto& ids = state().effectIds;
    auto found = ids.find(type);
    if (found == ids.end())
        return;
    engine::AudioEngine::stop(found->second);
    // Once erased, effectAudioId answers -1 and a second stop does nothing.
    ids.erase(found);
}

void Sounds::playBackgroundMusic(bool fallingBlock) {
    if (!Settings::getBool(Settings::kMusicOn, true))
        return;
    PlayerState& s = state();
    // Both conditions are needed: after a stop the flag may still match the requested track, yet
    // it has to start again.
    if (s.fallingBlockTrack == fallingBlock && s.musicPlaying)
        return;
    s.fallingBlockTrack = fallingBlock;
    if (s.musicPlaying) {
        // The running track must stop before the next play2d overwrites its id, the only handle to
        // it.
        engine::AudioEngine::stop(s.musicId);
        s.musicPlaying = false;
    }
    s.musicId = engine::AudioEngine::play2d(fallingBlock ? kFallingBlockTrack : kClassicTrack, true, 1.0f);
    s.musicPlaying = true;
}

void Sounds::stopBackgroundMusic() {
    PlayerState& s = state();
    if (!s.musicPlaying)
        return;
    engine::AudioEngine::stop(s.musicId);
    s.musicPlaying = false;
}

void Sounds::pauseMusic() {
    // Effects pause as well. musicPlaying stays true, so asking for the same track while paused
    // does not start a second copy.
    engine::AudioEngine::pauseAll();
}
void Sounds::resumeMusic() {
    engine::AudioEngine::resumeAll();
}
void Sounds::onEnterBackground() {
    engine::AudioEngine::pauseAll();
}
void Sounds::onEnterForeground() {
    engine::AudioEngine::resumeAll();
}

bool Sounds::isFallingBlockTrackCurrent() {
    return state().fallingBlockTrack;
}
bool Sounds::isMusicPlaying() {
    return state().musicPlaying;
}

// Ids are not removed when a sound ends by itself, so the result may belong to a play that is
// already over.
int Sounds::effectAudioId(EffectType type) {
    const auto& ids = state().effectIds;
    auto found = ids.find(type);
    return found == ids.end() ? -1 : found->second;
}
