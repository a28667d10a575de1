#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

/// RGBA of a pixel at (x, y), row 0 at the top.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

/// Writes a real PNG file (libpng) of the given size; true on success.
bool writePng(const std::filesystem::path& path, int width, int height, const PixelFunction& pixel);
/// Writes a PNG of one colour.
bool writeSolidPng(const std::filesystem::path& path, int width, int height, std::uint32_t rgba = 0xff0000ffu);
/// Writes text to a file, creating its directories.
void writeTextFile(const std::filesystem::path& path, const std::string& text);
/// The whole content of a file as bytes; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);

/// The font files labels measure with.
std::string robotoRegularPath();
std::string dejaVuSansPath();

}  // namespace testing_support
