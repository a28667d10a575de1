#include "host/desktop/DesktopProgram.h"

#include "app/GameApplication.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "framework/platform/services/Sounds.h"
#include "host/SettingsFile.h"
#include "host/desktop/DesktopOptions.h"
#include "host/desktop/DesktopWindow.h"
#include "host/desktop/HeadlessAudioBackend.h"
#include "host/desktop/ScriptPlayer.h"
#include "host/desktop/SdlMixerAudioBackend.h"
#include "host/desktop/TouchScript.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace host {
namespace {

constexpr const char* kProgram = "tarnesk_desktop";
// The stepped clock starts where the tests' does: 2026-01-15 12:00:00 UTC.
constexpr double kSteppedStart = 1768478400.0;
constexpr std::uint32_t kSteppedSeed = 5489u;
constexpr float kSteppedFrame = 1.0f / 60.0f;
constexpr double kMaxFrameSeconds = 0.1;
constexpr std::chrono::microseconds kFramePace{16667};

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", kProgram, message.c_str(), desktopUsage().c_str());
    return 2;
}

std::optional<TouchScript> readScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the touch script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    TouchScript::Error parseError;
    auto script = TouchScript::parse(text.str(), parseError);
    if (!script)
        error = path + ":" + std::to_string(parseError.line) + ": " + parseError.message;
    return script;
}

/// Draws only the frames a headless run may keep: the first, those its shots save, the last, and those the
/// script's input follows (a touch can end the program, whose picture is then the frame before it). Nothing in
/// the game reads a drawn frame back, so every frame looks the same whether the ones before it were drawn or
/// not (the windowed run, which draws them all, gives the same pictures), and a long script costs the game's
/// steps rather than its pixels.
class KeptFramesRenderer : public engine::FrameRenderer {
public:
    explicit KeptFramesRenderer(std::unique_ptr<engine::SoftwareRenderer> renderer) : m_renderer(std::move(renderer)) {}

    void drawNext(bool draw) { m_draw = draw; }
    void renderFrame(const std::vector<engine::DrawCommand>& commands, const engine::FrameViewport& viewport) override {
        if (m_draw)
            m_renderer->renderFrame(commands, viewport);
    }
    [[nodiscard]] bool writeLastFrame(const std::string& path) const override {
        return m_renderer->writeLastFrame(path);
    }

private:
    std::unique_ptr<engine::SoftwareRenderer> m_renderer;
    bool m_draw = true;
};

/// Everything the frame loop needs between frames.
struct Session {
    DesktopOptions options;
    ScriptPlayer player;
    DesktopWindow* window = nullptr;               // borrowed; null when headless
    engine::SoftwareRenderer* renderer = nullptr;  // borrowed from the director
    engine::Application* application = nullptr;    // borrowed
    bool stepped = false;
    KeptFramesRenderer* keptFrames = nullptr;  // borrowed from the director; null in a window
};

int runFrames(Session& session) {
    engine::Director* director = engine::Director::shared();
    // Headless and scripted runs stop on their own; a window without a script runs until it is closed.
    const bool stopsByItself =
        session.window == nullptr || !session.options.touches.empty() || session.options.framesGiven;
    std::uint64_t frame = 0;
    std::optional<std::uint64_t> scriptDoneFrame;  // the frame after which the script's last event came
    auto last = std::chrono::steady_clock::now();
    float dt = 0.0f;  // the first frame enters the first scene
    std::string error;
    while (true) {
        if (session.window)
            session.window->pumpEvents(session.application);
        if (director->isEndRequested())
            break;
        if (session.keptFrames) {
            const double time = static_cast<double>(frame) / 60.0;
            const bool finished = scriptDoneFrame.has_value() || session.player.isFinishedBy(time);
            const bool last = finished && frame >= scriptDoneFrame.value_or(frame) +
                                                       static_cast<std::uint64_t>(session.options.frames);
            session.keptFrames->drawNext(frame == 0 || last || session.player.hasEventDue(time));
        }
        director->step(dt);
        if (session.window)
            session.window->present(session.renderer->getFramebuffer());

        if (!session.player.deliverDue(static_cast<double>(frame) / 60.0, error)) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, session.options.touches.c_str(), error.c_str());
            return 1;
        }
        if (session.player.isFinished() && !scriptDoneFrame)
            scriptDoneFrame = frame;
        if (stopsByItself && scriptDoneFrame &&
            frame >= *scriptDoneFrame + static_cast<std::uint64_t>(session.options.frames))
            break;
        ++frame;

        auto now = std::chrono::steady_clock::now();
        if (session.window && now - last < kFramePace) {
            // Software presenting has no vertical sync to wait on; keep to about 60 frames a second.
            std::this_thread::sleep_for(kFramePace - (now - last));
            now = std::chrono::steady_clock::now();
        }
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        dt = session.stepped ? kSteppedFrame : static_cast<float>(std::min(elapsed, kMaxFrameSeconds));
    }
    return 0;
}

}  // namespace

void useDesktopGameFiles() {
    engine::FileUtils* files = engine::FileUtils::shared();
    files->setSearchPaths({files->getAssetRoot(), TARNESK_STANDIN_DIR});
}

int runDesktopProgram(int argc, const char* const* argv) {
    std::string error;
    std::optional<DesktopOptions> parsed = parseDesktopOptions(argc, argv, error);
    if (!parsed)
        return usageError(error);
    if (parsed->help) {
        std::fputs(desktopUsage().c_str(), stdout);
        return 0;
    }
    std::optional<TouchScript> script;
    if (!parsed->touches.empty()) {
        script = readScript(parsed->touches, error);
        if (!script) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 2;
        }
    }
    // Before anything reads a setting, and before the writable directory is made: a file that cannot be
    // read stops the program like a bad option.
    if (!parsed->settings.empty() && !useSettingsFile(parsed->settings)) {
        std::fprintf(stderr, "%s: %s: cannot read the settings file (a JSON object)\n", kProgram,
                     parsed->settings.c_str());
        return 2;
    }
    Session session{*parsed, ScriptPlayer(script.value_or(TouchScript())), nullptr, nullptr, nullptr, false};
    const DesktopOptions& options = session.options;

    std::unique_ptr<DesktopWindow> window;
    if (!options.headless) {
        if (!hasDisplay()) {
            std::fprintf(stderr, "%s: no display: running headless\n", kProgram);
        } else {
            window = DesktopWindow::open(
                "tarnesk", engine::Size(DesktopWindow::kDefaultWidth, DesktopWindow::kDefaultHeight), error);
            if (!window)
                std::fprintf(stderr, "%s: cannot open a window (%s): running headless\n", kProgram, error.c_str());
        }
    }
    session.window = window.get();

    // Headless runs and scripted runs are replays: the stepped clock, UTC and a fixed seed, as the tests
    // run, so one script gives one picture, in a window or not.
    session.stepped = !window || script;
    // The device's random source too (the pieces' colours are shuffled from it): the run's seed decides it.
    std::optional<engine::DeviceRandomSource> deviceSource;
    if (session.stepped) {
        engine::Clock::shared()->setStepped(kSteppedStart);
        engine::Clock::shared()->setTimeZone("UTC");
        const std::uint32_t seed = options.seed.value_or(kSteppedSeed);
        engine::Random::shared()->seed(seed);
        deviceSource = engine::setDeviceRandomSource(engine::seededDeviceRandomSource(seed));
    } else {
        engine::Random::shared()->seed(options.seed ? *options.seed : engine::deviceSeed());
    }

    engine::FileUtils::shared()->applyCommandLine(argc, argv);
    useDesktopGameFiles();

    std::unique_ptr<engine::AudioBackend> sound;
    if (window)
        sound = SdlMixerAudioBackend::open({Sounds::kClassicTrack, Sounds::kFallingBlockTrack});
    if (!sound)
        sound = std::make_unique<HeadlessAudioBackend>();
    engine::AudioEngine::setBackend(std::move(sound));

    engine::Director* director = engine::Director::shared();
    auto renderer = std::make_unique<engine::SoftwareRenderer>();
    session.renderer = renderer.get();
    if (window) {
        director->setFrameRenderer(std::move(renderer));
    } else {
        auto kept = std::make_unique<KeptFramesRenderer>(std::move(renderer));
        session.keptFrames = kept.get();
        director->setFrameRenderer(std::move(kept));
    }
    // A window has its own frame; a headless run makes none (the launch makes the phone-sized view) unless
    // another frame was asked for.
    if (window || !(options.frame == engine::Size(750.0f, 1334.0f)))
        director->setOpenGLView(engine::GLView::create(GameApplication::kViewName, options.frame));

    // Registers the desktop answers of every Java class, the bridge's and the ads' included; the remote
    // configuration comes from the writable directory's "remote_config.json".
    DesktopJavaSide::shared()->install();
    if (options.tutorial)
        DesktopFenwa::shared()->remoteConfig().set("enable_tutorial", 1);

    int code = 0;
    {
        // The phone's start: the start hook, then the engine's launch of the application it installed.
        startGameApplication();
        engine::Application* application = engine::Application::getInstance();
        session.application = application;
        const bool launched = application && application->launch();
        // The game's launch silences the missing-file notice, as a phone's does; the desktop keeps it, so that
        // a run's log names any file the game asks for and lacks.
        engine::FileUtils::shared()->setPopupNotify(true);
        if (!launched || (!director->hasPendingSceneChange() && !director->getRunningScene())) {
            std::fprintf(stderr, "%s: the game could not start\n", kProgram);
            code = 1;
        } else {
            code = runFrames(session);
        }
        if (code == 0 && !options.screenshot.empty()) {
            std::error_code ignored;
            const std::string path = std::filesystem::absolute(options.screenshot, ignored).string();
            if (!director->writeLastFrame(path)) {
                std::fprintf(stderr, "%s: cannot write the screenshot \"%s\"\n", kProgram, options.screenshot.c_str());
                code = 1;
            }
        }
        // The end hooks flush the key-value store; what the IO queue still holds is written before exit.
        director->end();
        engine::TaskPool::shutdownIfRunning();
        engine::HttpClient::shutdownIfRunning();
    }
    engine::AudioEngine::setBackend(nullptr);
    if (deviceSource)
        engine::setDeviceRandomSource(std::move(*deviceSource));
    window.reset();
    SDL_Quit();
    return code;
}

}  // namespace host
