/*
 * Starts a child program with posix_spawnp and blocks until it ends. Environment and argument
 * strings are gathered first, then the pointer arrays into them, then the file actions that
 * redirect output and change directory; the error file is read back only once the child has been
 * waited for.
 */
#include "tests/host/desktop/DesktopRun.h"

#include "tests/support/RenderFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace desktop_test {

RunResult runProcess(const std::vector<std::string>& args, const Environment& changes,
                     const std::filesystem::path& workDir, const std::filesystem::path& errorsFile) {
    std::vector<std::string> env;
    // An inherited entry named in changes is dropped whether it is to be replaced or removed, so
    // the new value below has no older rival.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (changes.count(text.substr(0, text.find('='))) == 0)
            env.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            env.push_back(name + "=" + *value);
    }
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // These pointers reach into the strings of env, so env must not change from here until the
    // spawn.
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string dir = workDir.string();
    // File actions run in the order added: a relative errorsFile is opened before the directory
    // changes, which matches the path read back below.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    RunResult result;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << args[0] << ": " << std::strerror(spawned);
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.errors = testing_support::readFileBytes(errorsFile);
    return result;
}

}  // namespace desktop_test
