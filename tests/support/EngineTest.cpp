#include "tests/support/EngineTest.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TaskPool.h"

#include <unistd.h>
#include <atomic>

namespace testing_support {
namespace {

std::filesystem::path makeTempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("tarnesk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}

}  // namespace

void EngineTest::SetUp() {
    m_logs = std::make_unique<LogCapture>();
    engine::setAssertHook(
        [this](const char* tag, const char* message) { m_checkFailures.push_back(std::string(tag) + ": " + message); });
    engine::Clock::shared()->setStepped(kStartWallTime);
    engine::Clock::shared()->setTimeZone("UTC");
    engine::Random::shared()->seed(5489u);
    engine::ProcessShuffleEngine::shared()->reset();
    m_writableDir = makeTempDir();
    engine::TaskPool::shutdownIfRunning();
    engine::HttpClient::shutdownIfRunning();
    engine::Director::resetForTest();
    // After the reset hooks, which put the file utilities back on their defaults.
    engine::FileUtils::shared()->setWritablePath(m_writableDir.string());
    m_scene = engine::Scene::create();
    m_scene->retain();
    director()->runWithScene(m_scene);
    step(0.0f);
}

void EngineTest::TearDown() {
    // Background threads post to the director, so they stop before it goes.
    engine::TaskPool::shutdownIfRunning();
    engine::HttpClient::shutdownIfRunning();
    if (m_scene)
        m_scene->release();
    m_scene = nullptr;
    engine::Director::resetForTest();
    engine::AutoreleasePool::shared()->clear();
    engine::setAssertHook(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_writableDir, ignored);
    m_logs.reset();
}

void EngineTest::advance(float seconds, float dt) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    stepFrames(frames, dt);
}

}  // namespace testing_support
