#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

/// The program under test; the build names it for this folder's tests (tests/CMakeLists.txt).
constexpr const char* kProgram = TARNESK_DESKTOP_PROGRAM;

struct RunResult {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string errors;
};

/// Changes to this process's environment for the child: nullopt removes the variable.
using Environment = std::map<std::string, std::optional<std::string>>;

/// Runs `args` (the first found on the PATH unless it has a slash) in `workDir`, waits for it, and gives its exit
/// code and its standard error, which is also left in `errorsFile`; standard output is dropped. A program that
/// cannot start fails the running test.
RunResult runProcess(const std::vector<std::string>& args, const Environment& changes,
                     const std::filesystem::path& workDir, const std::filesystem::path& errorsFile);

}  // namespace desktop_test
