/*
 * Passes sound requests from the static front to one current back end, which starts out as a
 * recorder that plays nothing and logs each request as a Call. The recorder's log and id counter
 * share one mutex, and its readers return copies made under that lock. Replacing the back end
 * takes effect from the next request.
 */
#include "engine/platform/AudioEngine.h"

#include "engine/base/MainLoop.h"
#include "engine/base/ResetHooks.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& backendSlot() {
    // Built on first use, which is also when the reset hook is registered, so the hook is added
    // once and a reset puts a fresh recorder in the slot.
    static std::unique_ptr<AudioBackend> slot = [] {
        registerResetHook([] { AudioEngine::setBackend(nullptr); });
        return std::make_unique<RecordingAudioBackend>();
    }();
    return slot;
}

AudioBackend& backend() {
    return *backendSlot();
}

}  // namespace

void RecordingAudioBackend::record(Call call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void RecordingAudioBackend::preload(const std::string& path, std::function<void(bool)> done) {
    bool found = FileUtils::shared()->isFileExist(path);
    record({"preload", path, -1, false, 0.0f, found});
    // The answer is posted, not called here, so the caller's code after preload runs before done
    // does on the main thread.
    if (done)
        MainLoop::shared()->postToMain([done = std::move(done), found] { done(found); });
}

int RecordingAudioBackend::play2d(const std::string& path, bool loop, float volume) {
    bool found = FileUtils::shared()->isFileExist(path);
    int id = 0;
    {
        // The lock must end with this block: record takes the same non-recursive mutex and would
        // deadlock. Ids count up from 0, so none equals kInvalidAudioId (-1).
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
    }
    record({"play", path, id, loop, volume, found});
    return id;
}

void RecordingAudioBackend::stop(int audioId) {
    record({"stop", "", audioId, false, 0.0f, false});
}

void RecordingAudioBackend::stopAll() {
    record({"stopAll", "", -1, false, 0.0f, false});
}

void RecordingAudioBackend::pauseAll() {
    record({"pauseAll", "", -1, false, 0.0f, false});
}

void RecordingAudioBackend::resumeAll() {
    record({"resumeAll", "", -1, false, 0.0f, false});
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<std::string> RecordingAudioBackend::playedPaths() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> paths;
    for (const auto& call : m_calls) {
        if (call.op == "play")
            paths.push_back(call.path);
    }
    return paths;
}

void RecordingAudioBackend::clear() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void AudioEngine::preload(const std::string& path, std::function<void(bool)> done) {
    backend().preload(path, std::move(done));
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    return backend().play2d(path, loop, volume);
}

void AudioEngine::stop(int audioId) {
    if (audioId == kInvalidAudioId)
        return;
    backend().stop(audioId);
}

void AudioEngine::stopAll() {
    backend().stopAll();
}

void AudioEngine::pauseAll() {
    backend().pauseAll();
}

void AudioEngine::resumeAll() {
    backend().resumeAll();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> replacement) {
    // The assignment destroys the previous back end, so a pointer obtained earlier from
    // recording() dangles, and a new recorder starts with an empty log and id 0.
    backendSlot() = replacement ? std::move(replacement) : std::make_unique<RecordingAudioBackend>();
}

RecordingAudioBackend* AudioEngine::recording() {
    return dynamic_cast<RecordingAudioBackend*>(backendSlot().get());
}

}  // namespace engine
