#pragma once

#include "engine/platform/AudioEngine.h"

#include <set>
#include <string>

namespace host {

/// The sound of a run without an audio device: the recording back end, which plays nothing, naming each missing
/// file once as the window's mixer does, so a headless run's log shows a sound the game lacks. Main thread.
class HeadlessAudioBackend : public engine::RecordingAudioBackend {
public:
    void preload(const std::string& path, std::function<void(bool found)> done) override;
    int play2d(const std::string& path, bool loop, float volume) override;

private:
    void reportIfMissing(const std::string& path);

    std::set<std::string> m_reported;
};

}  // namespace host
