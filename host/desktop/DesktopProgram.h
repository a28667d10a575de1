#pragma once

namespace host {

/// The desktop program: parses the command line, opens the window (or runs headless), launches the
/// classic game and runs the frame loop. Returns the exit code: 0 when the run ends normally, 1 when it
/// cannot start or a screenshot cannot be written, 2 for a bad option or touch script (before the first
/// frame, with the reason on standard error).
int runDesktopProgram(int argc, const char* const* argv);

/// Puts the game's files on the search paths as the program does: the build's assets, then the stand-in
/// art the build generates beside them.
void useDesktopGameFiles();

}  // namespace host
