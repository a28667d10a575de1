/*
 * Stores a frame as premultiplied pixels and turns it into straight-alpha bytes and PNG data.
 * reset sets the size and fills the frame, pixelAt undoes the premultiplication, and toRgba,
 * encodePng and writePng each build on the one before.
 */
#include "engine/render/Framebuffer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 becomes (25600 +
// 127) / 255 = 100.
std::uint32_t pack(const Color4B& c) {
    const auto premultiply = [&](std::uint8_t v) { return static_cast<std::uint32_t>((v * c.a + 127) / 255); };
    return premultiply(c.r) | premultiply(c.g) << 8 | premultiply(c.b) << 16 | std::uint32_t(c.a) << 24;
}

}  // namespace

void Framebuffer::reset(int width, int height, const Color4B& clearColor) {
    // Negative sizes become 0, which leaves an empty frame with no pixels.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, pack(clearColor));
}

Color4B Framebuffer::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Color4B(0, 0, 0, 0);
    const std::uint32_t p = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    const std::uint32_t a = p >> 24;
    // A fully transparent pixel has no colour to recover, and the division below needs a non-zero
    // alpha.
    if (a == 0)
        return Color4B(0, 0, 0, 0);
    // Adding a / 2 rounds to nearest, but the trip through 8 bits can lose a step: 200 at alpha
    // 128 is stored as 100 and comes back as 199. The cap matters for pixels written through
    // data() with a colour above their alpha: 200 at alpha 100 would give 510, which does not fit
    // a byte.
    const auto straight = [&](std::uint32_t v) {
        return static_cast<std::uint8_t>(std::min(255u, (v * 255 + a / 2) / a));
    };
    return Color4B(straight(p & 0xff), straight((p >> 8) & 0xff), straight((p >> 16) & 0xff),
                   static_cast<std::uint8_t>(a));
}

std::vector<unsigned char> Framebuffer::toRgba() const {
    std::vector<unsigned char> bytes(m_pixels.size() * 4);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const Color4B c = pixelAt(x, y);
            unsigned char* out = bytes.data() + (static_cast<std::size_t>(y) * m_width + x) * 4;
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    }
    return bytes;
}

std::vector<unsigned char> Framebuffer::encodePng() const {
    if (isEmpty())
        return {};
    const std::vector<unsigned char> rgba = toRgba();
    png_image image;
    // libpng requires the structure to be zeroed and its version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call writes nothing and only reports in size how many bytes are
    // needed. The row stride of 0 stands for tightly packed rows, as toRgba makes them.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<unsigned char> png(size);
    const bool ok = png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!ok)
        return {};
    // The second call sets size to the bytes really written, so the buffer is cut to match.
    png.resize(size);
    return png;
}

bool Framebuffer::writePng(const std::string& path) const {
    const std::vector<unsigned char> png = encodePng();
    // An empty result covers both a frame without pixels and a failed encode; neither touches the
    // disk.
    if (png.empty()) {
        log("[Framebuffer] frame does not encode: %s", path.c_str());
        return false;
    }
    // A screenshot may name a folder that does not exist yet.
    if (const auto slash = path.find_last_of('/'); slash != std::string::npos && slash > 0)
        (void)FileUtils::shared()->createDirectory(path.substr(0, slash));
    if (!FileUtils::shared()->writeDataToFile(Data(png.data(), png.size()), path)) {
        log("[Framebuffer] cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
