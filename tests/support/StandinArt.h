#pragma once

#include <initializer_list>
#include <string>

namespace testing_support {

/// The folder the build generated the stand-in art into (<build>/standin/).
std::string standinArtDir();
/// The manifest the art was generated from, and the tool that generated it.
std::string standinManifestPath();
std::string standinToolPath();

/// Puts the stand-in art on the search paths after the assets, as the desktop program does, so
/// pictures, sheets, bitmap fonts and sounds the assets name resolve.
void useStandinArt();
/// The stand-in art with these sheets loaded (a sheet that does not load fails the test) and, unless told
/// otherwise, the English strings.
void useStandinArt(std::initializer_list<const char*> sheets, bool strings = true);

}  // namespace testing_support
