/*
 * Turns the command line into a DesktopOptions in one pass from left to right. Each argument is
 * split at its '=' if it has one, matched by name, and its value checked before it is stored. The
 * first bad argument ends the pass with a message in the error string and no options, so a caller
 * never gets a half-filled result. When an option is repeated, the last value wins.
 */
#include "host/desktop/DesktopOptions.h"

#include <charconv>
#include <limits>

namespace host {
namespace {

// Reads the whole text as a decimal integer within low and high, both included. It parses into a
// long long so that the range check happens before narrowing: 4294967296 is refused for a 32-bit
// seed instead of wrapping to 0.
template <class Int>
std::optional<Int> parseInteger(const std::string& text, Int low, Int high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that isn't a digit, so for "30x" the next pointer falls
    // short of the end and the text is refused. A leading '+' or space fails too.
    if (error != std::errc() || next != end || text.empty() || value < static_cast<long long>(low) ||
        value > static_cast<long long>(high))
        return std::nullopt;
    return static_cast<Int>(value);
}

// Splits at the first lowercase 'x': "750x1334" gives 750 and 1334. In "750x1334x2" the height
// text is "1334x2", which parseInteger refuses, and a missing side fails as empty text.
std::optional<engine::Size> parseFrame(const std::string& text) {
    const auto cross = text.find('x');
    if (cross == std::string::npos)
        return std::nullopt;
    auto width = parseInteger<int>(text.substr(0, cross), 1, DesktopOptions::kMaxFrameSide);
    auto height = parseInteger<int>(text.substr(cross + 1), 1, DesktopOptions::kMaxFrameSide);
    if (!width || !height)
        return std::nullopt;
    return engine::Size(static_cast<float>(*width), static_cast<float>(*height));
}

/// The member an option naming a file or directory fills, or nullptr for another option.
std::string* pathOption(DesktopOptions& options, const std::string& arg) {
    if (arg == "--screenshot")
        return &options.screenshot;
    if (arg == "--touches")
        return &options.touches;
    if (arg == "--writable-dir")
        return &options.writableDir;
    if (arg == "--settings")
        return &options.settings;
    return nullptr;
}

}  // namespace

std::optional<DesktopOptions> parseDesktopOptions(int argc, const char* const* argv, std::string& error) {
    DesktopOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInlineValue = false;
        // Only the first '=' splits, so "--settings=a=b" gives the value "a=b". Arguments without
        // the leading "--" stay whole, which makes "-h=1" an unknown option.
        if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasInlineValue = true;
        }
        // Advancing i consumes the next argument, so the loop doesn't read it as an option.
        // Whatever follows is taken, even text starting with "--". An inline value, even an empty
        // one, leaves the next argument alone.
        auto takeValue = [&]() -> bool {
            if (hasInlineValue)
                return true;
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto flag = [&](bool& target) -> bool {
            if (hasInlineValue) {
                error = arg + " takes no value";
                return false;
            }
            target = true;
            return true;
        };

        // Help doesn't end the pass: a bad argument after it still makes the whole parse fail.
        if (arg == "--help" || arg == "-h") {
            if (!flag(options.help))
                return std::nullopt;
        } else if (arg == "--headless") {
            if (!flag(options.headless))
                return std::nullopt;
        } else if (arg == "--tutorial") {
            if (!flag(options.tutorial))
                return std::nullopt;
        } else if (arg == "--frames") {
            if (!takeValue())
                return std::nullopt;
            auto frames = parseInteger<int>(value, 0, std::numeric_limits<int>::max());
            if (!frames) {
                error = "--frames needs a whole number of frames, not \"" + value + "\"";
                return std::nullopt;
            }
            options.frames = *frames;
            // Tells an explicit "--frames 60" from the default 60, which matters to a window
            // without a script.
            options.framesGiven = true;
        } else if (std::string* path = pathOption(options, arg)) {
            if (!takeValue())
                return std::nullopt;
            // An empty path can't be stored, because runDesktopProgram reads an empty screenshot,
            // touches or settings member as the option not being given.
            if (value.empty()) {
                error = arg + " needs a path";
                return std::nullopt;
            }
            *path = value;
        } else if (arg == "--frame") {
            if (!takeValue())
                return std::nullopt;
            auto frame = parseFrame(value);
            if (!frame) {
                error = "--frame needs WxH in pixels (each 1 to " + std::to_string(DesktopOptions::kMaxFrameSide) +
                        "), not \"" + value + "\"";
                return std::nullopt;
            }
            options.frame = *frame;
        } else if (arg == "--seed") {
            if (!takeValue())
                return std::nullopt;
            auto seed = parseInteger<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
            if (!seed) {
                error = "--seed needs a number from 0 to 4294967295, not \"" + value + "\"";
                return std::nullopt;
            }
            options.seed = *seed;
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return options;
}

// The defaults in this text are typed by hand, so a change to kDefaultFrames or the default frame
// must be repeated here.
std::string desktopUsage() {
    return "usage: tarnesk_desktop [options]\n"
           "  --headless           no window, no sound: a stepped clock at 1/60 s a frame from 2026-01-15\n"
           "                       12:00 UTC (also without a display)\n"
           "  --touches FILE       play a touch script (lines: <seconds> down|move|up <x> <y>,\n"
           "                       <seconds> key back|backspace, <seconds> shot <file>; '#' comments)\n"
           "                       on the stepped clock, in a window too, then stop\n"
           "  --frames N           frames to run after the script's last event (default 60); a window\n"
           "                       without a script stops after N frames only when this is given\n"
           "  --screenshot FILE    write the last frame as a PNG\n"
           "  --tutorial           open the tutorial instead of the game\n"
           "  --frame WxH          the framebuffer in pixels (default 750x1334)\n"
           "  --seed N             seed the random engine (default 5489 on the stepped clock)\n"
           "  --writable-dir PATH  where the game keeps its files (default $TARNESK_WRITABLE_DIR,\n"
           "                       $XDG_DATA_HOME/tarnesk/, ~/.local/share/tarnesk/)\n"
           "  --settings FILE      read the app's settings (service addresses, pages) over the shipped ones\n"
           "  --help               this text\n";
}

}  // namespace host
