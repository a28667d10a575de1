#pragma once

#include "engine/platform/Application.h"

#include <vector>

namespace host {

/// Opens the classic game on a desktop until the app shell's application object exists: the start-up
/// steps the classic game needs, without signing in, checking for updates, asking for permissions or
/// starting analytics (there is no server here, so the player stays a guest and nothing is uploaded).
class ClassicLauncher : public engine::Application {
public:
    static constexpr const char* kViewName = "tarnesk";

    /// With `tutorial`, the launch opens the tutorial instead of the game.
    explicit ClassicLauncher(bool tutorial = false) : m_tutorial(tutorial) {}

    /// The offered language ids, in the order the language list shows them.
    [[nodiscard]] static const std::vector<int>& supportedLanguages();

    /// In order: the languages and the string tables; the GL view (an existing one is kept) and the
    /// design resolution from its frame; the sound effects; the shared particle pool and sprite sheets;
    /// the saved game's store; the classic scene as the first scene; the classic music. False only when
    /// the scene cannot be built.
    bool onLaunch() override;
    /// Stops the frame loop, then pauses every sound.
    void onEnterBackground() override;
    /// Restarts the frame loop, then resumes every sound.
    void onEnterForeground() override;

private:
    bool m_tutorial = false;
};

}  // namespace host
