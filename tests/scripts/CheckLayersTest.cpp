/*
 * Runs the layer check as a separate process on small source trees and judges it by exit status
 * and printed text. A tree that keeps the rules is written first, and a test then adds at most one
 * file to it, so a change in the verdict can come only from that file. Status 0 with no output
 * means the includes are in order, and status 1 comes with a report of file, line and included
 * path.
 */
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layer check as the test runs it: on a small tree made in the test's own directory.
class CheckLayersTest : public testing_support::EngineTest {
protected:
    // The status stays -1 when the command could not be started or did not exit by itself, which
    // matches neither of the statuses the tests expect.
    struct Result {
        int status = -1;
        std::string output;
    };

    // Paths are relative to the tree. Parent directories are made first because opening a file for
    // writing does not create them.
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((tree() / relative).parent_path());
        testing_support::writeTextFile(tree() / relative, text);
    }
    fs::path tree() const { return writableDir() / "tree"; }

    Result run() const {
        // Single quotes keep a path with spaces as one shell word. Error output is joined to
        // standard output, so the test for silence covers both.
        const std::string command = std::string("'") + TARNESK_CHECK_LAYERS + "' '" + tree().string() + "' 2>&1";
        Result result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return result;
        // A line longer than the buffer arrives in several pieces, and appending them restores it
        // whole.
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe)) result.output += buffer;
        // pclose gives a wait status and not the exit code, so the code is taken out of it, and
        // only if the process exited normally. Reading to the end beforehand keeps the child from
        // blocking on a full pipe.
        const int raw = ::pclose(pipe);
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return result;
    }

    // A tree whose every include points down, including one named exception.
    void writeSoundTree() {
        // Most of the headers included below are never written to the tree. The check therefore
        // has to judge the path in the include line and cannot depend on finding the file.
        write("engine/base/Ref.h", "#pragma once\n");
        write("engine/platform/TaskPool.cpp", "#include \"engine/base/Ref.h\"\n#include <thread>\n");
        write("engine/scene/Node.cpp", "#include \"engine/base/Ref.h\"\n#include \"engine/platform/TaskPool.h\"\n");
        write("framework/core/TimeUtils.cpp", "#include \"engine/base/Ref.h\"\n");
        // The include of online/AccountStore.h is the named exception. It holds for this file
        // alone, as the refused Url.cpp in the table further down shows.
        write("framework/platform/net/NetworkUtils.cpp",
              "#include \"framework/core/TimeUtils.h\"\n#include \"online/AccountStore.h\"\n");
        write("framework/ui/Label.cpp", "#include \"framework/platform/net/NetworkUtils.h\"\n");
        write("game/board/Board.cpp", "#include \"framework/ui/Label.h\"\n#include \"meta/CoinManager.h\"\n");
        write("host/java/Side.cpp", "#include \"app/Fonts.h\"\n");
        // Tests may include anything.
        write("tests/game/BoardTest.cpp", "#include \"host/java/Side.h\"\n");
    }
};

TEST_F(CheckLayersTest, ATreeWhoseIncludesPointDownPasses) {
    writeSoundTree();
    const Result result = run();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "");
}

TEST_F(CheckLayersTest, EachIncludeAgainstTheLayersFailsNamingFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* named;  // what the report must hold
    };
    const Case cases[] = {
        {"engine/render/Sprite.cpp", "#include \"engine/base/Ref.h\"\n\n#include \"framework/ui/Label.h\"\n",
         "engine/render/Sprite.cpp:3: includes \"framework/ui/Label.h\""},
        {"framework/ui/Button.cpp", "#include \"game/board/Board.h\"\n",
         "framework/ui/Button.cpp:1: includes \"game/board/Board.h\""},
        {"framework/core/DocumentUtils.cpp", "  #  include \"framework/platform/bridge/Fenwa.h\"\n",
         "framework/core/DocumentUtils.cpp:1: includes \"framework/platform/bridge/Fenwa.h\""},
        {"engine/platform/HttpClient.cpp", "#include \"engine/scene/Director.h\"\n",
         "engine/platform/HttpClient.cpp:1: includes \"engine/scene/Director.h\""},
        {"framework/platform/storage/Db.cpp", "#include \"framework/ui/text/Localization.h\"\n",
         "framework/platform/storage/Db.cpp:1: includes \"framework/ui/text/Localization.h\""},
        // An exception names one file: the same include from a neighbour is refused.
        {"framework/platform/net/Url.cpp", "#include \"online/AccountStore.h\"\n",
         "framework/platform/net/Url.cpp:1: includes \"online/AccountStore.h\""},
        {"game/board/Tray.cpp", "#include \"host/java/Side.h\"\n",
         "game/board/Tray.cpp:1: includes \"host/java/Side.h\""},
    };
    for (const Case& c : cases) {
        // Without a fresh tree the offending file of the previous row would remain, and a row
        // could get its status 1 from that one.
        fs::remove_all(tree());
        writeSoundTree();
        write(c.file, c.text);
        const Result result = run();
        EXPECT_EQ(result.status, 1) << c.file << "\n" << result.output;
        // The report is searched and not compared whole, so wording around the named place may
        // change freely.
        EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
    }
}

TEST_F(CheckLayersTest, OnlyIncludeLinesCount) {
    writeSoundTree();
    // Both lines hold the text of a forbidden include, one in a comment and one inside a string
    // literal. Neither begins with the directive, so a plain search for the word would fail this
    // tree wrongly.
    write("engine/base/Log.cpp",
          "// The engine never does #include \"game/board/Board.h\"\n"
          "const char* kNote = \"#include \\\"framework/ui/Label.h\\\"\";\n");
    const Result result = run();
    EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
