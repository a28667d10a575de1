// The replay driver: the target sources, built with the ordinary compiler into one program, run every file
// of the directories (or files) given after the target's name through that target's entry point:
//     fuzz_replay <target> <file or directory>...
// CTest runs it on each target's corpus and regressions, so every build replays each input that once failed.
//
// An input fails the replay when it crashes the process (the sanitizers of the Debug build abort on any
// fault they see), when it runs longer than the per-input limit, or when the process's peak memory passes
// the limit after it: a bound taken out of a reader shows here even in the Release build.

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ReplayTargets.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Far above what any input needs even in the sanitizer build on a busy machine, far below what an
// unbounded reader takes.
constexpr unsigned kSecondsPerInput = 30;
constexpr long kMaxResidentMiB = 1024;

const char* g_current = "";

void onAlarm(int) {
    const char prefix[] = "replay: time limit passed on ";
    (void)!::write(2, prefix, sizeof prefix - 1);
    (void)!::write(2, g_current, std::char_traits<char>::length(g_current));
    (void)!::write(2, "\n", 1);
    std::_Exit(3);
}

long residentMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;  // KiB on Linux
}

}  // namespace

int main(int argc, char** argv) {
    const ReplayTarget* target = nullptr;
    for (const ReplayTarget& candidate : replayTargets()) {
        if (argc > 1 && std::string(argv[1]) == candidate.name)
            target = &candidate;
    }
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> <file or directory>...; targets:", argv[0]);
        for (const ReplayTarget& candidate : replayTargets()) std::fprintf(stderr, " %s", candidate.name);
        std::fprintf(stderr, "\n");
        return 64;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        std::error_code error;
        if (std::filesystem::is_regular_file(root, error)) {
            inputs.push_back(root);
            continue;
        }
        if (!std::filesystem::is_directory(root, error))
            continue;  // a target without regressions yet has no folder
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    std::signal(SIGALRM, onAlarm);
    // The sanitizer runtime alone takes a few hundred MiB; measure what the inputs add.
    const long baseline = residentMiB();
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string name = path.string();
        g_current = name.c_str();
        ::alarm(kSecondsPerInput);
        target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ::alarm(0);
        if (residentMiB() - baseline > kMaxResidentMiB) {
            std::fprintf(stderr, "replay: memory limit of %ld MiB passed on %s\n", kMaxResidentMiB, name.c_str());
            return 2;
        }
    }
    std::printf("replay: %zu inputs passed\n", inputs.size());
    return 0;
}
