#pragma once

#include "framework/core/ServiceAddresses.h"

#include <string>

namespace zorvan {

/// The easter egg's title line and its two-sentence motto.
extern const char* const kEasterEggLogo;
extern const char* const kEasterEggPoem;

/// The localised ownership notice with every "<Year>" replaced by the year.
[[nodiscard]] std::string COPYRIGHT_FORMAT(const std::string& year);

}  // namespace zorvan
