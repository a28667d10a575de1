// The desktop program's launch: the headless program started to its first frame of the splash scene (then
// ending at once), side by side with the same steps run in this process.

#include "app/GameApplication.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "framework/core/AppSettings.h"
#include "host/desktop/DesktopProgram.h"
#include "host/java/DesktopJavaSide.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// POSIX leaves it to the program to declare this variable; it is handed to the child so that it
// runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The process id and the name keep parallel runs and the two benchmarks apart. Anything left under
// that path is deleted first.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("tarnesk-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void BM_HeadlessProgramToFirstFrame(benchmark::State& state) {
    const fs::path dir = freshDir("program");
    const std::string writable = (dir / "data").string();
    // The path comes from a macro set by the build. The arguments are non-const strings because
    // argv wants char*, and they must outlive the loop, since argv only points into them.
    std::string program = TARNESK_DESKTOP_PROGRAM;
    std::string headless = "--headless";
    std::string frames = "--frames";
    std::string zero = "0";
    std::string writableOption = "--writable-dir";
    char* argv[] = {program.data(), headless.data(),       frames.data(),
                    zero.data(),    writableOption.data(), const_cast<char*>(writable.c_str()),
                    nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's standard error to /dev/null, so its log does not mix with the
        // benchmark's report.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // posix_spawn() returns the error number itself, with 0 for success, and does not search
        // PATH.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
        // Destroyed before the result is checked, so the failure path frees it too.
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        // Blocks until the child has ended, so the time includes its shutdown, and no zombie is
        // left behind.
        waitpid(pid, &status, 0);
        // WEXITSTATUS means something only after a normal exit, so a child killed by a signal is
        // caught by the first test.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    fs::remove_all(dir);
}
// The work happens in another process, so this process's CPU time would miss nearly all of it;
// wall time is reported instead.
BENCHMARK(BM_HeadlessProgramToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's steps from a fresh engine to its first drawn frame, without the process around them.
void BM_SameStepsInProcess(benchmark::State& state) {
    const fs::path dir = freshDir("in-process");
    {
        // The inner block closes the stream, so the settings are on disk before the loop reads
        // them.
        std::ofstream settings(dir / "settings.json");
        settings << R"({"base_url": ""})";
    }
    for (auto _ : state) {
        // Tearing down the previous launch is not timed. The task pool and the HTTP client are
        // shut down before the reset.
        state.PauseTiming();
        engine::TaskPool::shutdownIfRunning();
        engine::HttpClient::shutdownIfRunning();
        engine::Director::resetForTest();  // every cache and singleton back to its first use
        // Only the data folder goes, so each launch starts without saved files while settings.json
        // beside it stays.
        fs::remove_all(dir / "data");
        state.ResumeTiming();

        // Set again in each iteration because the reset above drops the singletons; the fixed time
        // and seed make the launches alike.
        engine::Clock::shared()->setStepped(1768478400.0);
        engine::Clock::shared()->setTimeZone("UTC");
        engine::Random::shared()->seed(5489u);
        engine::FileUtils::shared()->setWritablePath((dir / "data").string());
        host::useDesktopGameFiles();
        // No server: the sign-in the splash starts fails at once instead of going out.
        (void)zorvan::AppSettings::shared()->useOverrideFile((dir / "settings.json").string());
        engine::Director* director = engine::Director::shared();
        director->setFrameRenderer(std::make_unique<engine::SoftwareRenderer>());
        host::DesktopJavaSide::shared()->install();
        // Has to run before getInstance() is used on the next line.
        startGameApplication();
        if (!engine::Application::getInstance()->launch()) {
            state.SkipWithError("the launch failed");
            break;
        }
        // The zero-length step produces the first frame, which ends the measured launch.
        director->step(0.0f);
        benchmark::DoNotOptimize(director->getTotalFrames());
    }
    // The loop resets only before a launch, so the last one is taken down here, before its folder
    // is deleted.
    engine::TaskPool::shutdownIfRunning();
    engine::HttpClient::shutdownIfRunning();
    engine::Director::resetForTest();
    fs::remove_all(dir);
}
// Wall time again, so that the figure can be set beside the separate program's.
BENCHMARK(BM_SameStepsInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
