#pragma once

#include "engine/render/Framebuffer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

/// Every test gets a fresh director, a stepped clock (starting 2026-01-15 12:00:00 UTC), a seeded
/// random engine, a fresh writable directory and a log capture. Misuse checks are recorded, not fatal, but
/// TearDown fails a test on every failed check it did not declare with expectCheckFailure, so misuse
/// cannot pass silently.
class EngineTest : public ::testing::Test {
public:
    static constexpr double kStartWallTime = 1768478400.0;  // 2026-01-15T12:00:00Z
    static constexpr float kFrame = 1.0f / 60.0f;

protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() { return engine::Director::shared(); }
    /// A running scene, entered at the first step of SetUp.
    engine::Scene* scene() { return m_scene; }
    /// The first child of that scene of type T, or nullptr.
    template <class T>
    T* findOnScene() {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        return nullptr;
    }
    void step(float dt = kFrame) { director()->step(dt); }
    void stepFrames(int frames, float dt = kFrame) { director()->stepFrames(frames, dt); }
    /// Steps until `seconds` have passed, in frames of dt.
    void advance(float seconds, float dt = kFrame);

    [[nodiscard]] const std::filesystem::path& writableDir() const { return m_writableDir; }
    /// Overrides members of the app's shipped settings with those of `settingsObject` (JSON object text), as
    /// a host does with its named file; a later call replaces the earlier override.
    void useAppSettings(const std::string& settingsObject);
    /// Points the game server's base address at a loopback server ("http://127.0.0.1:port").
    void useGameServer(const std::string& serverAddress);
    LogCapture& logs() { return *m_logs; }
    /// Declares that the test means to fail an ENGINE_CHECK `times` times with a "tag: message" that contains
    /// `text`. TearDown fails the test on a failed check that no declaration covers and on a declaration
    /// whose checks did not all fail.
    void expectCheckFailure(const std::string& text, int times = 1);
    /// Messages ("tag: message") of failed ENGINE_CHECKs during this test so far.
    [[nodiscard]] std::vector<std::string> checkFailures() const;

    /// Draws the next frame with the software renderer and writes it to the writable directory (and to
    /// TARNESK_SHOTS_DIR when that is set, to look at). Only this frame is drawn, so the steps before it stay
    /// cheap.
    engine::Framebuffer shot(const std::string& name);
    /// The pixel under a world point (the frame's rows run from the top).
    static engine::Color4B pixelAt(const engine::Framebuffer& frame, const engine::Vec2& world);

private:
    struct ExpectedCheck {
        std::string text;
        int times = 0;
    };
    void verifyCheckFailures();

    std::unique_ptr<LogCapture> m_logs;
    std::filesystem::path m_writableDir;
    engine::Scene* m_scene = nullptr;  // retained
    mutable std::mutex m_checkMutex;   // checks can fail on the IO worker or a network thread
    std::vector<std::string> m_checkFailures;
    std::vector<ExpectedCheck> m_expectedChecks;
};

}  // namespace testing_support
