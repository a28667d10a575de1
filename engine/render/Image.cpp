/*
 * Loads pictures into memory as 8-bit RGBA, recognising the format from the leading bytes and not
 * from the file name. Files and memory blocks meet in initWithImageData, which clears the old
 * picture, detects the format and passes PNG on to decodePng; the other formats are logged and
 * refused. The pixel fields are filled only after a complete decode, so a failed load leaves the
 * image empty.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/render/ResourceFiles.h"

#include <png.h>

#include <cstring>

namespace engine {
namespace {

constexpr png_uint_32 kMaxSide = 16384;
// This is 67108864 pixels, or 256 MiB at four bytes each. Both limits are needed: 16384 x 16384
// passes the side limit but has four times too many pixels, while 8192 x 8192 just fits.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

}  // namespace

Image* Image::create() {
    auto* image = new Image();
    return finishCreate(image);
}

// Each length test runs before its comparison, so short data is not read past its end. A match
// proves only the signature, not that the rest decodes.
Image::Format Image::detectFormat(const unsigned char* data, std::size_t length) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char kAstc[] = {0x13, 0xab, 0xa1, 0x5c};
    if (!data)
        return Format::Unknown;
    if (length >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0)
        return Format::Png;
    if (length >= sizeof kAstc && std::memcmp(data, kAstc, sizeof kAstc) == 0)
        return Format::Astc;
    if (length >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
        return Format::Jpeg;
    // Bytes 4 to 7 hold the RIFF chunk size, which varies from file to file, so they are skipped.
    if (length >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return Format::Webp;
    return Format::Unknown;
}

// Leaves m_filePath alone, because the log lines that follow still use it.
void Image::clearPixels() {
    m_width = 0;
    m_height = 0;
    m_data.clear();
    m_pixelFormat = PixelFormat::None;
    m_compressed = false;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t length) {
    clearPixels();
    switch (detectFormat(data, length)) {
        case Format::Png:
            return decodePng(data, length);
        case Format::Astc:
            log("[Image] ASTC pictures are not supported%s%s", m_filePath.empty() ? "" : ": ", m_filePath.c_str());
            return false;
        case Format::Jpeg:
        case Format::Webp:
            log("[Image] picture format not supported%s%s", m_filePath.empty() ? "" : ": ", m_filePath.c_str());
            return false;
        case Format::Unknown:
            break;
    }
    log("[Image] unknown picture format%s%s", m_filePath.empty() ? "" : ": ", m_filePath.c_str());
    return false;
}

bool Image::decodePng(const unsigned char* data, std::size_t length) {
    // The simplified API keeps all state in `image`, so concurrent decodes never share anything.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, which gives the width and height to check before any pixel memory is
    // allocated.
    if (!png_image_begin_read_from_memory(&image, data, length)) {
        log("[Image] PNG header does not decode: %s", image.message);
        png_image_free(&image);
        return false;
    }
    // Pictures also come from downloads: a header announcing a giant picture must not make us
    // allocate whatever it claims.
    if (image.width > kMaxSide || image.height > kMaxSide ||
        static_cast<std::uint64_t>(image.width) * image.height > kMaxPixels) {
        log("[Image] PNG of %ux%u is too large", static_cast<unsigned>(image.width),
            static_cast<unsigned>(image.height));
        png_image_free(&image);
        return false;
    }
    // Asks libpng to convert whatever the file holds to RGBA. It must be set before
    // PNG_IMAGE_SIZE, which works from the format: 100 x 50 pixels need 20000 bytes.
    image.format = PNG_FORMAT_RGBA;
    const std::size_t size = PNG_IMAGE_SIZE(image);
    // Decoding goes into a local buffer, moved into the image only on success, so a damaged file
    // leaves no half-filled picture behind.
    std::vector<unsigned char> pixels(size);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log("[Image] PNG does not decode: %s", image.message);
        png_image_free(&image);
        return false;
    }
    m_width = static_cast<int>(image.width);
    m_height = static_cast<int>(image.height);
    m_data = std::move(pixels);
    m_pixelFormat = PixelFormat::RGBA8888;
    png_image_free(&image);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    // Stored before reading so that the messages from initWithImageData can name the file.
    m_filePath = path;
    const std::string full = resource_files::fullPath(path);
    std::vector<unsigned char> bytes;
    if (!resource_files::readBytes(full, bytes)) {
        // This return skips initWithImageData, so the previous picture has to be cleared here.
        clearPixels();
        log("[Image] cannot read picture: %s", path.c_str());
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size());
}

// Packs red in the top byte and alpha in the lowest, so opaque red is 0xff0000ff. The 0 for a
// position outside the picture looks the same as a transparent black pixel.
std::uint32_t Image::pixelAt(int x, int y) const {
    if (!hasPixels() || x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixelFormat != PixelFormat::RGBA8888)
        return 0;
    // Rows are packed without gaps: at width 100, the pixel x = 3, y = 2 starts at byte (2 * 100 +
    // 3) * 4 = 812. The cast keeps the product from overflowing an int.
    const unsigned char* p = m_data.data() + (static_cast<std::size_t>(y) * m_width + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace engine
