#pragma once

#include "engine/platform/Application.h"

#include <vector>

/// The application object the engine knows by type: it fixes the languages, the strings, analytics and usage
/// tracking, the design resolution and the sounds, runs the splash scene as the first scene and starts the
/// music; then it passes the app's trips to the background and back on. Exactly one lives per process, owned
/// by the start hook's owner.
class GameApplication : public engine::Application {
public:
    static constexpr const char* kViewName = "tarnesk";

    GameApplication() = default;

    /// 8/8/8/8 colour bits, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    /// The eleven launch steps; true even when the splash scene cannot be built (logged; no scene runs).
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    /// The languages the game offers, in the order the language list shows them.
    [[nodiscard]] static const std::vector<int>& supportedLanguages();
};

/// The start hook: makes a new GameApplication and installs it in the process-wide owner, which destroys
/// the previous one only after the new one exists (the engine keeps the newer one as its instance).
void startGameApplication();
