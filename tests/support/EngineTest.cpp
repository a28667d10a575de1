/*
 * Builds a fresh engine state for each test and takes it apart again. SetUp puts the shared engine
 * objects into a known state, gives the file utilities a directory of their own and runs a
 * retained scene; the helpers then step the director, override settings or draw a frame. Failed
 * engine checks reach m_checkFailures through a hook, and TearDown compares them with the declared
 * ones once the engine is reset.
 */
#include "tests/support/EngineTest.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/SoftwareRenderer.h"
#include "framework/core/AppSettings.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace testing_support {
namespace {

std::filesystem::path makeTempDir() {
    static std::atomic<int> counter{0};
    // The process id and the counter keep names apart between parallel runs and between tests:
    // process 4321 gets 4321-0, then 4321-1. A directory left behind under a reused id is emptied
    // first.
    auto base = std::filesystem::temp_directory_path() /
                ("tarnesk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}

}  // namespace

void EngineTest::SetUp() {
    m_logs = std::make_unique<LogCapture>();
    engine::setAssertHook([this](const char* tag, const char* message) {
        std::lock_guard lock(m_checkMutex);
        m_checkFailures.push_back(std::string(tag) + ": " + message);
    });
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
    // The fixture's own reference keeps scene() valid until TearDown gives it back.
    m_scene->retain();
    director()->runWithScene(m_scene);
    // A step of zero length enters the scene before the test body runs, without using up test
    // time.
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
    // The hook captures this fixture, so it must be off before the fixture is destroyed.
    engine::setAssertHook(nullptr);
    // After the reset, so misuse in clean-up (a node left running, a pool drained twice) counts too.
    verifyCheckFailures();
    std::error_code ignored;
    std::filesystem::remove_all(m_writableDir, ignored);
    // The capture ends last, so log lines written during clean-up still go to it.
    m_logs.reset();
}

void EngineTest::useAppSettings(const std::string& settingsObject) {
    // Named to the settings as a host names its file: one left in the writable directory would change nothing.
    const std::filesystem::path file = m_writableDir / "test_app_settings.json";
    writeTextFile(file, settingsObject);
    EXPECT_TRUE(zorvan::AppSettings::shared()->useOverrideFile(file.string())) << settingsObject;
}

void EngineTest::useGameServer(const std::string& serverAddress) {
    // The address must have no trailing slash, as LoopbackServer::baseUrl() returns it. This goes
    // through useAppSettings(), so it also replaces an override set before.
    useAppSettings(nlohmann::json{{"base_url", serverAddress + "/api/"}}.dump());
}

void EngineTest::expectCheckFailure(const std::string& text, int times) {
    m_expectedChecks.push_back({text, times});
}

std::vector<std::string> EngineTest::checkFailures() const {
    std::lock_guard lock(m_checkMutex);
    return m_checkFailures;
}

void EngineTest::verifyCheckFailures() {
    // Works on a copy whose counts run down. Each failure uses up the first declaration that has a
    // count left and whose text it contains, so of two overlapping texts the narrower should be
    // declared first. A text declared twice that fails once ends at 1 and is reported as one more
    // expected.
    std::vector<ExpectedCheck> remaining = m_expectedChecks;
    for (const std::string& failure : checkFailures()) {
        auto covering = std::find_if(remaining.begin(), remaining.end(), [&](const ExpectedCheck& expected) {
            return expected.times > 0 && failure.find(expected.text) != std::string::npos;
        });
        if (covering == remaining.end())
            ADD_FAILURE() << "undeclared engine check failure: " << failure;
        else
            --covering->times;
    }
    for (const ExpectedCheck& expected : remaining) {
        if (expected.times > 0)
            ADD_FAILURE() << "expected " << expected.times << " more engine check failure(s) containing \""
                          << expected.text << "\"";
    }
}

void EngineTest::advance(float seconds, float dt) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient of 59.9999 still gives
    // 60 frames; 0.7 seconds in frames of 0.5 give 1.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    stepFrames(frames, dt);
}

engine::Framebuffer EngineTest::shot(const std::string& name) {
    auto renderer = std::make_unique<engine::SoftwareRenderer>();
    // The director takes over the renderer, so this plain pointer is good only until
    // setFrameRenderer() is called again; the framebuffer is copied out before that.
    engine::SoftwareRenderer* drawing = renderer.get();
    director()->setFrameRenderer(std::move(renderer));
    step();
    const std::filesystem::path path = writableDir() / name;
    EXPECT_TRUE(director()->writeLastFrame(path.string()));
    if (const char* keep = std::getenv("TARNESK_SHOTS_DIR")) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    engine::Framebuffer frame = drawing->getFramebuffer();
    director()->setFrameRenderer(nullptr);
    return frame;
}

engine::Color4B EngineTest::pixelAt(const engine::Framebuffer& frame, const engine::Vec2& world) {
    // World y grows upwards and rows grow downwards: in a frame 100 high, y = 0 reads row 99 and y
    // = 99 reads row 0. The point must lie inside the frame.
    return frame.pixelAt(static_cast<int>(world.x), frame.getHeight() - 1 - static_cast<int>(world.y));
}

}  // namespace testing_support
