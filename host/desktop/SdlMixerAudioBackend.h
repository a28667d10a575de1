#pragma once

#include "engine/platform/AudioEngine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace host {

/// Sound through SDL_mixer: effects as decoded chunks on mixing channels, the named tracks as its one
/// music stream. A file that is missing or does not decode is logged once; its plays still return fresh
/// ids, as the recording back end's do, so the callers' bookkeeping runs the same. Main thread.
class SdlMixerAudioBackend : public engine::AudioBackend {
public:
    static constexpr int kChannels = 16;

    /// Opens the audio device; nullptr (logged) when there is none, and the caller keeps the back end
    /// it has. `musicPaths` are the files that play as music rather than as effects.
    [[nodiscard]] static std::unique_ptr<SdlMixerAudioBackend> open(std::vector<std::string> musicPaths);
    /// Halts every sound, frees what was decoded and closes the device.
    ~SdlMixerAudioBackend() override;

    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    /// Decodes now; `done(found)` is posted to the main thread.
    void preload(const std::string& path, std::function<void(bool found)> done) override;
    int play2d(const std::string& path, bool loop, float volume) override;
    /// Stops that play only: a channel that meanwhile plays a later sound keeps playing it.
    void stop(int audioId) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;

private:
    explicit SdlMixerAudioBackend(std::vector<std::string> musicPaths);
    [[nodiscard]] bool isMusic(const std::string& path) const;
    /// The decoded effect, or nullptr (logged the first time) when it is missing or undecodable.
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    /// The file's full path, or "" (logged the first time) when it is missing.
    std::string locate(const std::string& path);
    void reportOnce(const std::string& path, const std::string& message);

    std::set<std::string> m_musicPaths;
    std::map<std::string, Mix_Chunk*> m_chunks;  // owned; nullptr for a file that failed
    std::map<std::string, Mix_Music*> m_music;   // owned; nullptr for a file that failed
    std::set<std::string> m_reported;
    std::vector<int> m_channelIds;  // the audio id each channel plays last, -1 for none
    int m_musicId = -1;             // the audio id of the music's last play
    int m_nextId = 0;
};

}  // namespace host
