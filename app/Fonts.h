#pragma once

#include <string>

// Which font every label uses for the current language. Chinese, Russian, Korean, Japanese, Arabic,
// Hebrew, Thai, Greek and Hindi are drawn with the device's system font; every other language with the
// app's own TrueType files. Each call reads the current language, so a change applies to every label
// made afterwards.

/// The platform's default system font (the empty name).
extern const char* const kSystemFontName;
/// The system font used for bold text.
extern const char* const kSystemBoldFontName;

[[nodiscard]] bool shouldUseTTF();
[[nodiscard]] std::string defaultFontName();
[[nodiscard]] std::string defaultBoldFontName();
[[nodiscard]] std::string defaultLightFontName();
[[nodiscard]] std::string defaultSystemFont();
[[nodiscard]] std::string defaultSystemBoldFont();
[[nodiscard]] std::string defaultSystemLightFont();
[[nodiscard]] std::string defaultTTFFontName();
[[nodiscard]] std::string defaultBoldTTFFontName();
