/*
 * Plays sounds through SDL_mixer, sending each path either to the single music stream or to a free
 * effect channel, depending on the set given to open(). Files are decoded on first use, by
 * preload() or play2d(), and cached until destruction, failures included. Each play takes a new
 * id, and m_channelIds and m_musicId remember which id last started where, so that stop() can find
 * it.
 */
#include "host/desktop/SdlMixerAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/base/MainLoop.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Maps 0..1 to the mixer's integer range, so 0.5 becomes half of MIX_MAX_VOLUME. The clamp matters
// below zero: the mixer takes a negative volume as a query and would leave the old one set.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::vector<std::string> musicPaths) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("[Audio] no audio device (%s): sound stays off", SDL_GetError());
        return nullptr;
    }
    // From here on a failure must also quit the audio subsystem started above, as no object exists
    // yet whose destructor would do it.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log("[Audio] cannot open the audio device (%s): sound stays off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(std::move(musicPaths)));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(std::vector<std::string> musicPaths)
    : m_musicPaths(musicPaths.begin(), musicPaths.end()), m_channelIds(kChannels, -1) {}

// Playback is halted before the chunks and music it reads are freed, and both are freed while the
// device is still open. Failed loads sit in the maps as null and are skipped.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : m_chunks) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    for (auto& [path, music] : m_music) {
        if (music)
            Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::isMusic(const std::string& path) const {
    return m_musicPaths.count(path) != 0;
}

// Keyed by path alone, so a file gets one message whatever the reason.
void SdlMixerAudioBackend::reportOnce(const std::string& path, const std::string& message) {
    if (m_reported.insert(path).second)
        engine::log("[Audio] %s", message.c_str());
}

std::string SdlMixerAudioBackend::locate(const std::string& path) {
    std::string full = engine::FileUtils::shared()->fullPathForFilename(path);
    if (full.empty() || !engine::FileUtils::shared()->isFileExist(full)) {
        reportOnce(path, "missing sound file \"" + path + "\"");
        return {};
    }
    return full;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path) {
    if (auto it = m_chunks.find(path); it != m_chunks.end())
        return it->second;
    Mix_Chunk* chunk = nullptr;
    if (std::string full = locate(path); !full.empty()) {
        // By content, not by name: the stand-in sounds are WAV data under the real files' names.
        chunk = Mix_LoadWAV_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
        if (!chunk)
            reportOnce(path, "cannot decode sound file \"" + path + "\": " + Mix_GetError());
    }
    // A null result is stored too, so a bad file is not looked up and decoded again at every play.
    m_chunks[path] = chunk;
    return chunk;
}

Mix_Music* SdlMixerAudioBackend::musicFor(const std::string& path) {
    if (auto it = m_music.find(path); it != m_music.end())
        return it->second;
    Mix_Music* music = nullptr;
    if (std::string full = locate(path); !full.empty()) {
        // MUS_NONE: the decoder is chosen by the content, never by the name's extension.
        if (SDL_RWops* source = SDL_RWFromFile(full.c_str(), "rb"))
            music = Mix_LoadMUSType_RW(source, MUS_NONE, 1);
        if (!music)
            reportOnce(path, "cannot decode music file \"" + path + "\": " + Mix_GetError());
    }
    m_music[path] = music;
    return music;
}

// Loading happens before this returns, but the answer is posted rather than called directly, so
// the caller's code does not run inside its own preload() call.
void SdlMixerAudioBackend::preload(const std::string& path, std::function<void(bool)> done) {
    const bool found = isMusic(path) ? musicFor(path) != nullptr : chunkFor(path) != nullptr;
    if (done)
        engine::MainLoop::shared()->postToMain([done = std::move(done), found] { done(found); });
}

int SdlMixerAudioBackend::play2d(const std::string& path, bool loop, float volume) {
    // The id is used up even when nothing plays, so a failed play still gets an id that no other
    // play has.
    const int id = m_nextId++;
    if (isMusic(path)) {
        if (Mix_Music* music = musicFor(path)) {
            Mix_VolumeMusic(mixerVolume(volume));
            // The two mixer calls count differently: music takes 1 for a single play, while a
            // channel takes 0 for no repeats. In both, -1 loops without end.
            if (Mix_PlayMusic(music, loop ? -1 : 1) == 0)
                m_musicId = id;
            else
                engine::log("[Audio] cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        }
        return id;
    }
    if (Mix_Chunk* chunk = chunkFor(path)) {
        // Every channel busy: this effect is dropped, as a phone drops one past its voice limit.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // A negative channel means the play failed. Otherwise the new id replaces that of the
        // channel's earlier sound, after which stop() with the earlier id finds nothing.
        if (channel >= 0 && channel < kChannels) {
            Mix_Volume(channel, mixerVolume(volume));
            m_channelIds[static_cast<std::size_t>(channel)] = id;
        }
    }
    return id;
}

void SdlMixerAudioBackend::stop(int audioId) {
    // -1 marks an idle channel and absent music, so a negative id must not reach the comparisons
    // below, where it would match one of them.
    if (audioId < 0)
        return;
    if (audioId == m_musicId) {
        Mix_HaltMusic();
        m_musicId = -1;
        return;
    }
    // An effect that ends by itself leaves its id here until the channel is reused or stopped;
    // halting the silent channel then does nothing.
    auto it = std::find(m_channelIds.begin(), m_channelIds.end(), audioId);
    if (it == m_channelIds.end())
        return;
    Mix_HaltChannel(static_cast<int>(it - m_channelIds.begin()));
    *it = -1;
}

void SdlMixerAudioBackend::stopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    std::fill(m_channelIds.begin(), m_channelIds.end(), -1);
    m_musicId = -1;
}

// Ids are kept, so a paused sound can still be stopped by its id.
void SdlMixerAudioBackend::pauseAll() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeAll() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace host
