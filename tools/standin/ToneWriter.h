#pragma once

#include "tools/standin/Manifest.h"

#include <string>

namespace standin {

/// Writes a sound row as 16-bit mono WAV data (under whatever name the row gives: players recognise
/// the format by its content). An effect is one decaying tone; a track plays its notes in turn, each a
/// whole number of cycles, so its end meets its start and it loops without a click.
[[nodiscard]] bool writeTone(const SoundRow& row, const std::string& outputDir);

}  // namespace standin
