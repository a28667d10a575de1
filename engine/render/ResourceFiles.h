#pragma once

#include <string>
#include <vector>

namespace engine {

/// File access shared by the picture, font and description loaders of this folder.
namespace resource_files {

/// The full path of an existing file (absolute, or resolved by FileUtils), or "" when there is none.
[[nodiscard]] std::string fullPath(const std::string& name);
/// Reads a whole file; false (and `out` empty) when it cannot be read.
[[nodiscard]] bool readBytes(const std::string& fullPath, std::vector<unsigned char>& out);
/// Reads a whole file as text; false when it cannot be read.
[[nodiscard]] bool readText(const std::string& fullPath, std::string& out);
/// The directory part of a path, with its trailing slash ("" for a bare name).
[[nodiscard]] std::string directoryOf(const std::string& path);

}  // namespace resource_files
}  // namespace engine
