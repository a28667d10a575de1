/*
 * Filters the audio engine's recorded calls by operation name so that tests can check what was
 * requested. The class holds no data: each query fetches the calls again and scans them from the
 * start, so results follow the engine's current record and agree between instances.
 */
#pragma once

#include "engine/platform/AudioEngine.h"

#include <string>
#include <vector>

/// Reads what the recording audio back end was asked to do.
class AudioLog {
public:
    struct Play {
        std::string path;
        bool loop = false;
        float volume = 0.0f;
        // The same id that stops() reports, so a test can match a stop to its play.
        int id = -1;
    };

    // Keeps recording order and repeats, so preloading one path twice gives two entries.
    [[nodiscard]] std::vector<std::string> preloads() const {
        std::vector<std::string> paths;
        for (const auto& call : calls()) {
            if (call.op == "preload")
                paths.push_back(call.path);
        }
        return paths;
    }
    [[nodiscard]] std::vector<Play> plays() const {
        std::vector<Play> plays;
        for (const auto& call : calls()) {
            if (call.op == "play")
                plays.push_back({call.path, call.loop, call.volume, call.audioId});
        }
        return plays;
    }
    [[nodiscard]] std::vector<int> stops() const {
        std::vector<int> ids;
        for (const auto& call : calls()) {
            if (call.op == "stop")
                ids.push_back(call.audioId);
        }
        return ids;
    }
    [[nodiscard]] int pauseAllCount() const { return count("pauseAll"); }
    [[nodiscard]] int resumeAllCount() const { return count("resumeAll"); }

private:
    static std::vector<engine::RecordingAudioBackend::Call> calls() {
        // Null when no recording back end is available. Queries then return empty lists or zero,
        // so an empty result alone does not prove that recording was on.
        auto* recording = engine::AudioEngine::recording();
        return recording ? recording->calls() : std::vector<engine::RecordingAudioBackend::Call>();
    }
    [[nodiscard]] int count(const char* op) const {
        int n = 0;
        for (const auto& call : calls()) n += call.op == op ? 1 : 0;
        return n;
    }
};
