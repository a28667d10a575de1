#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"
#include "tests/host/desktop/DesktopRun.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using desktop_test::kProgram;

/// A drag across the board, both keys, and a shot between them.
constexpr const char* kScript =
    "# a drag across the board\n"
    "0 down 300 800\n"
    "0.05 move 340 760\n"
    "0.1 up 380 720\n"
    "0.1 key back\n"
    "0.15 shot mid.png\n"
    "0.2 key backspace\n";

/// Runs the desktop program, or another program found on the PATH, and gives its exit code and standard error.
class DesktopProgramTest : public testing_support::EngineTest {
protected:
    using Result = desktop_test::RunResult;
    using Environment = desktop_test::Environment;

    Result run(const std::vector<std::string>& args, const Environment& changes = {}, const fs::path& cwd = {}) {
        return desktop_test::runProcess(args, changes, cwd.empty() ? writableDir() : cwd,
                                        writableDir() / ("stderr-" + std::to_string(m_runs++) + ".txt"));
    }

    /// A headless run in its own folder `name` (its writable directory and where its shots land). Its settings
    /// empty the server's address, so nothing leaves the process.
    Result runHeadless(const std::string& name, const std::string& script, std::vector<std::string> extra = {}) {
        const fs::path dir = writableDir() / name;
        fs::create_directories(dir);
        testing_support::writeTextFile(dir / "script.txt", script);
        testing_support::writeTextFile(dir / "settings.json", R"({"base_url": ""})");
        std::vector<std::string> args = {kProgram,    "--headless", "--writable-dir", (dir / "data").string(),
                                         "--touches", "script.txt", "--screenshot",   "last.png",
                                         "--frames",  "3",          "--settings",     "settings.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args, {}, dir);
    }

    std::string bytesOf(const std::string& name, const std::string& file) {
        return testing_support::readFileBytes(writableDir() / name / file);
    }

private:
    int m_runs = 0;
};

TEST_F(DesktopProgramTest, AScriptedRunWritesItsShotsAndTheSameScriptGivesTheSamePictures) {
    for (const char* name : {"first", "second"}) {
        const Result result = runHeadless(name, kScript);
        EXPECT_EQ(result.code, 0) << result.errors;
    }
    const std::string last = bytesOf("first", "last.png");
    const std::string mid = bytesOf("first", "mid.png");
    ASSERT_FALSE(last.empty());
    ASSERT_FALSE(mid.empty());
    EXPECT_EQ(last, bytesOf("second", "last.png"));
    EXPECT_EQ(mid, bytesOf("second", "mid.png"));

    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageData(reinterpret_cast<const unsigned char*>(last.data()), last.size()));
    EXPECT_EQ(picture.getWidth(), 750);
    EXPECT_EQ(picture.getHeight(), 1334);
}

/// The data directory of the run `name` with a remote configuration that switches the tutorial off.
void withoutTutorial(const fs::path& runDir) {
    fs::create_directories(runDir / "data");
    testing_support::writeTextFile(runDir / "data" / "remote_config.json", R"({"enable_tutorial": 0})");
}

// A fresh game deals three pieces, their colours shuffled from the device's random source: the run's seed
// must decide that too, or no picture of a game could be replayed.
TEST_F(DesktopProgramTest, TheSeedDecidesTheDealSoAReplayDealsTheSamePieces) {
    // Long enough for the pieces to have come in and settled (the splash first, when there is one).
    const std::vector<std::string> settled = {"--frames", "480"};
    std::vector<std::string> otherSeed = settled;
    otherSeed.insert(otherSeed.end(), {"--seed", "7"});
    for (const auto& [name, extra] : {std::pair{"first", settled}, {"again", settled}, {"seven", otherSeed}}) {
        withoutTutorial(writableDir() / name);
        const Result result = runHeadless(name, "", extra);
        ASSERT_EQ(result.code, 0) << name << ": " << result.errors;
    }
    const std::string dealt = bytesOf("first", "last.png");
    ASSERT_FALSE(dealt.empty());
    EXPECT_EQ(dealt, bytesOf("again", "last.png"));
    EXPECT_NE(dealt, bytesOf("seven", "last.png"));
    // The saved tray is the deal itself: equal for the same seed, pieces or colours apart for another.
    EXPECT_EQ(bytesOf("first", "data/state"), bytesOf("again", "data/state"));
    EXPECT_NE(bytesOf("first", "data/state"), bytesOf("seven", "data/state"));
}

TEST_F(DesktopProgramTest, TheFrameOptionShapesTheFramebuffer) {
    const Result result = runHeadless("tall", "", {"--frame", "1080x2400", "--frames", "1"});
    ASSERT_EQ(result.code, 0) << result.errors;
    const std::string bytes = bytesOf("tall", "last.png");
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(picture.getWidth(), 1080);
    EXPECT_EQ(picture.getHeight(), 2400);
}

TEST_F(DesktopProgramTest, TheSplashComesFirstAndThenTheGameOrOnAFirstStartTheTutorial) {
    withoutTutorial(writableDir() / "splash");
    withoutTutorial(writableDir() / "game");
    const Result splash = runHeadless("splash", "", {"--frames", "40"});
    ASSERT_EQ(splash.code, 0) << splash.errors;
    const Result game = runHeadless("game", "", {"--frames", "200"});
    ASSERT_EQ(game.code, 0) << game.errors;
    const Result tutorial = runHeadless("tutorial", "", {"--frames", "200", "--tutorial"});
    ASSERT_EQ(tutorial.code, 0) << tutorial.errors;
    const std::string splashShot = bytesOf("splash", "last.png");
    ASSERT_FALSE(splashShot.empty());
    EXPECT_NE(splashShot, bytesOf("game", "last.png"));
    EXPECT_NE(bytesOf("tutorial", "last.png"), bytesOf("game", "last.png"));
    EXPECT_NE(bytesOf("tutorial", "last.png"), splashShot);
}

TEST_F(DesktopProgramTest, ABrokenScriptOrOptionStopsBeforeTheFirstFrameWithExitTwo) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> extra;
        const char* message;
    };
    const Case cases[] = {
        {"verb", "0 down 1 2\n# fine so far\n0.5 tap 3 4\n", {}, "script.txt:3: unknown event \"tap\""},
        {"back", "1 down 1 2\n0.5 up 1 2\n", {}, "script.txt:2: time goes back"},
        {"coordinates", "0 move 1\n", {}, "script.txt:1: move needs two coordinates"},
        {"option", "", {"--fulscreen"}, "unknown option \"--fulscreen\"\nusage: tarnesk_desktop"},
        {"value", "", {"--frames", "many"}, "--frames needs a whole number"},
        {"unreadable", "", {"--touches", "no-such-script.txt"}, "no-such-script.txt: cannot read the touch script"},
        {"settings", "", {"--settings", "no-such-settings.json"}, "no-such-settings.json: cannot read the settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = runHeadless(c.name, c.script, c.extra);
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        // Stopped before the game started: nothing written anywhere.
        EXPECT_FALSE(fs::exists(writableDir() / c.name / "data")) << c.name;
        EXPECT_FALSE(fs::exists(writableDir() / c.name / "last.png")) << c.name;
    }
}

TEST_F(DesktopProgramTest, TheWritableDirOptionPutsTheGameFilesThereAndNowhereElse) {
    const fs::path elsewhere = writableDir() / "from-the-environment";
    const fs::path chosen = writableDir() / "chosen";
    // Past the splash: the game's store writes "state" when the game scene opens.
    const fs::path settings = writableDir() / "settings.json";
    testing_support::writeTextFile(settings, R"({"base_url": ""})");
    const std::vector<std::string> common = {kProgram, "--headless", "--frames",
                                             "240",    "--settings", settings.string()};
    std::vector<std::string> chosenArgs = common;
    chosenArgs.insert(chosenArgs.end(), {"--writable-dir", chosen.string()});
    const Result result = run(chosenArgs, {{"TARNESK_WRITABLE_DIR", elsewhere.string()}});
    ASSERT_EQ(result.code, 0) << result.errors;
    // The settings and the saved game.
    EXPECT_TRUE(fs::exists(chosen / "prefs.db"));
    EXPECT_TRUE(fs::exists(chosen / "state"));
    EXPECT_FALSE(fs::exists(elsewhere));

    // Without the option, the environment's directory.
    const Result fallback = run(common, {{"TARNESK_WRITABLE_DIR", elsewhere.string()}});
    ASSERT_EQ(fallback.code, 0) << fallback.errors;
    EXPECT_TRUE(fs::exists(elsewhere / "prefs.db"));
    EXPECT_TRUE(fs::exists(elsewhere / "state"));
}

TEST_F(DesktopProgramTest, WithoutADisplayTheProgramRunsHeadless) {
    const Result headless = runHeadless("asked", kScript);
    ASSERT_EQ(headless.code, 0) << headless.errors;

    const fs::path dir = writableDir() / "nodisplay";
    fs::create_directories(dir);
    testing_support::writeTextFile(dir / "script.txt", kScript);
    const Result result =
        run({kProgram, "--writable-dir", (dir / "data").string(), "--touches", "script.txt", "--screenshot", "last.png",
             "--frames", "3"},
            {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}}, dir);
    ASSERT_EQ(result.code, 0) << result.errors;
    EXPECT_NE(result.errors.find("no display: running headless"), std::string::npos) << result.errors;
    EXPECT_EQ(bytesOf("nodisplay", "last.png"), bytesOf("asked", "last.png"));
}

// The SDL path for real: a window on a virtual X server, the frames presented through SDL's renderer,
// the script's input going through the same loop. Its pictures must be the headless run's.
TEST_F(DesktopProgramTest, TheWindowedProgramUnderXvfbDrawsWhatTheHeadlessRunDraws) {
    const Result headless = runHeadless("headless", kScript);
    ASSERT_EQ(headless.code, 0) << headless.errors;

    const fs::path dir = writableDir() / "window";
    fs::create_directories(dir);
    testing_support::writeTextFile(dir / "script.txt", kScript);
    const Result result =
        run({"xvfb-run", "--auto-servernum", "--server-args=-screen 0 1024x768x24", kProgram, "--writable-dir",
             (dir / "data").string(), "--touches", "script.txt", "--screenshot", "last.png", "--frames", "3"},
            {{"SDL_AUDIODRIVER", "dummy"},
             {"SDL_VIDEODRIVER", std::nullopt},
             // The X and D-Bus client libraries keep allocations past SDL's shutdown, in
             // modules already unloaded when the leak check runs; the headless runs keep it.
             {"ASAN_OPTIONS", "detect_leaks=0"}},
            dir);
    ASSERT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(result.errors.find("running headless"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("no audio device"), std::string::npos) << result.errors;
    const std::string windowed = bytesOf("window", "last.png");
    ASSERT_FALSE(windowed.empty());
    EXPECT_EQ(windowed, bytesOf("headless", "last.png"));
    EXPECT_EQ(bytesOf("window", "mid.png"), bytesOf("headless", "mid.png"));
}

// A player's way out: the back key on the game, "Yes" to going home, the back key on the home scene once its
// content has faded in, "Yes" to leaving. The program ends there with status 0, before the script's last
// line, and what the game stored is on disk.
TEST_F(DesktopProgramTest, YesToExitGameOnTheHomeSceneEndsTheProgramWithStatusZero) {
    // Both questions put "Yes" at the same place: the dialog's centre moved by (-130, -90).
    constexpr const char* kWayOut =
        "2 key back\n"
        "2.5 down 245 577\n"
        "2.5 up 245 577\n"
        "3.7 key back\n"
        "4.2 down 245 577\n"
        "4.2 up 245 577\n"
        "4.3 shot at-the-end.png\n"
        "30 shot never.png\n";
    withoutTutorial(writableDir() / "exit");
    const Result result = runHeadless("exit", kWayOut);
    ASSERT_EQ(result.code, 0) << result.errors;
    EXPECT_NE(result.errors.find("onFirebaseEvent Exit_game_show"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("onFirebaseEvent Exit_game_confirm"), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(writableDir() / "exit" / "at-the-end.png")) << "the program went on after the yes";
    EXPECT_FALSE(fs::exists(writableDir() / "exit" / "never.png"));
    EXPECT_TRUE(fs::exists(writableDir() / "exit" / "last.png"));

    // The end hooks flushed the preferences: the first use is over.
    engine::FileUtils::shared()->setWritablePath((writableDir() / "exit" / "data").string());
    engine::KeyValueStore::resetForTest();
    EXPECT_FALSE(engine::KeyValueStore::shared()->getBool("first", true));
    EXPECT_EQ(engine::KeyValueStore::shared()->getInt("active_day", 0), 1);
}

}  // namespace
