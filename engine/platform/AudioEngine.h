#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Where sound goes. The engine's default is the recording null back end below.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// `done(found)` runs on the main thread at a later step.
    virtual void preload(const std::string& path, std::function<void(bool found)> done) = 0;
    /// Returns the new sound's id.
    virtual int play2d(const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int audioId) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

/// Plays nothing and records every call, so tests observe "effect n requested" rather than sound.
/// Every play gets a fresh id, also for a file that is missing (recorded with found = false), so the
/// callers' id bookkeeping runs the same with or without sound files.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;  // "preload", "play", "stop", "stopAll", "pauseAll", "resumeAll"
        std::string path;
        int audioId = -1;
        bool loop = false;
        float volume = 0.0f;
        bool found = false;
    };

    void preload(const std::string& path, std::function<void(bool found)> done) override;
    int play2d(const std::string& path, bool loop, float volume) override;
    void stop(int audioId) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;

    [[nodiscard]] std::vector<Call> calls() const;
    /// The paths of the "play" calls, in order.
    [[nodiscard]] std::vector<std::string> playedPaths() const;
    void clear();

private:
    void record(Call call);

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    int m_nextId = 0;
};

/// The audio engine: a front over the current back end. Main thread.
class AudioEngine {
public:
    static constexpr int kInvalidAudioId = -1;

    /// Preloads (decodes off the main thread where the back end decodes); `done` may be empty.
    static void preload(const std::string& path, std::function<void(bool found)> done = {});
    /// Plays once or looping; returns the audio id.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    static void stop(int audioId);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();

    /// Replaces the back end (nullptr restores the recording one).
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    /// The recording back end when it is the current one, else nullptr (tests).
    static RecordingAudioBackend* recording();
};

}  // namespace engine
