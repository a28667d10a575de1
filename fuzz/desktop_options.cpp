// The desktop program's command line: the input's lines are the arguments after the program's name.
#include "fuzz/support/FuzzSupport.h"
#include "host/desktop/DesktopOptions.h"

#include <string>
#include <vector>

// The terminating newline of a line is dropped, and a last line without one still counts as an
// argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"tarnesk_desktop"};
    std::string current;
    // The limit of 64 includes the program's name. A blank line becomes an empty argument, so
    // "a\n\nb" gives "a", "" and "b".
    for (std::size_t i = 0; i < size && arguments.size() < 64; ++i) {
        if (data[i] == '\n') {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty())
        arguments.push_back(current);
    std::vector<const char*> argv;
    // The pointers borrow the strings' buffers, so they are taken once the vector has stopped
    // growing; a later push_back could leave them dangling.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    std::string error;
    (void)host::parseDesktopOptions(static_cast<int>(arguments.size()), argv.data(), error);
    return 0;
}
