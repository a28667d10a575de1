/*
 * Both overrides check the path first and then pass the call on unchanged, so the recording back
 * end's results and ids are unaffected.
 */
#include "host/desktop/HeadlessAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace host {

void HeadlessAudioBackend::preload(const std::string& path, std::function<void(bool found)> done) {
    reportIfMissing(path);
    RecordingAudioBackend::preload(path, std::move(done));
}

int HeadlessAudioBackend::play2d(const std::string& path, bool loop, float volume) {
    reportIfMissing(path);
    return RecordingAudioBackend::play2d(path, loop, volume);
}

void HeadlessAudioBackend::reportIfMissing(const std::string& path) {
    // The insert runs only for a missing file and reports true just the first time, which keeps
    // repeated plays from repeating the message.
    if (!engine::FileUtils::shared()->isFileExist(path) && m_reported.insert(path).second)
        engine::log("[Audio] missing sound file \"%s\"", path.c_str());
}

}  // namespace host
