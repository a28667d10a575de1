/*
 * Gives the fuzz targets a repeatable engine and a private directory for their input files. setUp
 * does the one-time work: it fixes clock, time zone and random seed, creates the directory and
 * starts a scene. resetEngine repeats the engine's part between inputs but leaves the files in
 * place. The file helpers append names to the directory that setUp chooses, so setUp has to run
 * first. InputReader stands apart from this state and only cuts an input into fields.
 */
#include "fuzz/support/FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace fuzz_support {
namespace {

constexpr double kStartWallTime = 1768478400.0;  // 2026-01-15T12:00:00Z, as the tests start
constexpr float kFrame = 1.0f / 60.0f;

// Ends in '/' once set, because names are appended to it directly.
std::string g_writableDir;
bool g_ready = false;

void removeWritableDir() {
    std::error_code ignored;
    std::filesystem::remove_all(g_writableDir, ignored);
}

constexpr std::string_view kDirPrefix = "tarnesk-fuzz-";

// A run that ends on a crash, a time-out or a signal never reaches atexit; its directory is removed by the
// next process that finds its owner gone, so long runs do not fill the temporary file system.
void removeDirsOfEndedRuns(const std::filesystem::path& temp) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kDirPrefix))
            continue;
        const std::string digits = name.substr(kDirPrefix.size());
        // Nine digits at most keep the number below 1,000,000,000, so neither stol nor the cast to
        // pid_t can overflow.
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH counts as
        // gone: EPERM means a live process of another user, whose directory must stay.
        if (::kill(static_cast<pid_t>(std::stol(digits)), 0) == -1 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

void startScene() {
    engine::FileUtils::shared()->setWritablePath(g_writableDir);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared()->runWithScene(scene);
    engine::Director::shared()->step(0.0f);
}

}  // namespace

void setUp() {
    if (g_ready)
        return;
    g_ready = true;
    const char* keepLogs = std::getenv("TARNESK_FUZZ_LOG");
    if (!keepLogs || std::string(keepLogs) != "1")
        engine::setLogSink([](const std::string&) {});
    // Outside input may reach a misuse check; that is a refusal to report, not a crash of the run.
    engine::setAssertHook([](const char*, const char*) {});
    engine::Clock::shared()->setStepped(kStartWallTime);
    engine::Clock::shared()->setTimeZone("UTC");
    engine::Random::shared()->seed(5489u);
    // In memory where the machine has it: the readers' writes end in fsync, which a busy disk can stretch
    // past the time-out of an input.
    std::error_code noShm;
    // A TMPDIR set by the user takes precedence over /dev/shm.
    const std::filesystem::path temp =
        std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", noShm)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    removeDirsOfEndedRuns(temp);
    const auto base = temp / (std::string(kDirPrefix) + std::to_string(::getpid()));
    g_writableDir = base.string() + "/";
    // Process numbers are reused, and the sweep above spares a directory bearing this live
    // process's own number, so leftovers in it are cleared here.
    removeWritableDir();
    std::filesystem::create_directories(base);
    // Registered after g_writableDir was constructed, so at exit the handler runs before that
    // string is destroyed.
    std::atexit(removeWritableDir);
    engine::Director::resetForTest();
    startScene();
}

void resetEngine() {
    engine::Director::resetForTest();
    // Cleared after the director's reset, so objects that the reset leaves in the pool go too.
    engine::AutoreleasePool::shared()->clear();
    // Frames advance the stepped clock and a target may set it, so it is put back for the next
    // input to see the same time.
    engine::Clock::shared()->setStepped(kStartWallTime);
    engine::Clock::shared()->setTimeZone("UTC");
    engine::Random::shared()->seed(5489u);
    startScene();
}

const std::string& writableDir() {
    return g_writableDir;
}

std::string writeFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = g_writableDir + name;
    std::error_code ignored;
    // A name may contain folders, as "strings/i18n/en.json" does, and opening a stream does not
    // create them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The stream closes on return, so the bytes are flushed before the caller opens the path.
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::string writeFile(const std::string& name, std::string_view text) {
    return writeFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void removeFile(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(g_writableDir + name, ignored);
}

void step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::shared()->step(kFrame);
}

std::uint8_t InputReader::byte() {
    // Past the end the offset stays put and the result is 0.
    return m_offset < m_size ? m_data[m_offset++] : 0;
}

std::string InputReader::text(std::size_t maxLength) {
    // With maxLength 4, a length byte of 13 gives 13 % 5 = 3. A maxLength of 0 consumes no byte.
    const std::size_t wanted = maxLength == 0 ? 0 : byte() % (maxLength + 1);
    // Clips the length to what is left after the length byte: 3 wanted with 2 remaining gives 2.
    const std::size_t length = std::min(wanted, m_size - std::min(m_offset, m_size));
    std::string out(reinterpret_cast<const char*>(m_data + std::min(m_offset, m_size)), length);
    m_offset += length;
    return out;
}

std::string InputReader::rest() {
    // Returning early also avoids building a string from a null pointer when the input is empty.
    if (m_offset >= m_size)
        return {};
    std::string out(reinterpret_cast<const char*>(m_data + m_offset), m_size - m_offset);
    m_offset = m_size;
    return out;
}

}  // namespace fuzz_support
