#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace host {

/// The desktop program's command line. Each option with a value takes it as the next argument or
/// after '=' ("--frames 30", "--frames=30").
struct DesktopOptions {
    static constexpr int kDefaultFrames = 60;
    /// The largest framebuffer side "--frame" accepts, in pixels.
    static constexpr int kMaxFrameSide = 8192;

    bool headless = false;                // --headless (also without a display)
    int frames = kDefaultFrames;          // --frames N: frames after the script's last event
    bool framesGiven = false;             // a window stops after them only when asked to
    std::string screenshot;               // --screenshot FILE: the last frame, as a PNG
    std::string touches;                  // --touches FILE: the touch script
    bool tutorial = false;                // --tutorial: the tutorial instead of the game
    engine::Size frame{750.0f, 1334.0f};  // --frame WxH: the framebuffer in pixels
    std::optional<std::uint32_t> seed;    // --seed N: the random engine's seed
    std::string writableDir;              // --writable-dir PATH (applied by the file utilities)
    std::string settings;                 // --settings FILE: read over the app's shipped settings
    bool help = false;                    // --help
};

/// The options of a command line (argv[0] is the program), or nullopt with the reason in `error`.
[[nodiscard]] std::optional<DesktopOptions> parseDesktopOptions(int argc, const char* const* argv, std::string& error);

/// The usage text, one option a line.
[[nodiscard]] std::string desktopUsage();

}  // namespace host
