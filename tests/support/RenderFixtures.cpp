/*
 * Puts real pictures and text files on disk for tests and reads files back as raw bytes. Pixels
 * come from a callback as 32-bit values with red in the top byte and alpha in the lowest, and are
 * unpacked into one RGBA buffer that libpng writes in a single call. Both writers create the
 * parent directories first.
 */
#include "tests/support/RenderFixtures.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace testing_support {

bool writePng(const std::filesystem::path& path, int width, int height, const PixelFunction& pixel) {
    std::filesystem::create_directories(path.parent_path());
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            unsigned char* out = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // Shifts rather than a memory copy keep the channel order independent of byte order:
            // 0xff0000ff becomes 255, 0, 0, 255, an opaque red.
            out[0] = static_cast<unsigned char>(p >> 24);
            out[1] = static_cast<unsigned char>(p >> 16);
            out[2] = static_cast<unsigned char>(p >> 8);
            out[3] = static_cast<unsigned char>(p);
        }
    }
    png_image image;
    // libpng's simplified API expects a zeroed structure with the version set before the call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The zeros ask for no 8-bit conversion and for tightly packed rows, as the buffer has them;
    // RGBA needs no colour map, hence the null.
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool writeSolidPng(const std::filesystem::path& path, int width, int height, std::uint32_t rgba) {
    return writePng(path, width, height, [rgba](int, int) { return rgba; });
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string robotoRegularPath() {
    return "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
}

std::string dejaVuSansPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace testing_support
