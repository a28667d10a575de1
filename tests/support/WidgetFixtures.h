#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// Writes "<base>.json" and "<base>.atlas" (one page, "<base>.png", written too) of a small skeleton
/// whose animations have the given names and durations in seconds.
void writeSkeleton(const std::filesystem::path& base, const std::vector<std::pair<std::string, float>>& animations);

/// Writes a particle description with the given emission duration (-1: for ever) and its 4 x 4 picture
/// next to it.
void writeParticle(const std::filesystem::path& plist, float duration);

}  // namespace testing_support
